#include "engine/reflect/FieldOps.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/assets/AssetPath.h"
#include "engine/core/JsonNumbers.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

namespace detail {

std::string JsonKindName(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a bool";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "an int";
        case Json::value_t::number_float:
            return "a float";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::array:
            return "a list";
        case Json::value_t::object:
            return "an object";
        default:
            return "an unsupported value";
    }
}

bool ReadFloats(const Json& j, float* out, int n, LoadContext& ctx, const char* kind) {
    bool ok = j.is_array() && j.size() == static_cast<std::size_t>(n);
    for (int i = 0; ok && i < n; ++i) {
        ok = JsonToFloat(j[static_cast<std::size_t>(i)], out[i]);
    }
    if (!ok)
        ctx.Error(std::string("expected ") + kind + " as " + std::to_string(n) + " numbers, got " +
                  JsonKindName(j));
    return ok;
}

std::string RecordName(std::type_index type) {
    const TypeInfo* t = TypeRegistry::Find(type);
    return t ? t->name : std::string("unregistered record");
}

bool ReadRecord(const Json& j, void* value, std::type_index type, LoadContext& ctx) {
    const TypeInfo* t = TypeRegistry::Find(type);
    if (!t) {
        ctx.Error(std::string("record type ") + type.name() + " is not registered");
        return false;
    }
    return TypeRegistry::ReadFields(*t, value, j, ctx);
}

void CopyRecordRefs(const void* src, void* dst, std::type_index type, const CopyContext& ctx) {
    const TypeInfo* t = TypeRegistry::Find(type);
    if (!t) return;
    for (const FieldInfo& f : t->fields()) f.ops->Copy(f.access(const_cast<void*>(src)), f.access(dst), ctx);
}

Json WriteRecord(const void* value, std::type_index type) {
    Json out = Json::object();
    const TypeInfo* t = TypeRegistry::Find(type);
    if (!t) return out;
    for (const FieldInfo& f : t->fields()) out[f.name] = f.ops->Write(f.access(const_cast<void*>(value)));
    return out;
}

bool ReadRefTarget(const Json& j, LoadContext& ctx, LoadContext::RefTarget& out) {
    if (!j.is_string() || j.get_ref<const std::string&>().empty() ||
        j.get_ref<const std::string&>()[0] != '@') {
        ctx.Error("expected a reference \"@id\", \"@id:Type\" or \"@\", got " + JsonKindName(j));
        return false;
    }
    std::string error;
    if (!ctx.ResolveRef(j.get_ref<const std::string&>(), out, error) || !out.gameObject) {
        ctx.Error(error.empty() ? "unresolved reference '" + j.get<std::string>() + "'" : error);
        return false;
    }
    return true;
}

Json WriteRef(const Object* o) {
    if (!o) return Json();
    std::string s(1, '@');
    s += o->name();
    return s;
}

std::shared_ptr<Asset> ReadAsset(const Json& j, std::type_index type, LoadContext& ctx, bool& isNull) {
    isNull = j.is_null();
    if (isNull) return nullptr;
    if (!j.is_string() || !AssetPath::IsReference(j.get_ref<const std::string&>())) {
        ctx.Error("expected \"asset:path\", got " + JsonKindName(j));
        return nullptr;
    }
    std::string path(AssetPath::StripReference(j.get_ref<const std::string&>()));
    std::string error;
    std::shared_ptr<Asset> a = ctx.LoadAsset(path, type, error);
    if (!a) ctx.Error(error.empty() ? "asset '" + path + "' could not be loaded" : error);
    return a;
}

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
        ok = j.size() == 2 || (ReadSlope(j[2], k.inTangent) && ReadSlope(j[3], k.outTangent));
    } else if (j.is_object() && j.contains("time") && j.contains("value") && JsonToFloat(j["time"], time) &&
               JsonToFloat(j["value"], value)) {
        k = Keyframe(time, value);
        ok = true;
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
            JsonKindName(j));
    return ok;
}
}  // namespace

}  // namespace detail

bool FieldTraits<AnimationCurve>::Read(const Json& j, AnimationCurve& v, LoadContext& ctx) {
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
                    ctx.Error("wrap mode must be 0 (clamp), 1 (loop) or 2 (ping-pong)");
                    ok = false;
                } else
                    (it.key() == "preWrapMode" ? curve.preWrapMode : curve.postWrapMode) = m;
            } else {
                ctx.Error("unknown field of AnimationCurve");
                ok = false;
            }
        }
        if (keys == &j) keys = nullptr;
    }
    if (keys && !keys->is_array()) {
        ctx.Error("expected a list of curve keys, got " + detail::JsonKindName(*keys));
        return false;
    }
    std::vector<Keyframe> list;
    if (keys) {
        for (std::size_t i = 0; i < keys->size(); ++i) {
            FieldScope scope(ctx, IndexName(i));
            Keyframe k;
            if (detail::ReadKey((*keys)[i], k, ctx))
                list.push_back(k);
            else
                ok = false;
        }
    }
    if (!ok) return false;
    curve.keys(std::move(list));
    v = std::move(curve);
    return true;
}

Json FieldTraits<AnimationCurve>::Write(const AnimationCurve& v) {
    Json keys = Json::array();
    for (const Keyframe& k : v.keys())
        keys.push_back(Json::array(
            {k.time, k.value, detail::WriteSlope(k.inTangent), detail::WriteSlope(k.outTangent)}));
    if (v.preWrapMode == WrapMode::Clamp && v.postWrapMode == WrapMode::Clamp) return keys;
    return Json{{"keys", keys},
                {"preWrapMode", static_cast<int>(v.preWrapMode)},
                {"postWrapMode", static_cast<int>(v.postWrapMode)}};
}

bool FieldTraits<Color>::Read(const Json& j, Color& v, LoadContext& ctx) {
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            char* end = nullptr;
            unsigned long x = std::strtoul(s.c_str() + 1, &end, 16);
            if (end && *end == '\0') {
                v = Color::Hex(static_cast<uint32_t>(x), s.size() == 9);
                return true;
            }
        }
        ctx.Error("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got '" + s + "'");
        return false;
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        float f[4] = {0, 0, 0, 1};
        if (!detail::ReadFloats(j, f, static_cast<int>(j.size()), ctx, "Color")) return false;
        v = Color(f[0], f[1], f[2], f[3]);
        return true;
    }
    ctx.Error("expected a colour [r, g, b] or [r, g, b, a], got " + detail::JsonKindName(j));
    return false;
}

}  // namespace engine
