#pragma once
// References as fields: the scene gives Ref<T> its field kind, since what a reference names
// (a game object, its Transform, one of its components) is the scene's. GameObject.h
// includes this, so a Ref field is never read without it.
#include <string>
#include <type_traits>

#include "engine/core/Ref.h"
#include "engine/reflect/FieldOps.h"
#include "engine/scene/GameObject.h"

namespace engine {

// References: "@id" (object, or its Transform / component of the field's type), "@id:Type"
// (a component by type name), "@" (the object itself), null (empty).
template <class T>
struct FieldTraits<Ref<T>> {
    static std::string Name() { return "reference"; }
    static bool Read(const Json& j, Ref<T>& v, LoadContext& ctx) {
        if (j.is_null()) {
            v.Reset();
            return true;
        }
        LoadContext::RefTarget target;
        if (!detail::ReadRefTarget(j, ctx, target)) return false;
        T* p = nullptr;
        if constexpr (std::is_same_v<T, GameObject>) {
            p = target.gameObject;
        } else if constexpr (std::is_same_v<T, Object>) {
            p = target.component ? static_cast<Object*>(target.component) : target.gameObject;
        } else if constexpr (std::is_same_v<T, Transform>) {
            p = target.gameObject->transform();
        } else {
            p = target.component ? dynamic_cast<T*>(target.component)
                                 : target.gameObject->template GetComponent<T>();
        }
        if (!p) {
            // Appended piecewise: GCC 12 warns falsely (-Wrestrict) on "literal" + std::string&&.
            std::string message = "'";
            message += j.get<std::string>();
            message += "' does not name an object of the field's type";
            ctx.Error(message);
            return false;
        }
        v = Ref<T>(p);
        return true;
    }
    static void Copy(const Ref<T>& s, Ref<T>& d, const CopyContext& ctx) {
        T* p = s.get();
        d = Ref<T>(p ? static_cast<T*>(ctx.Remap(p)) : nullptr);
    }
    static Json Write(const Ref<T>& v) { return detail::WriteRef(v.get()); }
};

}  // namespace engine
