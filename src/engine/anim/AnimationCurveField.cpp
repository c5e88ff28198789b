/*
 * Reads and writes curves as JSON. Read() takes either a bare list of keys or an object with wrap
 * modes, passes each key to ReadKey(), and builds the result in a local curve so that a failed
 * read leaves the caller's value alone. Write() picks the shorter form that Read() can still
 * restore. Slopes go through a pair of helpers because they may be infinite.
 */
#include <cmath>
#include <limits>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/JsonNumbers.h"

namespace engine {

namespace {
bool ReadSlope(const Json& j, float& out) {
    if (j.is_number()) return JsonToFloat(j, out);
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        if (s == "inf" || s == "+inf")
            out = std::numeric_limits<float>::infinity();
        else if (s == "-inf")
            out = -std::numeric_limits<float>::infinity();
        else
            return false;
        return true;
    }
    return false;
}

// JSON numbers cannot express infinity, so steps are written as the words ReadSlope() understands.
Json WriteSlope(float v) {
    if (std::isinf(v)) return v > 0 ? Json("inf") : Json("-inf");
    return v;
}

bool ReadKey(const Json& j, Keyframe& k, LoadContext& ctx) {
    bool ok = false;
    float time = 0.0f, value = 0.0f;
    if (j.is_array() && (j.size() == 2 || j.size() == 4) && JsonToFloat(j[0], time) &&
        JsonToFloat(j[1], value)) {
        k = Keyframe(time, value);
        // Two elements leave both slopes at 0. An array of three is refused by the size test
        // above, since one slope without the other would be ambiguous.
        ok = j.size() == 2 || (ReadSlope(j[2], k.inTangent) && ReadSlope(j[3], k.outTangent));
    } else if (j.is_object() && j.contains("time") && j.contains("value") && JsonToFloat(j["time"], time) &&
               JsonToFloat(j["value"], value)) {
        k = Keyframe(time, value);
        ok = true;
        // Unknown names fail the key, so a misspelt "intangent" is reported instead of silently
        // giving a flat slope. The loop stops at the first bad member, and the error is raised
        // once below.
        for (auto it = j.begin(); it != j.end() && ok; ++it) {
            if (it.key() == "inTangent")
                ok = ReadSlope(it.value(), k.inTangent);
            else if (it.key() == "outTangent")
                ok = ReadSlope(it.value(), k.outTangent);
            else if (it.key() != "time" && it.key() != "value")
                ok = false;
        }
    }
    if (!ok)
        ctx.Error(
            "expected a key [time, value(, inTangent, outTangent)] or {\"time\", \"value\", ...}, got " +
            detail::JsonKindName(j));
    return ok;
}
}  // namespace

bool FieldTraits<AnimationCurve>::Read(const Json& j, AnimationCurve& v, LoadContext& ctx) {
    // Assumes the bare list form; the scan of an object redirects this to its "keys" member.
    const Json* keys = &j;
    AnimationCurve curve;
    bool ok = true;
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            FieldScope scope(ctx, it.key());
            if (it.key() == "keys") {
                keys = &it.value();
            } else if (it.key() == "preWrapMode" || it.key() == "postWrapMode") {
                WrapMode m{};
                if (!FieldTraits<WrapMode>::Read(it.value(), m, ctx))
                    ok = false;
                else if (static_cast<int>(m) < 0 || static_cast<int>(m) > 2) {
                    // The number is checked after reading because the enum type itself does not
                    // confine it to 0, 1 and 2.
                    ctx.Error("wrap mode must be 0 (clamp), 1 (loop) or 2 (ping-pong)");
                    ok = false;
                } else
                    (it.key() == "preWrapMode" ? curve.preWrapMode : curve.postWrapMode) = m;
            } else {
                ctx.Error("unknown field of AnimationCurve");
                ok = false;
            }
        }
        // Still pointing at the object means it had no "keys" member. That is accepted and gives a
        // curve without keys that keeps its wrap modes.
        if (keys == &j) keys = nullptr;
    }
    if (keys && !keys->is_array()) {
        ctx.Error("expected a list of curve keys, got " + detail::JsonKindName(*keys));
        return false;
    }
    std::vector<Keyframe> list;
    if (keys) {
        // A bad key does not end the loop, so one read reports the errors of the whole list.
        for (std::size_t i = 0; i < keys->size(); ++i) {
            FieldScope scope(ctx, IndexName(i));
            Keyframe k;
            if (ReadKey((*keys)[i], k, ctx))
                list.push_back(k);
            else
                ok = false;
        }
    }
    if (!ok) return false;
    // Sorts the keys by time, so the file may list them in another order. The wrap modes set on
    // this curve during the scan are kept.
    curve.keys(std::move(list));
    v = std::move(curve);
    return true;
}

Json FieldTraits<AnimationCurve>::Write(const AnimationCurve& v) {
    Json keys = Json::array();
    for (const Keyframe& k : v.keys())
        keys.push_back(Json::array({k.time, k.value, WriteSlope(k.inTangent), WriteSlope(k.outTangent)}));
    // Clamp on both sides is the default of a new curve, so the bare list loses nothing. Otherwise
    // both modes are written, even if one of them is still Clamp.
    if (v.preWrapMode == WrapMode::Clamp && v.postWrapMode == WrapMode::Clamp) return keys;
    return Json{{"keys", keys},
                {"preWrapMode", static_cast<int>(v.preWrapMode)},
                {"postWrapMode", static_cast<int>(v.postWrapMode)}};
}

}  // namespace engine
