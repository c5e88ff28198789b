/*
 * Drives objects and components from creation through activation and the frame phases to
 * destruction. RefreshSubtree and RefreshComponent compare what a component should be with its
 * _awoken and _running flags and run the hooks that close the gap. Running components hold slots
 * in per-hook lists that the phases walk; leaving a list nulls the slot, and compaction closes the
 * holes later. Destroy only queues, and FlushDestroys carries the queue out. Hooks can call back
 * into this code, so flags are set before a hook runs and activation rechecks its objects
 * afterwards.
 */
#include "engine/scene/Scene.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/HookGuard.h"
#include "engine/time/Time.h"

namespace engine {

namespace {
// Not owned. The first scene constructed while this is null takes it; a scene that dies or turns
// dormant gives it up.
Scene* activeScene = nullptr;
Scene::CameraLookup& CameraLookupSlot() {
    static Scene::CameraLookup lookup;
    return lookup;
}
// Starts made by other Starts run in the same flush, up to this many rounds.
constexpr int kStartRounds = 64;
}  // namespace

#if CIRRUS_ASSERTS_ON
namespace {
// Scenes alive now, so a call on a destroyed one stops in debug builds.
std::unordered_set<const Scene*>& LiveScenes() {
    static std::unordered_set<const Scene*> scenes;
    return scenes;
}
}  // namespace
#endif

Scene::Scene(std::string name) : _name(std::move(name)) {
    if (!activeScene) activeScene = this;
#if CIRRUS_ASSERTS_ON
    LiveScenes().insert(this);
#endif
}

bool Scene::IsLive(const Scene* scene) {
#if CIRRUS_ASSERTS_ON
    // Only the address is compared, so a dangling pointer can be asked about without being read.
    return LiveScenes().count(scene) > 0;
#else
    return scene != nullptr;
#endif
}

Scene::~Scene() {
    // From here nothing new wakes, so handlers that make objects while the scene closes
    // cannot keep it alive.
    _closing = true;
    _routines.Clear();
    // Newest roots first, so a manager made early outlives what it made.
    while (!_roots.empty()) DestroyGameObjectNow(_roots.back()->gameObject());
    // Set only after the roots are gone, because DestroyGameObjectNow skips OnDisable and
    // OnDestroy once it is true.
    _tearingDown = true;
    // Drops anything the handlers above started after the first Clear.
    _routines.Clear();
    _objects.clear();
    if (activeScene == this) activeScene = nullptr;
#if CIRRUS_ASSERTS_ON
    LiveScenes().erase(this);
#endif
}

Scene* Scene::active() { return activeScene; }

void Scene::dormant(bool v) {
    // Turning dormancy off neither takes the active slot back nor refreshes objects; the caller
    // has to do both.
    _dormant = v;
    if (v && activeScene == this) activeScene = nullptr;
}
void Scene::active(Scene* scene) { activeScene = scene; }

void Scene::SetMainCameraLookup(CameraLookup lookup) { CameraLookupSlot() = std::move(lookup); }

Component* Scene::mainCamera() const {
    const auto& lookup = CameraLookupSlot();
    return lookup ? lookup(*this) : nullptr;
}

GameObject* Scene::CreateGameObject(std::string name, Transform* parent) {
    CIRRUS_ASSERT(IsLive(this), "an object made in a scene that was destroyed");
    // The constructor is private and open to Scene as a friend, so std::make_unique could not call
    // it.
    std::unique_ptr<GameObject> owned(new GameObject(this, std::move(name)));
    GameObject* go = owned.get();
    // The object's own position in _objects, which lets RemoveObject find it without a search.
    go->_sceneIndex = _objects.size();
    _objects.push_back(std::move(owned));
    Transform* t = go->_transform;
    if (parent && parent->scene() != this) {
        Log::Error("CreateGameObject: parent '" + parent->name() + "' is in another scene; made a root");
        parent = nullptr;
    }
    if (parent) {
        t->_parent = parent;
        parent->_children.push_back(t);
        parent->MarkContentChanged();
    } else {
        _roots.push_back(t);
    }
    // No refresh is needed here: the object has only its Transform, which RefreshComponent
    // ignores. Hooks begin with AddComponent.
    return go;
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    out.reserve(_roots.size());
    for (Transform* t : _roots) out.push_back(t->gameObject());
    return out;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
    GameObject* found = nullptr;
    Walk(
        [&](GameObject* go) {
            // The callback returns nothing and cannot stop the walk, so the test on found keeps
            // the first match.
            if (!found && go->CompareTag(tag)) found = go;
        },
        false);
    return found;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    Walk(
        [&](GameObject* go) {
            if (go->CompareTag(tag)) out.push_back(go);
        },
        false);
    return out;
}

GameObject* Scene::Find(std::string_view nameOrPath) const {
    std::size_t slash = nameOrPath.find('/');
    if (slash == std::string_view::npos) {
        GameObject* found = nullptr;
        Walk(
            [&](GameObject* go) {
                if (!found && go->name() == nameOrPath) found = go;
            },
            false);
        return found;
    }
    // "Level/Door/Handle" gives the root name "Level" and leaves "Door/Handle" for
    // Transform::Find.
    std::string_view rootName = nameOrPath.substr(0, slash);
    for (Transform* r : _roots) {
        if (r->name() != rootName || !r->gameObject()->activeSelf()) continue;
        Transform* t = r->Find(nameOrPath.substr(slash + 1));
        // Several roots may share a name, so a miss or an inactive hit moves on to the next one.
        if (t && t->gameObject()->activeInHierarchy()) return t->gameObject();
    }
    return nullptr;
}

// ---- activation ------------------------------------------------------------------------

void Scene::RefreshComponent(Component* c) {
    // Guards every path into Awake, OnEnable and OnDisable from here; a component being destroyed
    // is disabled by the destroy functions instead.
    if (_dormant || _tearingDown || _closing || !c || c->_destroying) return;
    GameObject* go = c->_gameObject;
    if (!go || go->_destroying || c == go->_transform) return;
    if (_deferDepth > 0) {
        // The object is queued, not the component, so the later pass refreshes its whole subtree.
        _pendingActivation.emplace_back(go);
        return;
    }
    if (!go->activeInHierarchy()) {
        // A component switched off by its own flag keeps its routines, so they still have to be
        // stopped when the object goes inactive.
        if (c->_running)
            DisableComponent(c, true);
        else if (_routines.count() > 0)
            _routines.StopAll(c);
        return;
    }
    if (!c->_awoken) {
        // Set before the hook, so a refresh triggered from inside Awake does not run Awake again.
        // Awake runs even when the component itself is disabled.
        c->_awoken = true;
        Ref<Component> alive(c);
        RunHook(c, "Awake", [c] { c->Awake(); });
        // Awake may have destroyed the component or deactivated its object, and then OnEnable must
        // not follow.
        if (!alive || c->_destroying || !go->activeInHierarchy()) return;
    }
    // Read after Awake, so Awake can still turn its own component off. When want already equals
    // _running, no hook runs, which makes repeated refreshes harmless.
    bool want = c->enabledSelf();
    if (want && !c->_running)
        EnableComponent(c);
    else if (!want && c->_running)
        DisableComponent(c, false);
}

void Scene::RefreshSubtree(GameObject* go) {
    if (_dormant || _tearingDown || _closing || !go || go->_destroying) return;
    if (_deferDepth > 0) {
        _pendingActivation.emplace_back(go);
        return;
    }
    Ref<GameObject> alive(go);
    // Indexed, with the size read each time, because a hook may add components and reallocate the
    // vector.
    for (std::size_t i = 0; i < go->_components.size(); ++i) {
        RefreshComponent(go->_components[i].get());
        if (!alive || go->_destroying) return;
    }
    // A copy, since hooks may change the child list during the loop. Inactive children are visited
    // too: their components may be the ones that need disabling.
    std::vector<Ref<GameObject>> kids;
    kids.reserve(go->_transform->_children.size());
    for (Transform* c : go->_transform->_children) kids.emplace_back(c->gameObject());
    // Children that an earlier hook destroyed or moved to another parent are skipped.
    for (auto& k : kids)
        if (k && k->_transform->_parent == go->_transform) RefreshSubtree(k.get());
}

namespace {
// Fewer holes than this are left for the next phase's compaction.
constexpr std::size_t kMinHolesToCompact = 64;
// The hook each run list is for (the first holds every running component).
constexpr std::uint8_t kHookOfList[] = {Component::kAllHooks, Component::kFixedUpdate, Component::kUpdate,
                                        Component::kLateUpdate};
}  // namespace

void Scene::EnableComponent(Component* c) {
    // Flag, slots and start queue are all in place before OnEnable, so a hook that disables its
    // own component finds state it can undo.
    c->_running = true;
    for (int list = 0; list < kRunListCount; ++list) {
        // A component whose only hook is kUpdate gets a slot in kAllRunning and kUpdateList and
        // none in the other two.
        if (list != kAllRunning && !(c->_frameHooks & kHookOfList[list])) continue;
        c->_runIndex[list] = static_cast<int>(_running[list].slots.size());
        _running[list].slots.push_back(c);
    }
    // A component disabled and enabled again before Start is queued twice; RunPendingStarts skips
    // the second entry.
    if (!c->_started) _startQueue.emplace_back(c);
    RunHook(c, "OnEnable", [c] { c->OnEnable(); });
}

void Scene::DisableComponent(Component* c, bool stopRoutines) {
    c->_running = false;
    for (int list = 0; list < kRunListCount; ++list) LeaveRunList(c, static_cast<RunList>(list));
    // True when the object goes inactive or something is destroyed, false when just the
    // component's own flag was cleared.
    if (stopRoutines && _routines.count() > 0) _routines.StopAll(c);
    RunHook(c, "OnDisable", [c] { c->OnDisable(); });
}

void Scene::LeaveRunList(Component* c, RunList list) {
    int& at = c->_runIndex[list];
    // Negative means no slot in this list, so leaving twice does nothing.
    if (at < 0) return;
    RunSlots& run = _running[list];
    // Nulled rather than erased, so the indexes of other components and of a walk in progress stay
    // right.
    run.slots[static_cast<std::size_t>(at)] = nullptr;
    // With 64 holes in 100 slots the list is compacted at once, as 128 > 100; with 64 in 200 it
    // waits for more holes or the next walk.
    ++run.holes;
    at = -1;
    // The broadcast list is walked only on pause and quit: without this, every level played
    // would leave its components' holes in it for good.
    if (run.walking == 0 && run.holes >= kMinHolesToCompact && run.holes * 2 > run.slots.size())
        CompactRunList(list);
}

bool Scene::updateAsleep(const Component* c) const {
    // Sleep has no flag of its own: it is a running component with an Update hook but no slot in
    // the update list.
    return c && c->_running && (c->_frameHooks & Component::kUpdate) && c->_runIndex[kUpdateList] < 0;
}

void Scene::SleepUpdate(Component* c) {
    if (!c || c->scene() != this || !c->_running) return;
    // Lasts until WakeUpdate, or until the component is disabled and enabled again, which gives it
    // new slots.
    LeaveRunList(c, kUpdateList);
}

void Scene::WakeUpdate(Component* c) {
    if (_tearingDown || _closing || !updateAsleep(c) || c->_destroying || c->scene() != this) return;
    // The new slot is at the end, so the old place in the order is lost, and a component woken
    // during the update walk waits for the next one.
    c->_runIndex[kUpdateList] = static_cast<int>(_running[kUpdateList].slots.size());
    _running[kUpdateList].slots.push_back(c);
}

Scene::DeferActivation::DeferActivation(Scene& scene) : _scene(scene) { ++_scene._deferDepth; }

Scene::DeferActivation::~DeferActivation() {
    // Guards may nest; only the outermost one runs what was queued.
    if (--_scene._deferDepth > 0) return;
    // Moved out first, because the hooks run below may open another guard and queue objects again.
    auto pending = std::move(_scene._pendingActivation);
    _scene._pendingActivation.clear();
    for (auto& go : pending)
        if (go) _scene.RefreshSubtree(go.get());
}

// ---- phases ----------------------------------------------------------------------------

void Scene::CompactRunList(RunList list) {
    RunSlots& run = _running[list];
    if (run.holes == 0) return;
    // Survivors keep their order: A, null, B becomes A at 0 and B at 1. Writing in place works
    // because out never passes the slot being read.
    std::size_t out = 0;
    for (Component* c : run.slots) {
        if (!c) continue;
        c->_runIndex[list] = static_cast<int>(out);
        run.slots[out++] = c;
    }
    run.slots.resize(out);
    run.holes = 0;
}

std::size_t Scene::runListSlots() const {
    std::size_t n = 0;
    for (const RunSlots& run : _running) n += run.slots.size();
    return n;
}

template <class F>
void Scene::ForEachRunning(RunList list, bool startedOnly, F f) {
    CompactRunList(list);
    // Components enabled during the phase are appended and wait for the next phase.
    RunSlots& run = _running[list];
    const std::size_t n = run.slots.size();
    // While this is above zero, LeaveRunList leaves holes alone, so indexes do not shift under the
    // loop.
    ++run.walking;
    for (std::size_t i = 0; i < n; ++i) {
        // Read from the vector each time: f may append and reallocate it, or null a slot not yet
        // reached.
        Component* c = run.slots[i];
        if (c && (c->_started || !startedOnly)) f(c);
    }
    --run.walking;
    CompactRunList(list);
}

void Scene::RunPendingStarts() {
    // If A's Start enables B, B starts in the second round of the same call. After 64 rounds the
    // rest stay queued, so an endless chain cannot hang the frame.
    for (int round = 0; round < kStartRounds && !_startQueue.empty(); ++round) {
        auto queue = std::move(_startQueue);
        _startQueue.clear();
        for (auto& ref : queue) {
            Component* c = ref.get();
            // One disabled before its Start is dropped here; EnableComponent queues it again.
            if (!c || !c->_running || c->_started) continue;
            // Set before the hook, so a Start that throws is logged by RunHook and not repeated.
            c->_started = true;
            RunHook(c, "Start", [c] { c->Start(); });
        }
    }
}

void Scene::FixedUpdate() {
    RunPendingStarts();
    ForEachRunning(kFixedUpdateList, true,
                   [](Component* c) { RunHook(c, "FixedUpdate", [c] { c->FixedUpdate(); }); });
}

void Scene::Update() {
    RunPendingStarts();
    ForEachRunning(kUpdateList, true, [](Component* c) { RunHook(c, "Update", [c] { c->Update(); }); });
}

void Scene::LateUpdate() {
    // Starts are not flushed here, so a component first enabled during Update gets no LateUpdate
    // until its Start has run.
    ForEachRunning(kLateUpdateList, true,
                   [](Component* c) { RunHook(c, "LateUpdate", [c] { c->LateUpdate(); }); });
}

void Scene::BroadcastApplicationPause(bool paused) {
    // Passing false reaches running components whose Start is still pending.
    ForEachRunning(kAllRunning, false, [paused](Component* c) {
        RunHook(c, "OnApplicationPause", [c, paused] { c->OnApplicationPause(paused); });
    });
}

void Scene::BroadcastApplicationQuit() {
    ForEachRunning(kAllRunning, false,
                   [](Component* c) { RunHook(c, "OnApplicationQuit", [c] { c->OnApplicationQuit(); }); });
}

// ---- destruction -----------------------------------------------------------------------

void Scene::Destroy(Object* obj, float delaySeconds) {
    CIRRUS_ASSERT(IsLive(this), "Destroy called on a scene that was destroyed");
    if (!obj) return;
    // The due time is absolute: at time 12 a delay of 2.5 gives 14.5, and a negative delay counts
    // as 0. The Ref reads empty if the target dies earlier.
    _pendingDestroys.push_back({Ref<Object>(obj), Time::timeAsDouble() + std::max(0.0f, delaySeconds)});
}

void Scene::FlushDestroys() {
    if (_pendingDestroys.empty()) return;
    double now = Time::timeAsDouble();
    // Moved out so that Destroy calls made by handlers fill a separate list and cannot disturb
    // this loop.
    auto list = std::move(_pendingDestroys);
    _pendingDestroys.clear();
    std::vector<PendingDestroy> later;
    for (auto& p : list) {
        if (!p.target) continue;
        // The small tolerance lets a target due right now pass despite rounding.
        if (p.atTime > now + 1e-9) {
            later.push_back(p);
            continue;
        }
        DestroyImmediate(p.target.get());
    }
    // Destroys requested by OnDestroy handlers wait for the next frame's end.
    later.insert(later.end(), _pendingDestroys.begin(), _pendingDestroys.end());
    _pendingDestroys = std::move(later);
}

void Scene::DestroyImmediate(Object* obj) {
    CIRRUS_ASSERT(IsLive(this), "DestroyImmediate called on a scene that was destroyed");
    if (!obj) return;
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        if (go->_scene != this) {
            // Each scene keeps its own object list and roots, so the call goes to the owner. An
            // object of neither kind is ignored.
            if (go->_scene) go->_scene->DestroyImmediate(go);
            return;
        }
        DestroyGameObjectNow(go);
    } else if (auto* c = dynamic_cast<Component*>(obj)) {
        Scene* s = c->scene();
        if (s && s != this) {
            s->DestroyImmediate(c);
            return;
        }
        DestroyComponentNow(c);
    }
}

void Scene::DestroyGameObjectNow(GameObject* root) {
    if (!root || root->_destroying) return;
    std::vector<GameObject*> all;
    struct Collect {
        static void Run(GameObject* g, std::vector<GameObject*>& out) {
            if (g->_destroying) return;
            // The whole subtree is marked before any hook runs, so nested destroys, AddComponent
            // and refreshes on it are refused and the component lists hold still below.
            g->_destroying = true;
            out.push_back(g);
            for (Transform* c : g->_transform->_children) Run(c->gameObject(), out);
        }
    };
    Collect::Run(root, all);

    if (!_tearingDown && !_dormant) {
        // Everything is disabled before the first OnDestroy, so those handlers find the whole
        // subtree still in memory but no longer running.
        for (GameObject* g : all)
            for (auto& c : g->_components)
                if (c->_running) DisableComponent(c.get(), true);
        for (GameObject* g : all)
            for (std::size_t i = 0; i < g->_components.size(); ++i) {
                Component* c = g->_components[i].get();
                c->_destroying = true;
                if (_routines.count() > 0) _routines.StopAll(c);
                // A component that never woke, as on an object that was never active, gets no
                // OnDestroy.
                if (c->_awoken) RunHook(c, "OnDestroy", [c] { c->OnDestroy(); });
            }
    }
    // Detach the subtree from its parent (or the roots).
    auto& siblings = root->_transform->SiblingList();
    // Done after the hooks, so handlers can still reach the parent.
    siblings.erase(std::remove(siblings.begin(), siblings.end(), root->_transform), siblings.end());
    root->_transform->_parent = nullptr;
    // The list holds parents before children. Backwards, a root A with children B and C goes C, B,
    // A, so no parent is freed before its children.
    for (auto it = all.rbegin(); it != all.rend(); ++it) RemoveObject(*it);
}

void Scene::RemoveObject(GameObject* go) {
    std::size_t i = go->_sceneIndex;
    if (i >= _objects.size() || _objects[i].get() != go) return;
    // Held here so the destructor runs only after _objects and the indexes agree again.
    std::unique_ptr<GameObject> dead = std::move(_objects[i]);
    if (i + 1 != _objects.size()) {
        // The last object fills the gap: removing B from A, B, C, D leaves A, D, C, with D's index
        // now 1. The order of _objects therefore means nothing.
        _objects[i] = std::move(_objects.back());
        _objects[i]->_sceneIndex = i;
    }
    _objects.pop_back();
    dead.reset();
}

void Scene::DestroyComponentNow(Component* c) {
    if (!c || c->_destroying) return;
    GameObject* go = c->_gameObject;
    if (!go || go->_destroying) return;
    if (c == go->_transform) {
        Log::Error(
            "Can't destroy Transform component of '" + go->name() +
            "'. If you want to destroy the game object, please call 'Destroy' on the game object instead.");
        return;
    }
    // Blocks a second destroy and any refresh from the hooks below.
    c->_destroying = true;
    if (c->_running) DisableComponent(c, true);
    if (_routines.count() > 0) _routines.StopAll(c);
    if (c->_awoken && !_dormant) RunHook(c, "OnDestroy", [c] { c->OnDestroy(); });
    auto& v = go->_components;
    // Searched for after the hooks, since they may have added or removed components and moved the
    // positions.
    auto it = std::find_if(v.begin(), v.end(), [c](const auto& p) { return p.get() == c; });
    if (it != v.end()) v.erase(it);
    // Must follow the erase: a GetComponent call in OnDestroy can still find c and remember it.
    go->ForgetLookups();
}

// ---- free helpers ----------------------------------------------------------------------

namespace {
Scene* SceneOf(Object* obj) {
    // dynamic_cast on null yields null, so the free functions below accept a null object and do
    // nothing.
    if (auto* go = dynamic_cast<GameObject*>(obj)) return go->scene();
    if (auto* c = dynamic_cast<Component*>(obj)) return c->scene();
    return nullptr;
}
}  // namespace

void Destroy(Object* obj, float delaySeconds) {
    if (Scene* s = SceneOf(obj)) s->Destroy(obj, delaySeconds);
}

void DestroyImmediate(Object* obj) {
    if (Scene* s = SceneOf(obj)) s->DestroyImmediate(obj);
}

GameObject* Instantiate(const GameObject* original, Transform* parent) {
    if (!original) return nullptr;
    // The parent's scene wins, then the active scene, then the original's own, so a copy without a
    // parent may land in a different scene from its original.
    Scene* s = parent ? parent->scene() : Scene::active();
    if (!s) s = original->scene();
    return s ? s->Instantiate(original, parent) : nullptr;
}

}  // namespace engine
