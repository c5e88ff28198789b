/*
 * Turns event bindings written in JSON into method calls on scene objects. ReadBindings resolves
 * each entry's target, finds the method with FindMethod and reads a fixed argument with
 * ReadConstant; BindEventMethod builds the same kind of binding from code. EventBinding::Call
 * later invokes the stored method with that constant or with the value the event passes.
 * CopyBindings points copied bindings at remapped objects, and WriteBindings turns bindings back
 * into JSON.
 */
#include "engine/runtime/AuthoredEvent.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"

namespace engine {

// The engine's own bindable methods: game objects can be switched on and off, behaviours
// enabled and disabled, straight from authored events.
CIRRUS_REFLECT(GameObject) { t.Method("SetActive", &GameObject::SetActive); }

// The cast selects the overload of enabled that takes a bool. FindMethod falls back to this
// registration for components that are Behaviours.
CIRRUS_REFLECT(Behaviour) {
    t.Method("enabled", static_cast<void (Behaviour::*)(bool)>(&Behaviour::enabled));
}

namespace {

// Worded to follow "takes" or "passes" in the error messages below.
const char* ArgKindName(ArgKind k) {
    switch (k) {
        case ArgKind::None:
            return "no argument";
        case ArgKind::Int:
            return "an int";
        case ArgKind::Float:
            return "a float";
        case ArgKind::Bool:
            return "a bool";
        case ArgKind::String:
            return "a string";
        case ArgKind::Object:
            return "an object reference";
    }
    return "?";
}

// Finds method on the target: the named component, else the object itself, else the first
// of its components that has it.
bool FindMethod(const LoadContext::RefTarget& at, const std::string& name, EventBinding& b,
                std::string& error) {
    // Fills b only on a hit. A type without fromObject is passed over, because Call needs it to
    // turn the Object pointer into the one the method expects.
    auto tryOn = [&](Object* o, const TypeInfo* type) {
        if (!type || !type->fromObject) return false;
        if (const MethodInfo* m = type->FindMethod(name)) {
            b.target = Ref<Object>(o);
            b.type = type;
            b.method = m;
            return true;
        }
        return false;
    };
    // The component's own type is asked first, so its own method wins over one of the same name on
    // Behaviour.
    auto tryComponent = [&](Component* c) {
        if (tryOn(c, TypeRegistry::Of(c))) return true;
        return dynamic_cast<Behaviour*>(c) && tryOn(c, TypeRegistry::Find(typeid(Behaviour)));
    };
    // A named component is final: the search does not go on to its game object, so a name found
    // only there, such as "SetActive", is an error.
    if (at.component) {
        if (tryComponent(at.component)) return true;
        const TypeInfo* t = TypeRegistry::Of(at.component);
        error = (t ? t->name : std::string("the component")) + " has no bindable method '" + name + "'";
        return false;
    }
    if (tryOn(at.gameObject, TypeRegistry::Find(typeid(GameObject)))) return true;
    const auto& comps = at.gameObject->components();
    // Starts at 1, leaving the first component out of the search. When several of the others have
    // the method, the earliest in the list gets the binding.
    for (std::size_t i = 1; i < comps.size(); ++i)
        if (tryComponent(comps[i].get())) return true;
    error = "no component on '" + at.gameObject->name() + "' has a bindable method '" + name + "'";
    return false;
}

// Chooses which object a reference stands for, going by the method's parameter type. The result
// may be null or of the wrong kind, so ReadConstant tests it with acceptsObject before storing it.
Object* PickObject(const LoadContext::RefTarget& at, const MethodInfo& m) {
    if (m.argObjectType == typeid(GameObject) || m.argObjectType == typeid(Object))
        return at.component ? static_cast<Object*>(at.component) : at.gameObject;
    // A Transform parameter takes the game object's transform even when the reference names
    // another component.
    if (m.argObjectType == typeid(Transform)) return at.gameObject->transform();
    if (at.component) return at.component;
    for (const auto& c : at.gameObject->components())
        if (m.acceptsObject(c.get())) return c.get();
    return nullptr;
}

// A value of the wrong JSON kind breaks out of the switch to the shared error at the end. Whole
// numbers are accepted for a float, so 3 becomes 3.0, but 2.5 is refused for an int.
bool ReadConstant(const Json& j, const MethodInfo& m, ArgValue& out, LoadContext& ctx) {
    switch (m.arg) {
        case ArgKind::None:
            ctx.Error("method '" + m.name + "' takes no argument");
            return false;
        case ArgKind::Bool:
            if (j.is_boolean()) {
                out.value = j.get<bool>();
                return true;
            }
            break;
        case ArgKind::Int:
            if (j.is_number_integer()) {
                out.value = j.get<int>();
                return true;
            }
            break;
        case ArgKind::Float:
            if (j.is_number()) {
                out.value = j.get<float>();
                return true;
            }
            break;
        case ArgKind::String:
            if (j.is_string()) {
                out.value = j.get<std::string>();
                return true;
            }
            break;
        case ArgKind::Object: {
            // Null is a constant in its own right: the method will be called with an empty
            // reference, not with the event's value.
            if (j.is_null()) {
                out.value = Ref<Object>();
                return true;
            }
            LoadContext::RefTarget at;
            if (!detail::ReadRefTarget(j, ctx, at)) return false;
            Object* o = PickObject(at, m);
            if (!o || !m.acceptsObject(o)) {
                ctx.Error("'" + j.get<std::string>() + "' is not an object of the kind method '" + m.name +
                          "' takes");
                return false;
            }
            out.value = Ref<Object>(o);
            return true;
        }
    }
    ctx.Error("method '" + m.name + "' takes " + ArgKindName(m.arg) + ", got " + detail::JsonKindName(j));
    return false;
}

}  // namespace

void EventBinding::Call(const ArgValue* dynamic) const {
    Object* o = target.get();
    // A target that resolves to null turns the call into a no-op.
    if (!o || !method || !type) return;
    // The type stored is the one the method was found on, which may be Behaviour rather than the
    // component's own, so the pointer has to be converted through that same type.
    void* self = type->fromObject(o);
    if (method->arg == ArgKind::None) {
        method->invoke(self, constant);
    } else if (hasConstant) {
        // A constant takes precedence over whatever the event passes.
        method->invoke(self, constant);
    } else if (dynamic && dynamic->kind() == method->arg) {
        method->invoke(self, *dynamic);
    } else if (dynamic && method->arg == ArgKind::Float && dynamic->kind() == ArgKind::Int) {
        // An int event may drive a float method, so 3 arrives as 3.0. Other mismatched kinds reach
        // no branch and nothing is called.
        ArgValue f;
        f.value = static_cast<float>(std::get<int>(dynamic->value));
        method->invoke(self, f);
    }
}

bool BindEventMethod(EventBinding& b, Object* target, const std::string& method, ArgValue constant,
                     std::string& error) {
    LoadContext::RefTarget at;
    if (auto* go = dynamic_cast<GameObject*>(target))
        at.gameObject = go;
    else if (auto* c = dynamic_cast<Component*>(target)) {
        at.component = c;
        at.gameObject = c->gameObject();
    }
    if (!at.gameObject) {
        error = "binding target is not a scene object";
        return false;
    }
    if (!FindMethod(at, method, b, error)) return false;
    // An empty constant means that the event's own value is passed at call time.
    b.hasConstant = !constant.empty();
    // Kinds must match exactly: an int constant for a float method is refused here, though
    // ReadConstant accepts a whole number from JSON. By this point b already holds the target and
    // method, even when false is returned.
    if (b.hasConstant && constant.kind() != b.method->arg) {
        error = "method '" + method + "' takes " + ArgKindName(b.method->arg);
        return false;
    }
    b.constant = std::move(constant);
    return true;
}

namespace detail {

// All or nothing: out is replaced only when every entry is good. A bad entry does not stop the
// loop, so one load reports the errors of the later ones too.
bool ReadBindings(const Json& j, std::vector<EventBinding>& out, ArgKind eventArg, LoadContext& ctx) {
    if (!j.is_array()) {
        ctx.Error("expected a list of bindings {\"target\", \"method\", \"arg\"}, got " + JsonKindName(j));
        return false;
    }
    std::vector<EventBinding> list;
    bool ok = true;
    for (std::size_t i = 0; i < j.size(); ++i) {
        FieldScope scope(ctx, IndexName(i));
        const Json& e = j[i];
        // The keys are tested before they are read, because operator[] on a const Json needs the
        // key to exist.
        if (!e.is_object() || !e.contains("target") || !e.contains("method") || !e["method"].is_string()) {
            ctx.Error("a binding needs \"target\" and \"method\"");
            ok = false;
            continue;
        }
        // Unknown fields spoil the entry without ending it, so mistakes in its target, method or
        // arg are reported in the same pass.
        bool entryOk = true;
        for (auto it = e.begin(); it != e.end(); ++it)
            if (it.key() != "target" && it.key() != "method" && it.key() != "arg") {
                FieldScope s2(ctx, it.key());
                ctx.Error("unknown field of an event binding");
                entryOk = false;
            }
        EventBinding b;
        LoadContext::RefTarget at;
        {
            FieldScope s2(ctx, "target");
            if (!ReadRefTarget(e["target"], ctx, at)) {
                ok = false;
                continue;
            }
        }
        std::string error;
        const std::string& method = e["method"].get_ref<const std::string&>();
        if (!FindMethod(at, method, b, error)) {
            FieldScope s2(ctx, "method");
            ctx.Error(error);
            ok = false;
            continue;
        }
        if (e.contains("arg")) {
            FieldScope s2(ctx, "arg");
            b.hasConstant = ReadConstant(e["arg"], *b.method, b.constant, ctx);
            entryOk = b.hasConstant && entryOk;
        } else if (b.method->arg != ArgKind::None && b.method->arg != eventArg &&
                   !(b.method->arg == ArgKind::Float && eventArg == ArgKind::Int)) {
            // With no "arg", the event's value has to suit the method, by the same rules as Call:
            // equal kinds, a method without an argument, or an int going to a float. A string
            // method on an int event ends up here.
            ctx.Error("method '" + method + "' takes " + ArgKindName(b.method->arg) +
                      " and the event passes " + ArgKindName(eventArg) + ": give it an \"arg\"");
            entryOk = false;
        }
        if (entryOk) list.push_back(std::move(b));
        ok = ok && entryOk;
    }
    // An empty list counts as success and clears the earlier bindings.
    if (ok) out = std::move(list);
    return ok;
}

void CopyBindings(const std::vector<EventBinding>& src, std::vector<EventBinding>& dst,
                  const CopyContext& ctx) {
    // The type and method pointers are copied unchanged, so Remap has to give an object of the
    // same type as the one it replaces.
    dst = src;
    for (EventBinding& b : dst) {
        b.target = Ref<Object>(ctx.Remap(b.target.get()));
        // An object given as the constant argument is remapped too; otherwise the copy would go on
        // passing the source's object.
        if (auto* r = std::get_if<Ref<Object>>(&b.constant.value)) *r = Ref<Object>(ctx.Remap(r->get()));
    }
}

Json WriteBindings(const std::vector<EventBinding>& bindings) {
    Json out = Json::array();
    for (const EventBinding& b : bindings) {
        Json e = {{"method", b.method ? b.method->name : std::string()}};
        Object* t = b.target.get();
        // A target that no longer resolves is written as null.
        e["target"] = t ? Json("@" + t->name()) : Json();
        if (b.hasConstant) {
            // Object references are written as "@" and the name, or null when empty; a constant
            // holding no value adds no "arg", and the other kinds are stored as plain JSON values.
            std::visit(
                [&](const auto& v) {
                    using V = std::decay_t<decltype(v)>;
                    if constexpr (std::is_same_v<V, Ref<Object>>)
                        e["arg"] = v ? Json("@" + v->name()) : Json();
                    else if constexpr (!std::is_same_v<V, std::monostate>)
                        e["arg"] = v;
                },
                b.constant.value);
        }
        out.push_back(std::move(e));
    }
    return out;
}

}  // namespace detail

}  // namespace engine
