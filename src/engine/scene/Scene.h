#pragma once
// Scene: owns every GameObject in it (and through them their components), keeps the
// update lists and routines, and runs the lifecycle. The frame loop (engine::Runtime)
// drives it; tests may drive a Scene through Runtime or the test context.
//
// Changing the world while it is iterated is safe: objects added during a phase join the
// lists for the next phase, Destroy takes effect at the end of the frame, and
// DestroyImmediate empties every Ref to the object at once.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Routine.h"

namespace engine {

class Scene {
public:
    explicit Scene(std::string name = "Scene");
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return _name; }

    // Whether scene is alive: tracked in builds with asserts on (any non-null scene otherwise).
    static bool IsLive(const Scene* scene);

    // The scene the running game plays in (set by Runtime; else the first scene made).
    static Scene* active();
    static void active(Scene* scene);

    // New active object under parent (nullptr: a root), at the origin of its parent.
    GameObject* CreateGameObject(std::string name = "GameObject", Transform* parent = nullptr);

    // Root objects in order.
    std::vector<GameObject*> GetRootGameObjects() const;
    const std::vector<Transform*>& roots() const { return _roots; }
    std::size_t objectCount() const { return _objects.size(); }

    // Components of type T in hierarchy order (roots in order, depth first).
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    // First active object with this tag / all of them.
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    // Active object by name, or by path "Root/Child".
    GameObject* Find(std::string_view nameOrPath) const;

    // Deep copy of original's hierarchy (every registered field of every component) under
    // parent. References that aimed inside the original now aim at the copies; others stay.
    // The copy's root keeps original's local position/rotation/scale, and is woken (Awake,
    // OnEnable) after the whole copy exists. The original may live in another scene.
    GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
    GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation,
                            Transform* parent = nullptr);

    // Destroys obj (GameObject with its subtree, or one component) at the end of this frame,
    // or after delaySeconds of scaled time.
    void Destroy(Object* obj, float delaySeconds = 0.0f);
    // Destroys at once: OnDisable, OnDestroy, then every Ref to it is empty.
    void DestroyImmediate(Object* obj);

    // Defers Awake/OnEnable of objects built while it lives, then wakes them in hierarchy
    // order; used by prefab loads and Instantiate so fields are set before Awake runs.
    class [[nodiscard]] DeferActivation {
    public:
        explicit DeferActivation(Scene& scene);
        ~DeferActivation();
        DeferActivation(const DeferActivation&) = delete;
        DeferActivation& operator=(const DeferActivation&) = delete;

    private:
        Scene& _scene;
    };

    // A dormant scene never runs lifecycle hooks: it holds templates (loaded prefabs).
    bool dormant() const { return _dormant; }
    void dormant(bool v);

    // Main camera lookup, installed by the render layer; nullptr when none is set or found.
    using CameraLookup = std::function<Component*(const Scene&)>;
    static void SetMainCameraLookup(CameraLookup lookup);
    Component* mainCamera() const;

    RoutineScheduler& routines() { return _routines; }

    // Lifecycle phases, called by the frame loop in this order each frame.
    void RunPendingStarts();
    void FixedUpdate();
    void Update();
    void LateUpdate();
    void FlushDestroys();
    void BroadcastApplicationPause(bool paused);
    void BroadcastApplicationQuit();
    // Slots the run lists hold, holes of disabled components included: what a long session
    // must keep bounded.
    std::size_t runListSlots() const;

    // Takes a running component off the Update list until WakeUpdate, or until it is
    // disabled and enabled again: one with nothing to do for a while (an animation out of
    // sight) costs the frames nothing. Woken, it rejoins at the list's end from the next
    // phase. Either call on a component not running (or not updating) does nothing.
    void SleepUpdate(Component* c);
    void WakeUpdate(Component* c);
    bool updateAsleep(const Component* c) const;

    // Brings a component / a subtree in line with its activation (used by GameObject,
    // Behaviour and Transform when they change).
    void RefreshComponent(Component* c);
    void RefreshSubtree(GameObject* go);

private:
    friend class GameObject;
    friend class Transform;
    void EnableComponent(Component* c);
    void DisableComponent(Component* c, bool stopRoutines);
    void RemoveObject(GameObject* go);
    void DestroyGameObjectNow(GameObject* go);
    void DestroyComponentNow(Component* c);
    // Run lists: every running component (broadcasts), and one per frame hook holding only
    // the components whose type overrides it, so a phase walks what has work in it.
    enum RunList { kAllRunning, kFixedUpdateList, kUpdateList, kLateUpdateList, kRunListCount };
    void CompactRunList(RunList list);
    // Takes c's slot in the list out (a hole until the list is compacted).
    void LeaveRunList(Component* c, RunList list);
    template <class F>
    void ForEachRunning(RunList list, bool startedOnly, F f);
    template <class F>
    void Walk(F f, bool includeInactive) const;
    // The same until f returns true; true when it did.
    template <class F>
    bool WalkUntil(F f, bool includeInactive) const;

    std::string _name;
    std::vector<std::unique_ptr<GameObject>> _objects;
    std::vector<Transform*> _roots;
    struct RunSlots {
        std::vector<Component*> slots;  // null out on disable, compacted between phases
        std::size_t holes = 0;
        int walking = 0;  // phases walking the list now: it is compacted only when none is
    };
    RunSlots _running[kRunListCount];
    std::vector<Ref<Component>> _startQueue;
    struct PendingDestroy {
        Ref<Object> target;
        double atTime;
    };
    std::vector<PendingDestroy> _pendingDestroys;
    std::vector<Ref<GameObject>> _pendingActivation;
    int _deferDepth = 0;
    bool _dormant = false;
    bool _tearingDown = false;
    bool _closing = false;
    RoutineScheduler _routines;
};

template <class F>
void Scene::Walk(F f, bool includeInactive) const {
    struct Rec {
        static void Run(Transform* t, F& f, bool inactive) {
            GameObject* go = t->gameObject();
            if (go->_destroying || (!inactive && !go->activeSelf())) return;
            f(go);
            for (Transform* c : t->children()) Run(c, f, inactive);
        }
    };
    for (Transform* r : _roots) Rec::Run(r, f, includeInactive);
}

template <class T>
std::vector<T*> Scene::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    Walk(
        [&](GameObject* go) {
            for (const auto& c : go->components())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        },
        includeInactive);
    return out;
}

template <class F>
bool Scene::WalkUntil(F f, bool includeInactive) const {
    struct Rec {
        static bool Run(Transform* t, F& f, bool inactive) {
            GameObject* go = t->gameObject();
            if (go->_destroying || (!inactive && !go->activeSelf())) return false;
            if (f(go)) return true;
            for (Transform* c : t->children())
                if (Run(c, f, inactive)) return true;
            return false;
        }
    };
    for (Transform* r : _roots)
        if (Rec::Run(r, f, includeInactive)) return true;
    return false;
}

template <class T>
T* Scene::FindObjectOfType(bool includeInactive) const {
    // The first in hierarchy order: the walk stops there (managers sit near the top).
    T* found = nullptr;
    WalkUntil(
        [&](GameObject* go) {
            for (const auto& c : go->components())
                if ((found = dynamic_cast<T*>(c.get()))) return true;
            return false;
        },
        includeInactive);
    return found;
}

// Convenience forms that find the scene from the object itself.
void Destroy(Object* obj, float delaySeconds = 0.0f);
void DestroyImmediate(Object* obj);
// Copy under parent into parent's scene (or original's scene when parent is null).
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
// Copies the object holding component and returns the matching component of the copy.
template <class T>
T* Instantiate(const T* component, Transform* parent = nullptr);

}  // namespace engine

namespace engine {

template <class T>
T* Instantiate(const T* component, Transform* parent) {
    if (!component) return nullptr;
    const GameObject* src = component->gameObject();
    GameObject* copy = Instantiate(src, parent);
    if (!copy) return nullptr;
    // The k-th component of its exact type on the original is the k-th one on the copy.
    const std::type_info& type = typeid(*component);
    int k = 0;
    for (const auto& c : src->components()) {
        const Component& each = *c;
        if (&each == component) break;
        if (typeid(each) == type) ++k;
    }
    for (const auto& c : copy->components()) {
        const Component& each = *c;
        if (typeid(each) == type && k-- == 0) return dynamic_cast<T*>(c.get());
    }
    return nullptr;
}

}  // namespace engine
