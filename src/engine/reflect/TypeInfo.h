#pragma once
// Reflection data of one registered type (component or plain record): its name, its
// serialised fields (name -> member) and its bindable methods (name -> member function with
// zero or one argument). Built once at start-up by CIRRUS_REFLECT (TypeRegistry.h) and
// read-only afterwards.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/reflect/ArgValue.h"

namespace engine {

class Component;
class Object;
class GameObject;
class FieldOps;

struct FieldInfo {
    std::string name;
    const FieldOps* ops = nullptr;
    // Address of the field inside an object of the owning type.
    std::function<void*(void*)> access;
    // C++ type of the field.
    std::type_index valueType = typeid(void);
    // Optional limit on a loaded value (TypeBuilder::Range): given the field's address,
    // empty when the value is acceptable, else what is wrong ("is 1000000000; must be ...").
    std::function<std::string(const void*)> check;
};

struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::None;                       // kind of its one argument, None for zero arguments
    std::type_index argObjectType = typeid(void);      // for ArgKind::Object: the pointee type
    std::function<bool(const Object*)> acceptsObject;  // for ArgKind::Object: the type check
    // Calls the method on an object of the owning type; arg is ignored for zero arguments.
    std::function<void(void*, const ArgValue&)> invoke;
};

class TypeInfo {
public:
    std::string name;
    std::type_index type = typeid(void);
    bool isComponent = false;
    // Components: adds a new default instance to go. Records: unset.
    std::function<Component*(GameObject&)> addTo;
    // Components: the object as a pointer to the registered type (for field access).
    std::function<void*(Component*)> fromComponent;
    // Scene objects (components, GameObject): the same from an Object known to be of this type.
    std::function<void*(Object*)> fromObject;
    std::optional<std::type_index> base;
    std::function<void*(void*)> toBase;

    // Own and inherited fields/methods (inherited first). Valid after registry finalisation.
    const std::vector<FieldInfo>& fields() const { return _allFields; }
    const std::vector<MethodInfo>& methods() const { return _allMethods; }
    const FieldInfo* FindField(std::string_view n) const;
    const MethodInfo* FindMethod(std::string_view n) const;

    // Declared by this type itself.
    std::vector<FieldInfo> ownFields;
    std::vector<MethodInfo> ownMethods;

private:
    friend class TypeRegistry;
    std::vector<FieldInfo> _allFields;
    std::vector<MethodInfo> _allMethods;
    bool _finalised = false;
};

}  // namespace engine
