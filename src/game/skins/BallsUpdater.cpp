/*
 * Keeps a displayed ball in step with the selected skin. While enabled it listens to
 * CharacterManager::CharacterUpdated, and SetBall() swaps child 0 for a copy of the announced
 * object unless both carry the same character name.
 */
#include "game/skins/BallsUpdater.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "game/skins/Character.h"
#include "game/skins/CharacterManager.h"
#include "game/skins/ShownSkinCopy.h"

namespace com::quivo::game {

using engine::GameObject;
using engine::Transform;

CIRRUS_REFLECT(BallsUpdater) { t.Method("SetBall", &BallsUpdater::SetBall); }

namespace {
void SetLayerRecursively(Transform* t, int layer) {
    t->gameObject()->layer(layer);
    for (int i = 0; i < t->childCount(); ++i) SetLayerRecursively(t->GetChild(i), layer);
}
}  // namespace

void BallsUpdater::OnEnable() {
    CharacterManager::CharacterUpdated.Add(this, &BallsUpdater::SetBall);
    // A selection made while this was disabled was not heard, so the current one is applied on
    // enabling.
    if (CharacterManager::currentCharacter) SetBall(CharacterManager::currentCharacter.get());
}

void BallsUpdater::OnDisable() { CharacterManager::CharacterUpdated.Remove(this, &BallsUpdater::SetBall); }
void BallsUpdater::OnDestroy() { CharacterManager::CharacterUpdated.Remove(this, &BallsUpdater::SetBall); }

void BallsUpdater::SetBall(GameObject* ball) {
    if (!ball || transform()->childCount() == 0) return;
    GameObject* shown = transform()->GetChild(0)->gameObject();
    auto* wanted = ball->GetComponent<Character>();
    auto* current = shown->GetComponent<Character>();
    if (wanted && current && wanted->characterName == current->characterName) return;

    // The old ball goes last because the copy takes its layer and active state from it; if no copy
    // is made, the old ball stays.
    GameObject* copy = CopyInPlaceOf(shown, ball);
    if (!copy) return;
    SetLayerRecursively(copy->transform(), shown->layer());
    copy->SetActive(shown->activeSelf());
    engine::DestroyImmediate(shown);
}

}  // namespace com::quivo::game
