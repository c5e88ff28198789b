/*
 * Turns clip JSON into bound curves and maps play time to clip time. FromJson() works through the
 * document in order and gives up at the first error; for each curve it parses the property text,
 * reads the keys, lets Shape() work out tangents where needed and hands the keys to an
 * AnimationCurve. The registration at the end connects this to asset loading, turning an error
 * text into an exception. WrapTime() applies the clip's own wrap mode, which is separate from the
 * wrap modes of the curves inside it.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "engine/assets/AssetError.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/core/Mathf.h"

namespace engine {

namespace {

// Unknown letters give -2 because -1 is already taken: it stands for a whole field without a
// channel.
int Channel(const std::string& c) {
    if (c == "x" || c == "r") return 0;
    if (c == "y" || c == "g") return 1;
    if (c == "z" || c == "b") return 2;
    if (c == "w" || c == "a") return 3;
    return -2;
}

// Empty parts are kept, so "Image..a" gives "Image", "" and "a". The result has at least one part,
// which lets Parse() read p[0] once it has checked the size.
std::vector<std::string> Split(const std::string& s) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t dot; (dot = s.find('.', start)) != std::string::npos; start = dot + 1)
        parts.push_back(s.substr(start, dot - start));
    parts.push_back(s.substr(start));
    return parts;
}

// Tangents for [time, value] keys.
void Shape(std::vector<Keyframe>& keys, const std::string& interpolation) {
    const float inf = std::numeric_limits<float>::infinity();
    std::size_t n = keys.size();
    for (std::size_t i = 0; i < n; ++i) {
        Keyframe& k = keys[i];
        // An infinite tangent makes AnimationCurve hold the left key's value over the span, so the
        // value jumps exactly when the next key's time is reached.
        if (interpolation == "constant") {
            k.inTangent = k.outTangent = inf;
            continue;
        }
        auto slope = [&](std::size_t a, std::size_t b) {
            float dt = keys[b].time - keys[a].time;
            return dt > 0.0f ? (keys[b].value - keys[a].value) / dt : 0.0f;
        };
        // For keys (0, 0), (1, 2), (3, 3) the middle key gets (3 - 0) / (3 - 0) = 1 on both sides
        // when smooth. Linear gives it 2 arriving and 0.5 leaving, the slopes of the two straight
        // spans.
        if (interpolation == "smooth") {
            // Catmull-Rom inside, flat at the ends: moves ease in and out.
            float t = (i == 0 || i + 1 == n) ? 0.0f : slope(i - 1, i + 1);
            k.inTangent = k.outTangent = t;
        } else {
            k.inTangent = i > 0 ? slope(i - 1, i) : 0.0f;
            k.outTangent = i + 1 < n ? slope(i, i + 1) : 0.0f;
        }
    }
}

}  // namespace

bool AnimatedProperty::Parse(const std::string& text, AnimatedProperty& out, std::string& error) {
    std::vector<std::string> p = Split(text);
    // Clears what an earlier call left behind. On failure `out` may be partly filled, so callers
    // must go by the return value.
    out = AnimatedProperty{};
    if (p.size() == 1 && p[0] == "active") {
        out.kind = Kind::Active;
        return true;
    }
    if (p.size() == 2 && (p[0] == "position" || p[0] == "rotation" || p[0] == "scale")) {
        out.kind = p[0] == "position" ? Kind::Position : p[0] == "rotation" ? Kind::Rotation : Kind::Scale;
        out.channel = Channel(p[1]);
        // Channel() also knows w and a, which a transform lacks, so 3 is refused here along with
        // -2. The colour letters pass as axes: "position.r" means x.
        if (out.channel >= 0 && out.channel <= 2) return true;
        error = "'" + text + "' needs an axis x, y or z";
        return false;
    }
    // The capital letter tells a component from a misspelt transform word: "rotaton.x" is reported
    // here as unknown instead of being taken for a component. Whether the component and field
    // exist is found out when the clip is bound.
    if ((p.size() == 2 || p.size() == 3) && !p[0].empty() && !p[1].empty() &&
        std::isupper(static_cast<unsigned char>(p[0][0]))) {
        out.kind = Kind::Field;
        out.component = p[0];
        out.field = p[1];
        out.channel = p.size() == 3 ? Channel(p[2]) : -1;
        if (out.channel != -2) return true;
        error = "'" + text + "' ends in an unknown channel (use r, g, b, a or x, y, z, w)";
        return false;
    }
    error = "unknown property '" + text +
            "' (use position.x, rotation.y, scale.z, active, or Component.field[.channel])";
    return false;
}

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const nlohmann::json& j, const std::string& source,
                                                       std::string& error) {
    // Returns a null pointer, which converts to the empty result, so a check can report and leave
    // in one statement.
    auto fail = [&](const std::string& where, const std::string& what) {
        error = source + ": " + where + ": " + what;
        return nullptr;
    };
    if (!j.is_object()) return fail("top level", "expected an object");
    auto clip = std::make_shared<AnimationClip>();
    clip->name = j.value("name", std::string());
    if (j.contains("wrapMode")) {
        const auto& w = j["wrapMode"];
        // A value that is not a string matches none of the names and ends in the same error as an
        // unknown word.
        std::string s = w.is_string() ? w.get<std::string>() : "";
        if (s == "Once")
            clip->wrapMode = AnimationWrap::Once;
        else if (s == "Loop")
            clip->wrapMode = AnimationWrap::Loop;
        else if (s == "PingPong")
            clip->wrapMode = AnimationWrap::PingPong;
        else if (s == "ClampForever")
            clip->wrapMode = AnimationWrap::ClampForever;
        else
            return fail("wrapMode", "expected Once, Loop, PingPong or ClampForever");
    }
    if (!j.contains("curves") || !j["curves"].is_array()) return fail("curves", "expected a list of curves");

    float lastKey = 0.0f;
    for (std::size_t c = 0; c < j["curves"].size(); ++c) {
        const auto& cj = j["curves"][c];
        std::string where = "curves[" + std::to_string(c) + "]";
        if (!cj.is_object()) return fail(where, "expected an object");
        AnimationBinding b;
        if (cj.contains("path") && !cj["path"].is_string()) return fail(where + ".path", "expected a string");
        b.path = cj.value("path", std::string());
        if (!cj.contains("property") || !cj["property"].is_string())
            return fail(where + ".property", "expected a string");
        b.propertyName = cj["property"].get<std::string>();
        std::string why;
        if (!AnimatedProperty::Parse(b.propertyName, b.property, why)) return fail(where + ".property", why);

        // For the active flag the file's interpolation is not even read, so whatever stands there
        // has no effect.
        std::string interpolation =
            b.property.Stepped() ? "constant" : cj.value("interpolation", std::string("linear"));
        if (interpolation != "linear" && interpolation != "smooth" && interpolation != "constant")
            return fail(where + ".interpolation", "expected linear, smooth or constant");
        if (!cj.contains("keys") || !cj["keys"].is_array() || cj["keys"].empty())
            return fail(where + ".keys", "expected a non-empty list of keys");

        std::vector<Keyframe> keys;
        bool pairs = false;
        for (std::size_t k = 0; k < cj["keys"].size(); ++k) {
            const auto& kj = cj["keys"][k];
            std::string kwhere = where + ".keys[" + std::to_string(k) + "]";
            Keyframe key;
            if (kj.is_array() && kj.size() == 2 && kj[0].is_number() && kj[1].is_number()) {
                key = Keyframe(kj[0].get<float>(), kj[1].get<float>());
                pairs = true;
            } else if (kj.is_object() && kj.contains("time") && kj["time"].is_number() &&
                       kj.contains("value") && kj["value"].is_number()) {
                key = Keyframe(kj["time"].get<float>(), kj["value"].get<float>(), kj.value("inTangent", 0.0f),
                               kj.value("outTangent", 0.0f));
            } else {
                return fail(kwhere,
                            "expected [time, value] or {\"time\", \"value\", \"inTangent\", \"outTangent\"}");
            }
            // The finite test comes first because NaN would slip through both this comparison and
            // the ordering test below.
            if (!std::isfinite(key.time) || key.time < 0.0f) return fail(kwhere, "time must be 0 or more");
            // Equal times are refused too: 0, 0.5, 0.5 fails at keys[2]. Strict order gives each
            // span a positive duration and makes the last key the latest.
            if (!keys.empty() && key.time <= keys.back().time)
                return fail(kwhere, "times must increase from key to key");
            keys.push_back(key);
        }
        // A single [time, value] pair is enough for Shape() to set the tangents of the whole list,
        // replacing those given in object form. A list made of objects alone keeps its own
        // tangents and ignores the interpolation, except for the active flag.
        if (pairs || b.property.Stepped()) Shape(keys, interpolation);
        // Must be read before the keys are moved into the curve on the next line.
        lastKey = std::max(lastKey, keys.back().time);
        b.curve = AnimationCurve(std::move(keys));
        clip->curves.push_back(std::move(b));
    }
    // The length may differ from the last key's time. With keys up to 1 and a length of 2, a loop
    // holds the last value for its second half; a length below the last key cuts the tail off.
    if (j.contains("length")) {
        if (!j["length"].is_number() || j["length"].get<float>() < 0.0f)
            return fail("length", "expected a number of seconds, 0 or more");
        clip->length = j["length"].get<float>();
    } else {
        clip->length = lastKey;
    }
    return clip;
}

float AnimationClip::WrapTime(float time) const {
    // A clip whose one key is at time 0 gets length 0, and there is no period to wrap by.
    if (length <= 0.0f) return 0.0f;
    // With length 2 and time 2.5, Loop gives 0.5, PingPong gives 1.5 on the way back, and the
    // other two give 2. Once and ClampForever do not differ here; stopping is left to the player.
    switch (wrapMode) {
        case AnimationWrap::Loop:
            return Mathf::Repeat(time, length);
        case AnimationWrap::PingPong:
            return Mathf::PingPong(time, length);
        case AnimationWrap::Once:
        case AnimationWrap::ClampForever:
            return Mathf::Clamp(time, 0.0f, length);
    }
    return time;
}

namespace {

const AssetKindRegistrar kAnimationClipKind{[] {
    AssetRegistry::RegisterJson<AnimationClip>(
        "AnimationClip", [](const JsonReader& json, AssetLoadContext& ctx) {
            std::string error;
            auto clip = AnimationClip::FromJson(json.json(), ctx.path(), error);
            if (!clip) throw AssetError(error);
            if (clip->name.empty()) {
                const std::string& path = ctx.path();
                // Without a slash find_last_of() returns npos, and adding 1 wraps it to 0, so the
                // whole path becomes the name.
                clip->name = path.substr(path.find_last_of('/') + 1);
            }
            return clip;
        });
}};

}  // namespace

}  // namespace engine
