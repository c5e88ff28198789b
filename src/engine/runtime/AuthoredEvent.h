#pragma once
// AuthoredEvent<Args...>: an event whose listeners come from asset data. Each binding is a
// target object + a registered method (+ an optional constant argument), resolved once at
// load to the method's invoker; raising never looks anything up by name.
//
// In a prefab:  "ballTriggerEnter": [ { "target": "@gate:AutoAnimation", "method": "isActive", "arg": true },
//                                     { "target": "@door", "method": "SetActive", "arg": false } ]
// "@id" alone binds to the object itself (GameObject methods, e.g. SetActive) or else to the
// first of its components that has the method. Without "arg", a one-argument method gets the
// event's own argument (an AuthoredEvent<float> passes its float on). Code may also listen
// with AddListener; those listeners are not copied by Instantiate.
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/reflect/ArgValue.h"
#include "engine/reflect/FieldOps.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/runtime/Event.h"

namespace engine {

struct EventBinding {
    Ref<Object> target;
    const TypeInfo* type = nullptr;  // registered type of target
    const MethodInfo* method = nullptr;
    bool hasConstant = false;
    ArgValue constant;

    // Calls the method; nothing when the target is gone.
    void Call(const ArgValue* dynamic) const;
};

namespace detail {
template <class A>
constexpr ArgKind ArgKindOf() {
    using P = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<P, bool>)
        return ArgKind::Bool;
    else if constexpr (std::is_same_v<P, int> || std::is_enum_v<P>)
        return ArgKind::Int;
    else if constexpr (std::is_same_v<P, float>)
        return ArgKind::Float;
    else if constexpr (std::is_same_v<P, std::string>)
        return ArgKind::String;
    else if constexpr (std::is_pointer_v<P> &&
                       std::is_base_of_v<Object, std::remove_cv_t<std::remove_pointer_t<P>>>)
        return ArgKind::Object;
    else
        return ArgKind::None;
}

template <class... Args>
constexpr ArgKind EventArgKind() {
    if constexpr (sizeof...(Args) == 1)
        return ArgKindOf<Args...>();
    else
        return ArgKind::None;
}

template <class A>
ArgValue ToArg(A&& a) {
    using P = std::remove_cvref_t<A>;
    ArgValue v;
    if constexpr (std::is_pointer_v<P>)
        v.value = Ref<Object>(const_cast<Object*>(static_cast<const Object*>(a)));
    else if constexpr (std::is_enum_v<P>)
        v.value = static_cast<int>(a);
    else
        v.value = P(a);
    return v;
}

// Reads a binding list; eventArg is the kind the event passes on (None for none).
bool ReadBindings(const Json& j, std::vector<EventBinding>& out, ArgKind eventArg, LoadContext& ctx);
void CopyBindings(const std::vector<EventBinding>& src, std::vector<EventBinding>& dst,
                  const CopyContext& ctx);
Json WriteBindings(const std::vector<EventBinding>& b);
}  // namespace detail

template <class... Args>
class AuthoredEvent {
public:
    static_assert(sizeof...(Args) <= 1, "authored events pass at most one argument");

    // Calls every binding, then the code listeners. A call may destroy this event's owner:
    // the bindings run from a copy, and the listeners are skipped once the event is gone.
    void Invoke(Args... args) const {
        if (bindings.empty() && _listeners.count() == 0) return;
        std::shared_ptr<const bool> alive = _life.Watch();
        const std::vector<EventBinding> calls = bindings;
        if constexpr (detail::EventArgKind<Args...>() != ArgKind::None) {
            ArgValue dyn = (detail::ToArg(args), ...);
            for (const EventBinding& b : calls) b.Call(&dyn);
        } else {
            for (const EventBinding& b : calls) b.Call(nullptr);
        }
        if (*alive) _listeners.Raise(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

    typename Event<Args...>::Id AddListener(std::function<void(Args...)> f) {
        return _listeners.Add(std::move(f));
    }
    void RemoveListener(typename Event<Args...>::Id id) { _listeners.Remove(id); }
    void RemoveAllListeners() { _listeners.Clear(); }
    // Nothing bound and nobody listening: an Invoke would do nothing.
    bool empty() const { return bindings.empty() && _listeners.count() == 0; }

    // Adds a binding from code (tests, tools): target + registered method name.
    bool Bind(Object* target, const std::string& method, ArgValue constant = {});

    std::vector<EventBinding> bindings;

private:
    mutable Event<Args...> _listeners;
    LifeToken _life;
};

bool BindEventMethod(EventBinding& b, Object* target, const std::string& method, ArgValue constant,
                     std::string& error);

template <class... Args>
bool AuthoredEvent<Args...>::Bind(Object* target, const std::string& method, ArgValue constant) {
    EventBinding b;
    std::string error;
    if (!BindEventMethod(b, target, method, std::move(constant), error)) return false;
    bindings.push_back(std::move(b));
    return true;
}

template <class... Args>
struct HasOwnFieldKind<AuthoredEvent<Args...>> : std::true_type {};

template <class... Args>
struct FieldTraits<AuthoredEvent<Args...>> {
    static constexpr ArgKind EventArg() { return detail::EventArgKind<Args...>(); }
    static std::string Name() { return "event bindings"; }
    static bool Read(const Json& j, AuthoredEvent<Args...>& v, LoadContext& ctx) {
        return detail::ReadBindings(j, v.bindings, EventArg(), ctx);
    }
    static void Copy(const AuthoredEvent<Args...>& s, AuthoredEvent<Args...>& d, const CopyContext& ctx) {
        detail::CopyBindings(s.bindings, d.bindings, ctx);
    }
    static Json Write(const AuthoredEvent<Args...>& v) { return detail::WriteBindings(v.bindings); }
};

}  // namespace engine
