#pragma once
// A level file on disk: a prefab whose root carries the Level template. The handle keeps
// the template alive; the Level pointer is valid while the reference is held.
#include "engine/assets/AssetHandle.h"
#include "engine/assets/Prefab.h"
#include "engine/scene/GameObject.h"
#include "game/flow/Level.h"

namespace com::quivo::game {

class LevelReferance {
public:
    LevelReferance() = default;
    explicit LevelReferance(engine::AssetHandle<engine::Prefab> asset) : _asset(std::move(asset)) {}

    // The template (in the prefab's dormant scene), or null when the file had no Level.
    Level* level() const { return _asset ? _asset->root()->GetComponent<Level>() : nullptr; }
    explicit operator bool() const { return level() != nullptr; }
    const engine::AssetHandle<engine::Prefab>& asset() const { return _asset; }

private:
    engine::AssetHandle<engine::Prefab> _asset;
};

}  // namespace com::quivo::game
