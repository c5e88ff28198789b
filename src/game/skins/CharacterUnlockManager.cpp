/*
 * Keeps the ball-earning track in PlayerPrefs as a list position and a step, and turns them into a
 * displayed target. SkinUnlockMenuId finds the target, activates its display ball and advances the
 * progress; SkinUnlock later rewards whichever display ball is active. It has to run in that
 * order, because at the last step the saved position has already moved past the ball on offer.
 */
#include "game/skins/CharacterUnlockManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Transform.h"
#include "game/flow/GameManager.h"
#include "game/services/AppMetrica.h"
#include "game/skins/Character.h"
#include "game/skins/CharacterManager.h"

namespace com::quivo::game {

CIRRUS_REFLECT(CharacterUnlockManager) {
    t.Field("skinUnlockBalls", &CharacterUnlockManager::skinUnlockBalls)
        .Field("skinRandomIdList", &CharacterUnlockManager::skinRandomIdList)
        .Method("SkinUnlock", &CharacterUnlockManager::SkinUnlock);
}

namespace {

// A negative cache means not read yet. WriteFlushed clamps to 0, so a written value is never
// mistaken for an unread one.
int ReadCached(int& cache, const std::string& key) {
    if (cache < 0) cache = engine::PlayerPrefs::GetInt(key, 0);
    return cache;
}

void WriteFlushed(int& cache, const std::string& key, int v) {
    cache = std::max(v, 0);
    engine::PlayerPrefs::SetInt(key, cache);
    engine::PlayerPrefs::Save();
}

}  // namespace

int CharacterUnlockManager::sIdCurrent() { return ReadCached(_sIdCurrent, SID_KEY); }
void CharacterUnlockManager::sIdCurrent(int v) { WriteFlushed(_sIdCurrent, SID_KEY, v); }
int CharacterUnlockManager::skinUnlockMenuId() { return ReadCached(_skinUnlockMenuId, SMID_KEY); }
void CharacterUnlockManager::skinUnlockMenuId(int v) { WriteFlushed(_skinUnlockMenuId, SMID_KEY, v); }

bool CharacterUnlockManager::Locked(int entry) {
    engine::GameObject* balls = skinUnlockBalls.get();
    if (!balls || entry < 1 || entry > balls->transform()->childCount()) return false;
    // Entries count from 1 and children from 0: entry 7 looks at child 6. A child without a
    // Character counts as owned.
    auto* character = balls->transform()->GetChild(entry - 1)->gameObject()->GetComponent<Character>();
    return character && !character->IsUnlocked();
}

int CharacterUnlockManager::currentSkinId() {
    // Without the display row Locked is false for every entry, and the scan would end by storing
    // kNoBallLeft.
    if (!skinUnlockBalls) return -1;
    const int start = sIdCurrent();
    const int n = static_cast<int>(skinRandomIdList.size());
    // Skips owned balls from the saved position on and stores the new position if it moved. A
    // saved kNoBallLeft lies beyond an ordinary list, so the loop doesn't run.
    for (int a = start; a < n; ++a) {
        if (!Locked(skinRandomIdList[static_cast<size_t>(a)])) continue;
        if (a != start) sIdCurrent(a);
        return skinRandomIdList[static_cast<size_t>(a)] - 1;
    }
    sIdCurrent(kNoBallLeft);
    return -1;
}

int CharacterUnlockManager::SkinUnlockMenuId() {
    if (!skinUnlockBalls) {
        // Without the display row every ball would look owned and the end of the track
        // would be stored for good; offer nothing and keep the progress as it is.
        engine::Log::Warning("CharacterUnlockManager: skinUnlockBalls is not set");
        return 4;
    }
    if (sIdCurrent() == kNoBallLeft) return 4;
    const int n = static_cast<int>(skinRandomIdList.size());
    int target = -1;
    const int start = sIdCurrent();
    for (int a = start; a < n && target < 0; ++a) {
        if (!Locked(skinRandomIdList[static_cast<size_t>(a)])) continue;
        target = skinRandomIdList[static_cast<size_t>(a)];
        if (a != start) {
            // A new target starts from the first step.
            skinUnlockMenuId(0);
            sIdCurrent(a);
        }
    }
    // Wraps to the start when nothing from the saved position on is locked. With list 3, 5, 2,
    // position 2 and ball 2 owned, a locked ball 3 becomes the target at position 0, step 0.
    for (int i = 0; i < n && target < 0; ++i) {
        if (!Locked(skinRandomIdList[static_cast<size_t>(i)])) continue;
        target = skinRandomIdList[static_cast<size_t>(i)];
        skinUnlockMenuId(0);
        sIdCurrent(i);
    }
    if (target < 0) {
        sIdCurrent(kNoBallLeft);
        return 4;
    }
    // Done before the position can advance below, so the active ball matches the step being
    // returned.
    if (engine::GameObject* balls = skinUnlockBalls.get())
        for (int j = 0; j < balls->transform()->childCount(); ++j)
            balls->transform()->GetChild(j)->gameObject()->SetActive(j == target - 1);

    const int step = skinUnlockMenuId();
    // A stored step outside 0 to 3 is shown as 0.
    const int result = step >= 0 && step <= 3 ? step : 0;
    // Stores the next step but returns the current one: step 2 returns 2 and stores 3. Step 3
    // returns 3, stores 4, and the block below resets it to 0 and moves on; in a list of 3,
    // position 2 becomes 3 and wraps to 0.
    skinUnlockMenuId(step + 1);
    if (skinUnlockMenuId() >= 4) {
        // Not taken at the last step: the next ball of the list becomes the target.
        skinUnlockMenuId(0);
        sIdCurrent(sIdCurrent() + 1);
        if (sIdCurrent() == n) sIdCurrent(0);
    }
    return result;
}

void CharacterUnlockManager::SkinUnlock() {
    engine::GameObject* balls = skinUnlockBalls.get();
    if (!balls) return;
    for (int i = 0; i < balls->transform()->childCount(); ++i) {
        engine::GameObject* ball = balls->transform()->GetChild(i)->gameObject();
        // The active child marks the ball on offer; the loop handles the first one and returns.
        if (!ball->activeSelf()) continue;
        auto* character = ball->GetComponent<Character>();
        if (character) character->Unlock();
        if (CharacterManager* characters = CharacterManager::Instance()) {
            // The selection comes before SetBall, which is handed the manager's current character.
            characters->currentCharacterIndex(i);
            if (GameManager* game = GameManager::Instance())
                game->SetBall(CharacterManager::currentCharacter.get());
        }
        if (AppMetrica* metrica = AppMetrica::Instance())
            metrica->LogUnlockAchivement(character ? character->characterName : ball->name(), "ball",
                                         "specific_ads");
        return;
    }
}

}  // namespace com::quivo::game
