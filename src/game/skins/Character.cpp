/*
 * Reads and writes a skin's ownership status under its characterName. Status() fills a static
 * cache from the preferences on first request, and Store() updates preferences and cache together,
 * so other objects of the same name see the change at once.
 */
#include "game/skins/Character.h"

#include "engine/core/RunState.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"

namespace com::quivo::game {

namespace {
// The statuses cached from the preferences go with the run's preferences.
const int kRunReset = engine::RunState::Register(engine::RunOrder::Default, &Character::ClearStatusCache);
}  // namespace

using engine::PlayerPrefs;

CIRRUS_REFLECT(Character) {
    t.Field("characterName", &Character::characterName)
        .Field("price", &Character::price)
        .Field("freeRotation", &Character::freeRotation)
        .Field("isFree", &Character::isFree)
        .Method("Unlock", &Character::Unlock)
        .Method("Try", &Character::Try)
        .Method("Restart", &Character::Restart);
}

CIRRUS_REFLECT(CharacterTrail) { t.Base<Character>().Field("useAir", &CharacterTrail::useAir); }

int Character::Status() {
    auto it = statusList.find(characterName);
    if (it != statusList.end()) return it->second;
    // A name without a stored value reads as 0, locked, and that 0 is cached too.
    int v = PlayerPrefs::GetInt(characterName, 0);
    statusList[characterName] = v;
    return v;
}

void Character::Store(int status) {
    PlayerPrefs::SetInt(characterName, status);
    PlayerPrefs::Save();
    statusList[characterName] = status;
}

bool Character::IsUnlocked() { return isFree || Status() == 1; }
// Unlocked counts as tried, so Try() cannot lower a status of 1 to 2.
bool Character::IsTrayed() { return isFree || Status() == 1 || Status() == 2; }

bool Character::Unlock() {
    // A free skin returns here with nothing written.
    if (IsUnlocked()) return true;
    Store(1);
    return true;
}

bool Character::Try() {
    if (IsTrayed()) return true;
    Store(2);
    return true;
}

// A free skin stays unlocked after this, since isFree is tested before the status.
void Character::Restart() { Store(0); }

}  // namespace com::quivo::game
