/*
 * Replaces the object under child 0 with a copy of the trail that was last announced. It listens
 * to a static event between enable and disable, and SetTrail does the swap for both the event and
 * the catch-up on enable.
 */
#include "game/skins/TrailsUpdater.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "game/skins/Character.h"
#include "game/skins/CharacterManager.h"
#include "game/skins/ShownSkinCopy.h"

namespace com::quivo::game {

using engine::GameObject;

CIRRUS_REFLECT(TrailsUpdater) { t.Method("SetTrail", &TrailsUpdater::SetTrail); }

void TrailsUpdater::OnEnable() {
    CharacterManager::TrailUpdated.Add(this, &TrailsUpdater::SetTrail);
    // Catches up with a choice made while this object was not subscribed.
    if (CharacterManager::currentTrail) SetTrail(CharacterManager::currentTrail.get());
}

void TrailsUpdater::OnDisable() { CharacterManager::TrailUpdated.Remove(this, &TrailsUpdater::SetTrail); }
void TrailsUpdater::OnDestroy() { CharacterManager::TrailUpdated.Remove(this, &TrailsUpdater::SetTrail); }

void TrailsUpdater::SetTrail(GameObject* trail) {
    if (!trail || transform()->childCount() == 0) return;
    GameObject* shown = transform()->GetChild(0)->gameObject();
    GameObject* copy = CopyInPlaceOf(shown, trail);
    if (!copy) return;
    if (auto* skin = copy->GetComponent<Character>()) engine::DestroyImmediate(skin);
    // The old child goes after the copy exists, so a failed copy leaves the previous trail on
    // show.
    engine::DestroyImmediate(shown);
    copy->SetActive(true);
    for (auto* fx : copy->GetComponentsInChildren<engine::ParticleSystem>(true)) fx->Play();
}

}  // namespace com::quivo::game
