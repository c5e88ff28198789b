#pragma once
// The reflection registry: every component type and plain record registers itself once,
// and the registry drives prefab loading, Instantiate copies, authored event binding and the
// asset checker. Register a type in its .cpp, inside its namespace:
//
//   CIRRUS_REFLECT(Coin) {
//       t.Field("value", &Coin::value)
//        .Field("target", &Coin::target)       // Ref<Transform>
//        .Method("Collect", &Coin::Collect);   // bindable from authored events
//   }
//
// A number that becomes a size, a count, an index or a loop bound gets a limit right after
// its field: t.Field("length", &CurveData::length).Range(1, 1000). Content outside it fails
// to load with an error naming file, object and field, before any code sizes anything by it.
//
// A derived type names its registered base with t.Base<Character>() to inherit its fields
// and methods. The JSON type name is the C++ class name (CIRRUS_REFLECT_NAMED to choose).
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/reflect/FieldOps.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {

template <class T>
class TypeBuilder;

class TypeRegistry {
public:
    static const TypeInfo* Find(std::string_view name);
    static const TypeInfo* Find(std::type_index type);
    // Registered type of a live scene object (its most derived type), or nullptr.
    static const TypeInfo* Of(const Object* o);
    static std::vector<const TypeInfo*> All();

    template <class T>
    static bool Register(const char* name, void (*describe)(TypeBuilder<T>&));

    // Copies every registered field of src onto dst (same registered type), with refs
    // re-pointed through ctx. Returns false when the type is not registered.
    static bool CopyFields(const Object* src, Object* dst, const CopyContext& ctx);
    // Sets fields from a JSON object {"field": value, ...}; "type" is skipped. Unknown names
    // and wrong kinds are errors in ctx.
    static bool ReadFields(const TypeInfo& type, void* object, const Json& j, LoadContext& ctx);

private:
    static TypeInfo& Add(std::string name, std::type_index type);
    static void Finalise(TypeInfo& t);
};

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : _info(info) {}

    // A serialised field; the member may belong to a base class of T.
    template <class F, class C>
    requires std::is_base_of_v<C, T> TypeBuilder& Field(std::string name, F C::*member) {
        _info.ownFields.push_back(
            {std::move(name),
             OpsFor<F>(),
             [member](void* o) -> void* { return &(static_cast<C*>(static_cast<T*>(o))->*member); },
             typeid(F),
             {}});
        return *this;
    }

    // Limits the field registered last (an int or a float) to lo .. hi when loaded.
    template <class V>
    TypeBuilder& Range(V lo, V hi) {
        static_assert(std::is_arithmetic_v<V>, "Range limits numbers");
        FieldInfo& f = _info.ownFields.back();
        if (f.valueType != typeid(V)) RangeTypeMismatch(_info.name, f.name);
        f.check = [lo, hi](const void* field) -> std::string {
            const V v = *static_cast<const V*>(field);
            if (v >= lo && v <= hi) return {};  // also refuses NaN
            return "is " + FormatLimit(v) + "; must be " + FormatLimit(lo) + " .. " + FormatLimit(hi);
        };
        return *this;
    }

    // A bindable method with no argument (it may be declared by a base class of T).
    template <class R, class C>
    requires std::is_base_of_v<C, T> TypeBuilder& Method(std::string name, R (C::*fn)()) {
        MethodInfo m;
        m.name = std::move(name);
        m.invoke = [fn](void* o, const ArgValue&) { (static_cast<T*>(o)->*fn)(); };
        _info.ownMethods.push_back(std::move(m));
        return *this;
    }

    template <class R, class C>
    requires std::is_base_of_v<C, T> TypeBuilder& Method(std::string name, R (C::*fn)() const) {
        MethodInfo m;
        m.name = std::move(name);
        m.invoke = [fn](void* o, const ArgValue&) { (static_cast<const T*>(o)->*fn)(); };
        _info.ownMethods.push_back(std::move(m));
        return *this;
    }

    // A bindable method with one argument: int, float, bool, string or an object pointer.
    template <class R, class A, class C>
    requires std::is_base_of_v<C, T> TypeBuilder& Method(std::string name, R (C::*fn)(A)) {
        using P = std::remove_cvref_t<A>;
        MethodInfo m;
        m.name = std::move(name);
        if constexpr (std::is_same_v<P, bool>) {
            m.arg = ArgKind::Bool;
            m.invoke = [fn](void* o, const ArgValue& a) {
                (static_cast<T*>(o)->*fn)(std::get<bool>(a.value));
            };
        } else if constexpr (std::is_same_v<P, int>) {
            m.arg = ArgKind::Int;
            m.invoke = [fn](void* o, const ArgValue& a) {
                (static_cast<T*>(o)->*fn)(std::get<int>(a.value));
            };
        } else if constexpr (std::is_enum_v<P>) {  // enums bind by their int value
            m.arg = ArgKind::Int;
            m.invoke = [fn](void* o, const ArgValue& a) {
                (static_cast<T*>(o)->*fn)(static_cast<P>(std::get<int>(a.value)));
            };
        } else if constexpr (std::is_same_v<P, float>) {
            m.arg = ArgKind::Float;
            m.invoke = [fn](void* o, const ArgValue& a) {
                (static_cast<T*>(o)->*fn)(std::get<float>(a.value));
            };
        } else if constexpr (std::is_same_v<P, std::string>) {
            m.arg = ArgKind::String;
            m.invoke = [fn](void* o, const ArgValue& a) {
                (static_cast<T*>(o)->*fn)(std::get<std::string>(a.value));
            };
        } else if constexpr (std::is_pointer_v<P> &&
                             std::is_base_of_v<Object, std::remove_cv_t<std::remove_pointer_t<P>>>) {
            using Target = std::remove_cv_t<std::remove_pointer_t<P>>;
            m.arg = ArgKind::Object;
            m.argObjectType = typeid(Target);
            m.acceptsObject = [](const Object* obj) {
                return obj == nullptr || dynamic_cast<const Target*>(obj) != nullptr;
            };
            m.invoke = [fn](void* o, const ArgValue& a) {
                Object* obj = std::get<Ref<Object>>(a.value).get();
                (static_cast<T*>(o)->*fn)(obj ? dynamic_cast<Target*>(obj) : nullptr);
            };
        } else {
            static_assert(
                sizeof(A) == 0,
                "bindable methods take int, an enum, float, bool, std::string or an Object pointer");
        }
        _info.ownMethods.push_back(std::move(m));
        return *this;
    }

    template <class B>
    TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T>, "Base<B>: B must be a base of T");
        _info.base = std::type_index(typeid(B));
        _info.toBase = [](void* o) -> void* { return static_cast<B*>(static_cast<T*>(o)); };
        return *this;
    }

private:
    template <class V>
    static std::string FormatLimit(V v) {
        if constexpr (std::is_floating_point_v<V>) {
            std::ostringstream out;
            out << v;
            return out.str();
        } else {
            return std::to_string(v);
        }
    }
    [[noreturn]] static void RangeTypeMismatch(const std::string& type, const std::string& field) {
        std::fprintf(stderr, "Range on %s.%s: the limits' type is not the field's\n", type.c_str(),
                     field.c_str());
        std::abort();
    }

    TypeInfo& _info;
};

template <class T>
bool TypeRegistry::Register(const char* name, void (*describe)(TypeBuilder<T>&)) {
    TypeInfo& info = Add(name, typeid(T));
    if constexpr (std::is_base_of_v<Component, T>) {
        info.isComponent = true;
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            // Generic so GameObject need only be whole where a type registers.
            info.addTo = [](auto& go) -> Component* { return go.template AddComponent<T>(); };
        info.fromComponent = [](Component* c) -> void* { return static_cast<T*>(c); };
    }
    if constexpr (std::is_base_of_v<Object, T>)
        info.fromObject = [](Object* o) -> void* { return static_cast<T*>(o); };
    TypeBuilder<T> builder(info);
    if (describe) describe(builder);
    return true;
}

}  // namespace engine

#define CIRRUS_REFLECT_NAMED(Type, Name)                                      \
    static void CirrusDescribe_##Type(::engine::TypeBuilder<Type>& t);        \
    [[maybe_unused]] static const bool cirrusRegistered_##Type =              \
        ::engine::TypeRegistry::Register<Type>(Name, &CirrusDescribe_##Type); \
    static void CirrusDescribe_##Type([[maybe_unused]] ::engine::TypeBuilder<Type>& t)

#define CIRRUS_REFLECT(Type) CIRRUS_REFLECT_NAMED(Type, #Type)
