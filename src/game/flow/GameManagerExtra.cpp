// GameManager: the extra-level entries of the chooser and the challenge list, and the
// developer panel's level jumps.
#include <algorithm>
#include <charconv>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/flow/ExtraLevelButtonUI.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"

namespace com::quivo::game {

namespace {

// A whole number typed into a panel (blanks around it allowed); false for anything else.
bool ParseNumber(const engine::Text* input, int& out) {
    if (!input) return false;
    const std::string& s = input->text();
    // Text that is empty or all blanks has no first character to start from and is rejected before
    // any pointer is formed.
    const size_t first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return false;
    const size_t last = s.find_last_not_of(" \t");
    const char* begin = s.data() + first;
    const char* end = s.data() + last + 1;
    auto [ptr, ec] = std::from_chars(begin, end, out);  // locale-free
    // Both tests are needed: ec catches a missing or overflowing number, and ptr catches trailing
    // characters, since from_chars alone would accept "12a" as 12. In that last case out has
    // already been written, so callers must use it only after true.
    return ec == std::errc() && ptr == end;
}

// Zero means the type has no numbered list to jump into; LevelSelectType gives up on it before
// clamping.
int TypeCount(LevelManager& levels, LevelType type) {
    switch (type) {
        case LevelType::BONUS:
            return levels.levelBonusCount;
        case LevelType::SUPER_BONUS:
            return levels.levelSuperBonusCount;
        case LevelType::CHALLENGE:
            return levels.levelChallengeCount;
        case LevelType::RACE:
            return levels.levelRaceCount;
        case LevelType::PORTAL:
            return levels.levelPortalCount;
        case LevelType::EX_LEVEL:
            return levels.levelExLevelCount();
        default:
            return 0;
    }
}

}  // namespace

// Panels count from 0 and extra level types from 1, so panel 2 opens type 3. Without a chooser the
// 0 passed on is turned down by the range test in the overload.
void GameManager::ExtraLevelOpen() {
    ExtraLevelOpen(extraLevelButtonUI ? extraLevelButtonUI->currentPanel + 1 : 0);
}

// Everything is checked before the game is paused, so a bad number leaves the current play
// untouched.
void GameManager::ChallengeLevelOpen(int number) {
    LevelManager* levels = LevelManager::Instance();
    levelExtraManager* challenges = levels ? levels->levelChallengeManager() : nullptr;
    if (!challenges || number < 1) return;
    gamePause(true);
    gameState(GameState::Create);
    challenges->LevelOpen(number);
    RestartLevel(static_cast<int>(LevelType::CHALLENGE), number, false, false);
}

// Discards the normal level set aside during an extra level. Without this, CreateLevel would
// resume it instead of building the newly chosen number.
void GameManager::DropParkedLevel() {
    if (!levelEx) return;
    engine::GameObject* parked = levelEx->gameObject();
    levelEx = nullptr;
    parked->SetActive(false);
    engine::DestroyImmediate(parked);
}

// The panel shows numbers from 1 while progress is an index from 0: typing 12 selects index 11.
void GameManager::LevelSelect(engine::Text* input) {
    int number = 0;
    if (ParseNumber(input, number)) LevelSelect(number - 1);
}

void GameManager::LevelSelectType(LevelType type, engine::Text* input) {
    LevelManager* levels = LevelManager::Instance();
    int number = 0;
    if (!levels || !ParseNumber(input, number)) return;
    const int count = TypeCount(*levels, type);
    if (count <= 0) return;
    // With a count of 8, typing 20 opens 8 and typing 0 opens 1. The corrected number is written
    // back so that the panel shows what was opened.
    number = std::clamp(number, 1, count);
    input->text(std::to_string(number));
    // The replay flag makes RestartLevel ask for the replay menu and switch raceStartUI on.
    RestartLevel(static_cast<int>(type), number, true, false);
}

void GameManager::LevelSelectBonus(engine::Text* input) { LevelSelectType(LevelType::BONUS, input); }
void GameManager::LevelSelectSuperBonus(engine::Text* input) {
    LevelSelectType(LevelType::SUPER_BONUS, input);
}
void GameManager::LevelSelectChallenge(engine::Text* input) { LevelSelectType(LevelType::CHALLENGE, input); }
void GameManager::LevelSelectRace(engine::Text* input) { LevelSelectType(LevelType::RACE, input); }
void GameManager::LevelSelectPortal(engine::Text* input) { LevelSelectType(LevelType::PORTAL, input); }
void GameManager::LevelSelectExLevel(engine::Text* input) { LevelSelectType(LevelType::EX_LEVEL, input); }

}  // namespace com::quivo::game
