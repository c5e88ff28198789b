/*
 * Keeps the selected ball and trail and prices the random unlocks. The index setters save the
 * choice, look up the matching catalogue child, publish it in a static reference and raise the
 * update event. The getters load the stored index on first use, and prices count the owned entries
 * afresh on each call.
 */
#include "game/skins/CharacterManager.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Transform.h"
#include "game/skins/Character.h"

namespace com::quivo::game {

using engine::GameObject;
using engine::PlayerPrefs;

CIRRUS_REFLECT(CharacterManager) {
    t.Field("initialTrailIndex", &CharacterManager::initialTrailIndex)
        .Field("initialTrailCharacterIndex", &CharacterManager::initialTrailCharacterIndex)
        .Field("trailsPrefab", &CharacterManager::trailsPrefab)
        .Field("charactersPrefab", &CharacterManager::charactersPrefab);
}

namespace {
// Gives null for a missing catalogue or an index outside it, so the update events can carry null
// and listeners must accept that.
GameObject* ChildAt(GameObject* parent, int i) {
    if (!parent || i < 0 || i >= parent->transform()->childCount()) return nullptr;
    return parent->transform()->GetChild(i)->gameObject();
}
}  // namespace

int CharacterManager::currentCharacterIndex() {
    if (_currentCharacterIndex < 0)
        _currentCharacterIndex = PlayerPrefs::GetInt(CURRENT_CHARACTER_KEY, initialTrailCharacterIndex);
    // The catalogue holds at most 27 balls: anything beyond is invalid and becomes the first.
    if (_currentCharacterIndex >= 27) {
        // Going through the setter saves and announces the replacement, so merely reading an
        // invalid index can raise CharacterUpdated.
        currentCharacterIndex(0);
        return 0;
    }
    return _currentCharacterIndex;
}

void CharacterManager::currentCharacterIndex(int value) {
    _currentCharacterIndex = value;
    // Saves what the getter returns, not value itself: for 30 the getter first selects 0 through a
    // nested call, and 0 is what gets saved here. A negative value reloads the stored index.
    PlayerPrefs::SetInt(CURRENT_CHARACTER_KEY, currentCharacterIndex());
    PlayerPrefs::Save();
    currentCharacter = ChildAt(charactersPrefab.get(), currentCharacterIndex());
    CharacterUpdateAll(currentCharacter.get());
}

int CharacterManager::currentTrailIndex() {
    if (_currentTrailIndex < 0)
        _currentTrailIndex = PlayerPrefs::GetInt(CURRENT_TRAIL_KEY, initialTrailIndex);
    return _currentTrailIndex;
}

void CharacterManager::currentTrailIndex(int value) {
    _currentTrailIndex = value;
    PlayerPrefs::SetInt(CURRENT_TRAIL_KEY, value);
    PlayerPrefs::Save();
    // Assigned before the event, so a listener reading the static reference sees the new trail.
    currentTrail = ChildAt(trailsPrefab.get(), currentTrailIndex());
    TrailUpdated.Raise(currentTrail.get());
}

int CharacterManager::OwnedCount(GameObject* catalogue) {
    if (!catalogue) return 0;
    int n = 0;
    for (int i = 0; i < catalogue->transform()->childCount(); ++i) {
        auto* c = catalogue->transform()->GetChild(i)->gameObject()->GetComponent<Character>();
        if (c && c->IsUnlocked()) ++n;
    }
    return n;
}

int CharacterManager::GetCharacterPrize() {
    int n = OwnedCount(charactersPrefab.get());
    // Two owned balls give 600, nine give 2700 and ten give 3000; free balls count as owned.
    if (n <= 1) return 300;
    if (n <= 9) return 300 * n;
    return 3000;
}

int CharacterManager::GetTrialPrize() {
    int n = OwnedCount(trailsPrefab.get());
    if (n <= 1) return 1000;
    if (n == 2) return 2000;
    return 3000;
}

}  // namespace com::quivo::game
