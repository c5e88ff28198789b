// MovingBall: putting the player's ball and trail skins on the ball. The ball object keeps
// the trail in child 0 and the visible ball in child 1; a new skin is a copy of a catalogue
// entry that takes the place (position, rotation, scale, name) of the object it replaces.
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "game/ball/MovingBall.h"
#include "game/skins/Character.h"

namespace com::quivo::game {

using engine::GameObject;
using engine::Transform;

namespace {

Transform* Holder(Transform* ball, int index) {
    return ball->childCount() > index ? ball->GetChild(index) : nullptr;
}

GameObject* FirstChild(Transform* holder) {
    return holder && holder->childCount() > 0 ? holder->GetChild(0)->gameObject() : nullptr;
}

// A copy of `templ` under `holder` standing where `current` stood (at the holder's origin
// when there is nothing to replace).
GameObject* CopyInPlaceOf(GameObject* templ, Transform* holder, GameObject* current) {
    GameObject* copy = engine::Instantiate(templ, holder);
    if (!copy) return nullptr;
    Transform* t = copy->transform();
    if (current) {
        t->position(current->transform()->position());
        t->rotation(current->transform()->rotation());
        t->localScale(current->transform()->localScale());
        copy->name(current->name());
    } else {
        t->localPosition(engine::Vector3::zero());
        t->localRotation(engine::Quaternion::identity());
    }
    return copy;
}

}  // namespace

void MovingBall::SetBall(GameObject* templ) {
    if (!templ) return;
    Transform* holder = Holder(transform(), 1);
    if (!holder) return;
    GameObject* current = FirstChild(holder);
    auto* wanted = templ->GetComponent<Character>();
    auto* worn = current ? current->GetComponent<Character>() : nullptr;
    if (wanted && worn && wanted->characterName == worn->characterName) return;

    GameObject* copy = CopyInPlaceOf(templ, holder, current);
    if (!copy) return;
    if (wanted) freeRotarion = wanted->freeRotation;
    if (current) engine::DestroyImmediate(current);
    ball = copy;
    copy->SetActive(true);
}

void MovingBall::SetTrail(GameObject* templ) {
    if (!templ) return;
    Transform* holder = Holder(transform(), 0);
    if (!holder) return;
    GameObject* current = FirstChild(holder);
    GameObject* copy = CopyInPlaceOf(templ, holder, current);
    if (!copy) return;
    if (auto* skin = copy->GetComponent<CharacterTrail>()) {
        useTrailAir = skin->useAir;
        engine::DestroyImmediate(skin);
    } else if (auto* plain = copy->GetComponent<Character>()) {
        engine::DestroyImmediate(plain);
    }
    if (current) engine::DestroyImmediate(current);
    copy->SetActive(true);
    trail = copy;
    if (copy->GetComponent<engine::ParticleSystem>()) {
        for (auto* each : copy->GetComponentsInChildren<engine::ParticleSystem>(true)) each->Play();
    } else {
        // The object stays behind the ball, but the ball no longer drives an emitter.
        trail = nullptr;
    }
}

}  // namespace com::quivo::game
