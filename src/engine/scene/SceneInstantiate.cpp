// Scene::Instantiate: deep copy of a hierarchy through the reflection registry.
#include <optional>
#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {

struct CopyPlan {
    CopyContext ctx;
    std::vector<std::pair<const Component*, Component*>> components;
};

GameObject* CloneTree(Scene& scene, const GameObject* src, Transform* parent, CopyPlan& plan) {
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
    for (std::size_t i = 1; i < comps.size(); ++i) {
        const Component* c = comps[i].get();
        const TypeInfo* type = TypeRegistry::Of(c);
        if (!type || !type->addTo) {
            Log::Error(std::string("Instantiate: component ") + typeid(*c).name() + " on '" + src->name() +
                       "' is not registered for copying; the copy leaves it out");
            continue;
        }
        Component* copy = type->addTo(*go);
        if (!copy) continue;
        plan.ctx.map[c] = copy;
        plan.components.emplace_back(c, copy);
        if (auto* b = dynamic_cast<const Behaviour*>(c); b && !b->enabled())
            static_cast<Behaviour*>(copy)->enabled(false);
    }
    // Children may be added by a component's constructor; copy the original's children only.
    std::vector<const GameObject*> kids;
    for (Transform* c : st->children()) kids.push_back(c->gameObject());
    for (const GameObject* k : kids) CloneTree(scene, k, t, plan);
    return go;
}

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
    Scene::DeferActivation defer(scene);
    CopyPlan plan;
    GameObject* root = CloneTree(scene, original, parent, plan);
    root->name(original->name() + "(Clone)");
    for (auto& [src, dst] : plan.components) TypeRegistry::CopyFields(src, dst, plan.ctx);
    if (pose) root->transform()->SetPositionAndRotation(pose->first, pose->second);
    // Leaving the scope wakes the copy (Awake, OnEnable) in hierarchy order.
    return root;
}

}  // namespace

GameObject* Scene::Instantiate(const GameObject* original, Transform* parent) {
    return InstantiateImpl(*this, original, parent, std::nullopt);
}

GameObject* Scene::Instantiate(const GameObject* original, Vector3 position, Quaternion rotation, Transform* parent) {
    return InstantiateImpl(*this, original, parent, std::make_pair(position, rotation));
}

}  // namespace engine
