/*
 * Hands out and takes back copies of template objects through one ObjectPool per template.
 * prefabLookup owns the pools, and instanceLookup maps each copy in use to its pool, so a release
 * needs just the copy. spawnObject takes a copy, places it and activates it; releaseObject
 * deactivates it and returns it to its pool. Changes set dirty, which Update reads to decide
 * whether to log.
 */
#include "game/foundation/PoolManager.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "game/ghost/GhostController.h"

namespace com::quivo::game {

using engine::GameObject;

CIRRUS_REFLECT(PoolManager) {
    t.Field("logStatus", &PoolManager::logStatus)
        .Field("ghostController", &PoolManager::ghostController)
        .Method("releaseObjects", &PoolManager::releaseObjects)
        .Method("ExplodeBall", &PoolManager::ExplodeBall);
}

GameObject* PoolManager::InstantiatePrefab(GameObject* prefab, engine::Transform* root, bool resetTransform) {
    // Copies are made from an inactive template so they wake only when spawned.
    prefab->SetActive(false);
    engine::Scene* target = scene();
    GameObject* copy = target->Instantiate(prefab, root);
    // Without a root the transform is left as instantiated, even when resetTransform is true.
    if (root && resetTransform) {
        engine::Transform* t = copy->transform();
        t->localPosition(engine::Vector3::zero());
        t->localRotation(engine::Quaternion::identity());
        t->localScale(engine::Vector3::one());
    }
    return copy;
}

void PoolManager::warmPool(GameObject* prefab, int size, engine::Transform* root, bool resetTransform) {
    // Replacing a pool would destroy it while instanceLookup may still point to it, so a second
    // one is refused.
    if (prefabLookup.count(prefab)) {
        std::string message = "Pool for prefab " + prefab->name() + " has already been created";
        engine::Log::Error(message);
        throw std::logic_error(message);
    }
    // The factory runs size times during construction and again whenever GetItem finds every copy
    // in use. It captures plain pointers, so the template and root must stay alive as long as the
    // pool can grow.
    prefabLookup[prefab] = std::make_unique<GameObjectPool>(
        [this, prefab, root, resetTransform] { return InstantiatePrefab(prefab, root, resetTransform); },
        size);
    dirty = true;
}

GameObject* PoolManager::spawnObject(GameObject* prefab) {
    return spawnObject(prefab, engine::Vector3::zero(), engine::Quaternion::identity());
}

GameObject* PoolManager::spawnObject(GameObject* prefab, engine::Vector3 position,
                                     engine::Quaternion rotation) {
    // A pool made on demand starts with one copy and no root. For a larger pool or a parent,
    // warmPool has to be called before the first spawn, since afterwards it throws.
    if (!prefabLookup.count(prefab)) warmPool(prefab, 1, nullptr, false);
    GameObjectPool* pool = prefabLookup[prefab].get();
    GameObject* clone = pool->GetItem();
    // Placed before activation, so code that runs when the copy is switched on sees its new
    // position and rotation.
    clone->transform()->position(position);
    clone->transform()->rotation(rotation);
    clone->SetActive(true);
    instanceLookup[clone] = pool;
    dirty = true;
    return clone;
}

void PoolManager::releaseObject(GameObject* clone) {
    // A copy released twice has no entry left the second time, so that call just deactivates it
    // again and logs the warning.
    clone->SetActive(false);
    auto it = instanceLookup.find(clone);
    if (it == instanceLookup.end()) {
        engine::Log::Warning("No pool contains the object: " + clone->name());
        return;
    }
    it->second->ReleaseItem(clone);
    instanceLookup.erase(it);
    dirty = true;
}

void PoolManager::releaseObjects() {
    // Each release erases from instanceLookup, which would invalidate a running iterator, so the
    // first entry is fetched anew every round.
    while (!instanceLookup.empty()) {
        GameObject* clone = instanceLookup.begin()->first;
        auto* releasable = clone->GetComponent<PoolReleasable>();
        if (releasable) releasable->ReleaseToPool();
        // A copy whose own release did not come back here is released directly, so the
        // loop always ends.
        if (instanceLookup.count(clone)) releaseObject(clone);
    }
}

const PoolManager::GameObjectPool* PoolManager::PoolOf(GameObject* prefab) const {
    // find is used because operator[] would add an empty entry for an unknown template, which
    // PoolCount would then include.
    auto it = prefabLookup.find(prefab);
    return it == prefabLookup.end() ? nullptr : it->second.get();
}

void PoolManager::PrintStatus() {
    for (const auto& [prefab, pool] : prefabLookup)
        engine::Log::Info("Object Pool for Prefab: " + prefab->name() + " In Use: " +
                          std::to_string(pool->CountUsedItems()) + " Total " + std::to_string(pool->Count()));
}

void PoolManager::ExplodeBall() {
    if (ghostController) ghostController->ExplodeBall();
}

void PoolManager::Update() {
    // dirty stays set while logging is off, so switching logStatus on later prints the pending
    // state once.
    if (logStatus && dirty) {
        PrintStatus();
        dirty = false;
    }
}

}  // namespace com::quivo::game
