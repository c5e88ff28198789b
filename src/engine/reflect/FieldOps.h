#pragma once
// Field kinds: how one C++ field type reads from JSON, copies (re-pointing references) and
// writes back. FieldTraits<F> is specialised per kind; OpsFor<F>() gives the type-erased
// form the registry stores. Adding a kind = one FieldTraits specialisation. Kinds of types
// from higher layers are specialised beside those types, in headers their types' own headers
// include, so no file sees the type without its kind: object references in
// engine/scene/RefField.h, assets in engine/assets/AssetFields.h, curves in
// engine/anim/AnimationCurve.h.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/JsonNumbers.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "engine/reflect/SerializeContext.h"

namespace engine {

using Json = nlohmann::json;

class FieldOps {
public:
    virtual ~FieldOps() = default;
    virtual std::string kindName() const = 0;
    // Reads j into *value; on a wrong kind records an error in ctx and returns false.
    virtual bool Read(const Json& j, void* value, LoadContext& ctx) const = 0;
    // *dst = *src with references into the copied hierarchy re-pointed.
    virtual void Copy(const void* src, void* dst, const CopyContext& ctx) const = 0;
    virtual Json Write(const void* value) const = 0;
};

template <class F, class Enable = void>
struct FieldTraits;  // no kind for this field type: see the specialisations below

// Class types with a kind of their own (not plain records) specialise this to true_type.
template <class F>
struct HasOwnFieldKind : std::false_type {};
template <class F>
struct HasOwnFieldKind<std::vector<F>> : std::true_type {};
template <class T>
struct HasOwnFieldKind<std::shared_ptr<T>> : std::true_type {};
// The scene layer gives references their kind (engine/scene/RefField.h); without it a Ref
// field fails to compile instead of passing for a record.
template <class T>
struct HasOwnFieldKind<Ref<T>> : std::true_type {};

namespace detail {
std::string JsonKindName(const Json& j);
bool ReadFloats(const Json& j, float* out, int n, LoadContext& ctx, const char* kind);
// Records (plain structs registered with CIRRUS_REFLECT).
bool ReadRecord(const Json& j, void* value, std::type_index type, LoadContext& ctx);
void CopyRecordRefs(const void* src, void* dst, std::type_index type, const CopyContext& ctx);
Json WriteRecord(const void* value, std::type_index type);
std::string RecordName(std::type_index type);
bool ReadRefTarget(const Json& j, LoadContext& ctx, LoadContext::RefTarget& out);
// "@<name>" of a referenced object, for tools and messages; null when empty.
Json WriteRef(const Object* o);
}  // namespace detail

template <class F>
class TypedFieldOps final : public FieldOps {
public:
    std::string kindName() const override { return FieldTraits<F>::Name(); }
    bool Read(const Json& j, void* value, LoadContext& ctx) const override {
        return FieldTraits<F>::Read(j, *static_cast<F*>(value), ctx);
    }
    void Copy(const void* src, void* dst, const CopyContext& ctx) const override {
        FieldTraits<F>::Copy(*static_cast<const F*>(src), *static_cast<F*>(dst), ctx);
    }
    Json Write(const void* value) const override {
        return FieldTraits<F>::Write(*static_cast<const F*>(value));
    }
};

template <class F>
const FieldOps* OpsFor() {
    static const TypedFieldOps<F> ops;
    return &ops;
}

// Plain values copy by assignment.
template <class F>
struct ValueTraits {
    static void Copy(const F& s, F& d, const CopyContext&) { d = s; }
};

template <>
struct FieldTraits<bool> : ValueTraits<bool> {
    static std::string Name() { return "bool"; }
    static bool Read(const Json& j, bool& v, LoadContext& ctx) {
        if (!j.is_boolean()) {
            ctx.Error("expected a bool, got " + detail::JsonKindName(j));
            return false;
        }
        v = j.get<bool>();
        return true;
    }
    static Json Write(bool v) { return v; }
};

template <>
struct FieldTraits<int> : ValueTraits<int> {
    static std::string Name() { return "int"; }
    static bool Read(const Json& j, int& v, LoadContext& ctx) {
        if (JsonToInt(j, v)) return true;
        if (j.is_number())
            ctx.Error("expected an int, got " + j.dump() + " (not a whole number within 32 bits)");
        else
            ctx.Error("expected an int, got " + detail::JsonKindName(j));
        return false;
    }
    static Json Write(int v) { return v; }
};

template <>
struct FieldTraits<float> : ValueTraits<float> {
    static std::string Name() { return "float"; }
    static bool Read(const Json& j, float& v, LoadContext& ctx) {
        if (!JsonToFloat(j, v)) {
            ctx.Error("expected a float, got " +
                      (j.is_number() ? j.dump() + " (beyond float range)" : detail::JsonKindName(j)));
            return false;
        }
        return true;
    }
    static Json Write(float v) { return v; }
};

template <>
struct FieldTraits<std::string> : ValueTraits<std::string> {
    static std::string Name() { return "string"; }
    static bool Read(const Json& j, std::string& v, LoadContext& ctx) {
        if (!j.is_string()) {
            ctx.Error("expected a string, got " + detail::JsonKindName(j));
            return false;
        }
        v = j.get<std::string>();
        return true;
    }
    static Json Write(const std::string& v) { return v; }
};

template <>
struct FieldTraits<Vector2> : ValueTraits<Vector2> {
    static std::string Name() { return "Vector2"; }
    static bool Read(const Json& j, Vector2& v, LoadContext& ctx) {
        float f[2];
        if (!detail::ReadFloats(j, f, 2, ctx, "Vector2")) return false;
        v = {f[0], f[1]};
        return true;
    }
    static Json Write(Vector2 v) { return Json::array({v.x, v.y}); }
};

template <>
struct FieldTraits<Vector3> : ValueTraits<Vector3> {
    static std::string Name() { return "Vector3"; }
    static bool Read(const Json& j, Vector3& v, LoadContext& ctx) {
        float f[3];
        if (!detail::ReadFloats(j, f, 3, ctx, "Vector3")) return false;
        v = {f[0], f[1], f[2]};
        return true;
    }
    static Json Write(Vector3 v) { return Json::array({v.x, v.y, v.z}); }
};

template <>
struct FieldTraits<Vector4> : ValueTraits<Vector4> {
    static std::string Name() { return "Vector4"; }
    static bool Read(const Json& j, Vector4& v, LoadContext& ctx) {
        float f[4];
        if (!detail::ReadFloats(j, f, 4, ctx, "Vector4")) return false;
        v = {f[0], f[1], f[2], f[3]};
        return true;
    }
    static Json Write(Vector4 v) { return Json::array({v.x, v.y, v.z, v.w}); }
};

// Quaternions are Euler degrees [x, y, z] in JSON.
template <>
struct FieldTraits<Quaternion> : ValueTraits<Quaternion> {
    static std::string Name() { return "Quaternion (Euler degrees)"; }
    static bool Read(const Json& j, Quaternion& v, LoadContext& ctx) {
        float f[3];
        if (!detail::ReadFloats(j, f, 3, ctx, "Euler angles [x, y, z]")) return false;
        v = Quaternion::Euler(f[0], f[1], f[2]);
        return true;
    }
    static Json Write(const Quaternion& q) {
        Vector3 e = q.eulerAngles();
        return Json::array({e.x, e.y, e.z});
    }
};

// Colours are [r, g, b] or [r, g, b, a] (0..1) or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldTraits<Color> : ValueTraits<Color> {
    static std::string Name() { return "Color"; }
    static bool Read(const Json& j, Color& v, LoadContext& ctx);
    static Json Write(Color c) { return Json::array({c.r, c.g, c.b, c.a}); }
};

// Enums are their integer value.
template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> : ValueTraits<E> {
    static std::string Name() { return "enum (int)"; }
    static bool Read(const Json& j, E& v, LoadContext& ctx) {
        int i = 0;
        if (!FieldTraits<int>::Read(j, i, ctx)) return false;
        v = static_cast<E>(i);
        return true;
    }
    static Json Write(E v) { return static_cast<int>(v); }
};

// A shared_ptr to a type that is not an asset kind (a mesh built in code) is copied by
// Instantiate but cannot be named in content: only null reads. The asset layer specialises
// SharedFieldTraits for its kinds.
template <class T, class Enable = void>
struct SharedFieldTraits : ValueTraits<std::shared_ptr<T>> {
    static std::string Name() { return "shared object (code only)"; }
    static bool Read(const Json& j, std::shared_ptr<T>& v, LoadContext& ctx) {
        if (j.is_null()) {
            v.reset();
            return true;
        }
        ctx.Error("this field is set by code and cannot be loaded from content");
        return false;
    }
    static Json Write(const std::shared_ptr<T>&) { return Json(); }
};
template <class T>
struct FieldTraits<std::shared_ptr<T>> : SharedFieldTraits<T> {};

template <class F>
struct FieldTraits<std::vector<F>> {
    static std::string Name() { return "list of " + FieldTraits<F>::Name(); }
    static bool Read(const Json& j, std::vector<F>& v, LoadContext& ctx) {
        if (!j.is_array()) {
            ctx.Error("expected a list, got " + detail::JsonKindName(j));
            return false;
        }
        std::vector<F> out(j.size());
        bool ok = true;
        for (std::size_t i = 0; i < j.size(); ++i) {
            FieldScope scope(ctx, IndexName(i));
            ok = FieldTraits<F>::Read(j[i], out[i], ctx) && ok;
        }
        if (ok) v = std::move(out);
        return ok;
    }
    static void Copy(const std::vector<F>& s, std::vector<F>& d, const CopyContext& ctx) {
        d.resize(s.size());
        for (std::size_t i = 0; i < s.size(); ++i) FieldTraits<F>::Copy(s[i], d[i], ctx);
    }
    static Json Write(const std::vector<F>& v) {
        Json a = Json::array();
        for (const F& f : v) a.push_back(FieldTraits<F>::Write(f));
        return a;
    }
};

// Any other class is a plain record registered with CIRRUS_REFLECT (checked at load).
template <class R>
struct FieldTraits<R, std::enable_if_t<std::is_class_v<R> && std::is_default_constructible_v<R> &&
                                       std::is_copy_assignable_v<R> && !std::is_base_of_v<Object, R> &&
                                       !HasOwnFieldKind<R>::value>> {
    static std::string Name() { return detail::RecordName(typeid(R)); }
    static bool Read(const Json& j, R& v, LoadContext& ctx) {
        return detail::ReadRecord(j, &v, typeid(R), ctx);
    }
    static void Copy(const R& s, R& d, const CopyContext& ctx) {
        d = s;
        detail::CopyRecordRefs(&s, &d, typeid(R), ctx);
    }
    static Json Write(const R& v) { return detail::WriteRecord(&v, typeid(R)); }
};

}  // namespace engine
