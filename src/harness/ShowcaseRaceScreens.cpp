// The showcase's race screens: race 1 replayed, its countdown, the bot racing the ghosts,
// and the finish with its place and prize.
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/MenuId.h"
#include "game/flow/levelExtraManager.h"
#include "harness/ShowcaseDriver.h"
#include "harness/ShowcaseScreens.h"

namespace cirrus::showcase {

namespace {

using com::quivo::game::GameState;
using com::quivo::game::LevelType;
namespace MenuId = com::quivo::game::MenuId;

// Race 1 replayed from the start menu; true once it is open (its countdown starts it).
bool OpenRace(Driver& d) {
    d.LeaveChooser();
    d.RenderOff();
    auto* levels = com::quivo::game::LevelManager::Instance();
    auto* races = levels ? levels->ExtraManager(LevelType::RACE) : nullptr;
    if (!races) return d.Check(false, "the scene has no race catalogue");
    races->LevelOpen(1);
    d.game().RestartLevel(static_cast<int>(LevelType::RACE), 1, true, false);
    return true;
}

// Through the countdown into the race.
bool Racing(Driver& d) {
    if (!OpenRace(d)) return false;
    d.Seconds(3.3f);
    return d.Check(d.game().gameState() == GameState::Play, "the countdown did not start the race");
}

bool Countdown(Driver& d) {
    if (!OpenRace(d)) return false;
    d.RenderOn();
    d.Seconds(0.3f);  // "3" is up
    return d.Check(d.game().raceStartUI && d.game().raceStartUI->activeInHierarchy(), "no countdown");
}

bool Race(Driver& d) {
    if (!Racing(d)) return false;
    d.Play(0.4f);  // the ghosts pull away beside the ball
    d.RenderOn();
    d.Play(0.1f);
    return true;
}

bool RaceFinish(Driver& d) {
    if (!Racing(d)) return false;
    auto& game = d.game();
    d.Play(120.0f, [&game] { return game.gameState() == GameState::Complete; });
    d.Play(3.6f);
    d.LiftFinger();
    d.RenderOn();
    d.Seconds(0.9f);  // the prize is up before its coins fly to the counter
    return d.Check(game.uiID == MenuId::Complete, "the complete screen did not open");
}

}  // namespace

std::vector<Screen> RaceScreens() {
    return {{"race-countdown", Countdown}, {"race", Race}, {"race-finish", RaceFinish}};
}

}  // namespace cirrus::showcase
