#pragma once
// Keeps one pool of copies per scene-object template, so guns and spark emitters take
// projectiles from a pool instead of creating and destroying an object per shot.
#include <memory>
#include <unordered_map>

#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "game/foundation/ObjectPool.h"

namespace com::quivo::game {

class GhostController;

// A pooled copy that must tidy itself before it goes back (a projectile stops its flight);
// its Release ends in PoolManager::releaseObject.
class PoolReleasable {
public:
    virtual ~PoolReleasable() = default;
    virtual void ReleaseToPool() = 0;
};

class PoolManager : public engine::Behaviour {
public:
    using GameObjectPool = ObjectPool<engine::GameObject*>;

    // Log the pools after changes (one line per pool, once per frame).
    bool logStatus = false;
    // The ghost race being played, whose player ball a projectile can blow up; a race
    // level's controller sets itself here when it is built. Empty on other levels.
    engine::Ref<GhostController> ghostController;

    // Makes the pool of a template with size copies; a second pool for one template is an
    // error (std::logic_error).
    void warmPool(engine::GameObject* prefab, int size, engine::Transform* root = nullptr,
                  bool resetTransform = false);
    engine::GameObject* spawnObject(engine::GameObject* prefab);
    engine::GameObject* spawnObject(engine::GameObject* prefab, engine::Vector3 position,
                                    engine::Quaternion rotation);
    void releaseObject(engine::GameObject* clone);
    // Gives back every copy handed out (a gun switched off).
    void releaseObjects();
    void PrintStatus();
    // A projectile hit the player: the race blows the ball up (nothing outside a race).
    void ExplodeBall();

    void Update() override;

    int PoolCount() const { return static_cast<int>(prefabLookup.size()); }
    const GameObjectPool* PoolOf(engine::GameObject* prefab) const;

private:
    engine::GameObject* InstantiatePrefab(engine::GameObject* prefab, engine::Transform* root,
                                          bool resetTransform);

    std::unordered_map<engine::GameObject*, std::unique_ptr<GameObjectPool>> prefabLookup;
    std::unordered_map<engine::GameObject*, GameObjectPool*> instanceLookup;
    bool dirty = false;
};

}  // namespace com::quivo::game
