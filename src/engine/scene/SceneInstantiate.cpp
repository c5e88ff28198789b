// Scene::Instantiate: deep copy of a hierarchy through the reflection registry.
#include <optional>
#include <typeinfo>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {

// What the two passes share. ctx.map leads from each source object, transform and component to its
// copy, and components lists the pairs whose fields are still to be copied.
struct CopyPlan {
    CopyContext ctx;
    std::vector<std::pair<const Component*, Component*>> components;
};

// Copies one object without its children: name, tag, layer, local pose and empty components. Their
// registered fields wait for InstantiateImpl, when every possible target of a reference exists.
GameObject* CloneObject(Scene& scene, const GameObject* src, Transform* parent, CopyPlan& plan) {
    GameObject* go = scene.CreateGameObject(src->name(), parent);
    plan.ctx.map[src] = go;
    plan.ctx.map[src->transform()] = go->transform();
    go->tag(src->tag());
    go->layer(src->layer());
    if (!src->activeSelf()) go->SetActive(false);
    Transform* t = go->transform();
    const Transform* st = src->transform();
    t->localPosition(st->localPosition());
    t->localRotation(st->localRotation());
    t->localScale(st->localScale());
    const auto& comps = src->components();
    // Starts at 1 because index 0 is the Transform, which CreateGameObject has already made and
    // whose pose is set above.
    for (std::size_t i = 1; i < comps.size(); ++i) {
        const Component* c = comps[i].get();
        const TypeInfo* type = TypeRegistry::Of(c);
        if (!type || !type->addTo) {
            Log::Error(std::string("Instantiate: component ") + typeid(*c).name() + " on '" + src->name() +
                       "' is not registered for copying; the copy leaves it out");
            // A component skipped here gets no entry in ctx.map and no field copy.
            continue;
        }
        Component* copy = type->addTo(*go);
        if (!copy) continue;
        plan.ctx.map[c] = copy;
        plan.components.emplace_back(c, copy);
        // Set while activation is still deferred, so a behaviour disabled on the source is already
        // disabled when the copy is woken.
        if (auto* b = dynamic_cast<const Behaviour*>(c); b && !b->enabled())
            static_cast<Behaviour*>(copy)->enabled(false);
    }
    return go;
}

// The original's hierarchy is listed before anything is made, so a copy placed inside the
// original itself (or children a constructor adds) is never copied again.
GameObject* CloneTree(Scene& scene, const GameObject* src, Transform* parent, CopyPlan& plan) {
    struct Node {
        const GameObject* src;
        int parent;  // index into nodes, -1 for the root
    };
    // Depth first, so the copy is made (and later woken) in hierarchy order.
    std::vector<Node> nodes;
    // A parent is pushed before its children. A root with children A and B, where A holds A1,
    // gives root (-1), A (0), A1 (1), B (0).
    struct Collect {
        static void Run(const GameObject* g, int parentIndex, std::vector<Node>& out) {
            int self = static_cast<int>(out.size());
            out.push_back({g, parentIndex});
            for (Transform* c : g->transform()->children()) Run(c->gameObject(), self, out);
        }
    };
    Collect::Run(src, -1, nodes);
    std::vector<GameObject*> made(nodes.size(), nullptr);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        // A parent's index is lower than its child's, so made[parent] is already filled here.
        Transform* under =
            nodes[i].parent < 0 ? parent : made[static_cast<std::size_t>(nodes[i].parent)]->transform();
        made[i] = CloneObject(scene, nodes[i].src, under, plan);
    }
    return made.front();
}

// Both checks come before anything is created, so a refused call leaves the scene untouched. The
// pose, when given, is in world space and replaces the copied position and rotation but not the
// scale.
GameObject* InstantiateImpl(Scene& scene, const GameObject* original, Transform* parent,
                            std::optional<std::pair<Vector3, Quaternion>> pose) {
    if (!original) {
        Log::Error("Instantiate: the object to copy is null");
        return nullptr;
    }
    if (parent && parent->scene() != &scene) {
        Log::Error("Instantiate: parent '" + parent->name() + "' is in another scene");
        return nullptr;
    }
    // Must outlive the field copy and the pose below: its destructor wakes the copy, and Awake
    // should find both in place.
    Scene::DeferActivation defer(scene);
    CopyPlan plan;
    GameObject* root = CloneTree(scene, original, parent, plan);
    root->name(original->name() + "(Clone)");
    // Runs after the whole tree is made, so a field on the first object can be redirected to a
    // copy made last.
    for (auto& [src, dst] : plan.components) TypeRegistry::CopyFields(src, dst, plan.ctx);
    if (pose) root->transform()->SetPositionAndRotation(pose->first, pose->second);
    // Leaving the scope wakes the copy (Awake, OnEnable) in hierarchy order.
    return root;
}

}  // namespace

GameObject* Scene::Instantiate(const GameObject* original, Transform* parent) {
    CIRRUS_ASSERT(IsLive(this), "Instantiate called on a scene that was destroyed");
    return InstantiateImpl(*this, original, parent, std::nullopt);
}

GameObject* Scene::Instantiate(const GameObject* original, Vector3 position, Quaternion rotation,
                               Transform* parent) {
    CIRRUS_ASSERT(IsLive(this), "Instantiate called on a scene that was destroyed");
    return InstantiateImpl(*this, original, parent, std::make_pair(position, rotation));
}

}  // namespace engine
