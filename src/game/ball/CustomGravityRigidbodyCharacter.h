#pragma once
// A figure standing on the track: it idles (animated) until something wakes it, then goes
// limp as a ragdoll of light limb bodies under the game's gravity. On creation it picks a
// random look from the level theme, a random idle and a slightly random size.
#include <functional>
#include <memory>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/scene/Transform.h"
#include "game/ball/CustomGravityRigidbody.h"

namespace com::quivo::game {

class CustomGravityRigidbodyCharacter : public CustomGravityRigidbody {
public:
    // Authored.
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Transform> skeletons;  // root of the limb bodies
    float mass = 0.005f;                       // of every limb body
    bool _isRagdoll = false;
    bool useRandomMaterials = true;
    std::vector<engine::Ref<engine::Transform>> randomMaterialObjects;

    bool isRagdoll() const { return _isRagdoll; }
    // Ragdoll: the animator stops and the limbs fall; back to false: the idle resumes.
    void isRagdoll(bool v);

    void Setup();
    void RandomMaterial();
    void Stop();
    void Active();

    void Awake() override;
    void OnEnable() override;

private:
    bool _subscribed = false;
};

}  // namespace com::quivo::game
