// GCC 12 reports a false -Wrestrict inside std::string concatenation when the reflection
// templates for a Ref<> field are inlined here.
#pragma GCC diagnostic ignored "-Wrestrict"

#include "game/ball/CustomGravityRigidbodyCharacter.h"

#include "engine/core/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/presentation/LevelThemeManager.h"

namespace com::quivo::game {

// The "isRagdoll" entry is bound to the raw member, not to the setter, so a value written through
// it neither switches the animator nor calls Stop.
CIRRUS_REFLECT(CustomGravityRigidbodyCharacter) {
    t.Base<CustomGravityRigidbody>()
        .Field("animator", &CustomGravityRigidbodyCharacter::animator)
        .Field("skeletons", &CustomGravityRigidbodyCharacter::skeletons)
        .Field("mass", &CustomGravityRigidbodyCharacter::mass)
        .Field("isRagdoll", &CustomGravityRigidbodyCharacter::_isRagdoll)
        .Field("useRandomMaterials", &CustomGravityRigidbodyCharacter::useRandomMaterials)
        .Field("randomMaterialObjects", &CustomGravityRigidbodyCharacter::randomMaterialObjects)
        .Method("Active", &CustomGravityRigidbodyCharacter::Active)
        .Method("Stop", &CustomGravityRigidbodyCharacter::Stop)
        .Method("Setup", &CustomGravityRigidbodyCharacter::Setup);
}

void CustomGravityRigidbodyCharacter::Awake() {
    CustomGravityRigidbody::Awake();
    Setup();
}

// `_subscribed` is never cleared, so enabling the figure again does not add a second listener,
// which would run Active twice for one event.
void CustomGravityRigidbodyCharacter::OnEnable() {
    if (_subscribed) return;
    _subscribed = true;
    activeEvent.AddListener([this] { Active(); });
}

// Setup can run again after Awake, since it is also registered by name. Each run draws a new look
// and idle, and its scale range starts at the current size, so repeated runs never shrink the
// figure.
void CustomGravityRigidbodyCharacter::Setup() {
    RandomMaterial();
    if (engine::Animator* a = animator.get()) {
        const char* idle = engine::Random::value() < 0.5f ? "Base Layer.Idle_01" : "Base Layer.Idle_02";
        // A random start point within the clip keeps neighbouring figures from moving in step.
        a->Play(idle, engine::Random::Range(0.0f, 1.0f));
    }
    if (engine::Transform* root = skeletons.get()) {
        // Only x is read and the result goes to all three axes, so the scale ends up uniform. With
        // x = 1 the figure gets a factor between 1 and 1.05.
        const float x = root->localScale().x;
        const float s = engine::Random::Range(x, x + 0.05f);
        root->localScale({s, s, s});
        for (engine::Rigidbody* limb : root->GetComponentsInChildren<engine::Rigidbody>(true)) {
            // The search can also return the figure's main body, which must keep its own mass and
            // velocity.
            if (limb == body.get()) continue;
            limb->mass(mass);
            limb->velocity(engine::Vector3::zero());
        }
    }
}

void CustomGravityRigidbodyCharacter::RandomMaterial() {
    if (!useRandomMaterials) return;
    // The figure materials of the theme manager; a scene without one keeps the authored look.
    auto* themes = scene() ? scene()->FindObjectOfType<LevelThemeManager>() : nullptr;
    if (!themes || themes->characterMaterials.empty()) return;
    const auto& choices = themes->characterMaterials;
    // One pick serves every listed object, so the parts of a figure match. The index relies on
    // Range leaving out its upper bound, and the empty check above keeps that range valid.
    const std::shared_ptr<engine::Material>& pick =
        choices[engine::Random::Range(0, static_cast<int>(choices.size()))];
    for (const engine::Ref<engine::Transform>& t : randomMaterialObjects)
        if (t)
            if (auto* r = t->gameObject()->GetComponent<engine::Renderer>()) r->sharedMaterial(pick);
}

void CustomGravityRigidbodyCharacter::isRagdoll(bool v) {
    if (v == _isRagdoll) return;
    _isRagdoll = v;
    // The animator is switched back on before Stop runs, because Stop sets its parameters and
    // restarts its state.
    if (engine::Animator* a = animator.get()) a->enabled(!v);
    if (!v) Stop();
}

void CustomGravityRigidbodyCharacter::Stop() {
    engine::Animator* a = animator.get();
    if (!a) return;
    a->SetFloat("Forward", 0.0f);
    a->SetBool("OnGround", true);
    a->SetFloat("Jump", 0.0f);
    // Rebinding: start the current state over so the pose matches the parameters.
    a->Play(a->currentState(), 0.0f);
}

// Waking an already limp figure changes nothing, as the setter returns early on an equal value.
void CustomGravityRigidbodyCharacter::Active() { isRagdoll(true); }

}  // namespace com::quivo::game
