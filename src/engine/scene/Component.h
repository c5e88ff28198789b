#pragma once
#include <cstdint>
#include <optional>
#include <type_traits>
// Component: a piece of behaviour or data attached to one GameObject. The scene calls the
// lifecycle hooks below; every hook defaults to doing nothing. Components are created by
// GameObject::AddComponent (or by a prefab load / Instantiate) and owned by their object;
// destroy them through Destroy/DestroyImmediate, never with delete.
//
// Order of calls (see docs/engine.md):
//   Awake        once, the first time the object is active in the hierarchy
//   OnEnable     each time it becomes active and enabled
//   Start        once, before its first FixedUpdate/Update, if it is still enabled then
//   FixedUpdate  each fixed step; then the physics step and its contact/trigger callbacks
//   Update, LateUpdate  each frame
//   OnDisable    when it stops being active and enabled (also before destruction)
//   OnDestroy    once, when destroyed, if Awake ran
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;
class Scene;
class Collision;  // engine/physics
class Collider;   // engine/physics

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject* gameObject() const { return _gameObject; }
    // Its object's transform (null before it is attached): kept here, read on every path.
    Transform* transform() const { return _transform; }
    Scene* scene() const;
    // A component's name is its object's name.
    const std::string& name() const override;
    void name(std::string v) override;
    const std::string& tag() const;
    bool CompareTag(std::string_view t) const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    // Enabled flag of this component itself; plain components are always enabled,
    // Behaviour adds a settable flag.
    virtual bool enabledSelf() const { return true; }
    // Object active in the hierarchy and this component enabled (OnEnable has run).
    bool isActiveAndEnabled() const { return _running; }
    bool awoken() const { return _awoken; }
    bool started() const { return _started; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void OnCollisionEnter(const Collision& collision) {}
    virtual void OnCollisionStay(const Collision& collision) {}
    virtual void OnCollisionExit(const Collision& collision) {}
    virtual void OnTriggerEnter(Collider* other) {}
    virtual void OnTriggerStay(Collider* other) {}
    virtual void OnTriggerExit(Collider* other) {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationQuit() {}
    // Serialised fields were written from outside the component's own setters (an
    // animation clip keying them): recompute what depends on them.
    virtual void OnValidate() {}
    // This object was moved to another parent, or its place among its siblings changed.
    virtual void OnTransformParentChanged() {}
    // A child was added to, removed from or reordered under this object.
    virtual void OnTransformChildrenChanged() {}
    // Components that draw (renderers) say whether a camera drew them in the last frame
    // drawn; the others have no say.
    virtual std::optional<bool> seenLastFrame() const { return std::nullopt; }
    // Those same components wake `sleeper`'s Update (Scene::WakeUpdate) the next time a camera
    // draws them, or when they go; the others never draw and refuse (false).
    virtual bool WakeWhenSeen(Component* sleeper) { return false; }

    // The per-frame and contact hooks a component type overrides, so a frame skips the
    // components (most of an interface, static props) that have nothing to do in a phase, and
    // a contact reaches only the components that listen for contacts or triggers.
    enum Hook : std::uint8_t {
        kFixedUpdate = 1,
        kUpdate = 2,
        kLateUpdate = 4,
        kCollisionHooks = 8,  // any of OnCollisionEnter/Stay/Exit
        kTriggerHooks = 16,   // any of OnTriggerEnter/Stay/Exit
        kAllHooks = 31
    };
    template <class T>
    static constexpr std::uint8_t HooksOf() {
        using Plain = void (Component::*)();
        using OnCollision = void (Component::*)(const Collision&);
        using OnTrigger = void (Component::*)(Collider*);
        const bool collisions = !std::is_same_v<decltype(&T::OnCollisionEnter), OnCollision> ||
                                !std::is_same_v<decltype(&T::OnCollisionStay), OnCollision> ||
                                !std::is_same_v<decltype(&T::OnCollisionExit), OnCollision>;
        const bool triggers = !std::is_same_v<decltype(&T::OnTriggerEnter), OnTrigger> ||
                              !std::is_same_v<decltype(&T::OnTriggerStay), OnTrigger> ||
                              !std::is_same_v<decltype(&T::OnTriggerExit), OnTrigger>;
        return (std::is_same_v<decltype(&T::FixedUpdate), Plain> ? 0 : kFixedUpdate) |
               (std::is_same_v<decltype(&T::Update), Plain> ? 0 : kUpdate) |
               (std::is_same_v<decltype(&T::LateUpdate), Plain> ? 0 : kLateUpdate) |
               (collisions ? kCollisionHooks : 0) | (triggers ? kTriggerHooks : 0);
    }
    bool overrides(Hook hook) const { return (_frameHooks & hook) != 0; }

private:
    friend class GameObject;
    friend class Scene;
    GameObject* _gameObject = nullptr;
    Transform* _transform = nullptr;       // _gameObject's, which never changes
    std::uint8_t _frameHooks = kAllHooks;  // set from the type by AddComponent<T>
    bool _awoken = false;
    bool _running = false;  // OnEnable ran and OnDisable has not
    bool _started = false;
    bool _destroying = false;
    // Slots in the scene's run lists while running: every running component, then one list
    // per frame hook the type overrides (-1: not in that list).
    int _runIndex[4] = {-1, -1, -1, -1};
};

}  // namespace engine
