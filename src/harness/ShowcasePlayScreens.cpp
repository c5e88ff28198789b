// The showcase's screens of a level in play: rolling, pause, the frozen frame, falls, the
// finish and the chest room after it, and a portal level from the chooser.
#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "game/economy/ChestManager.h"
#include "game/economy/KeyManager.h"
#include "game/flow/ExtraLevelButtonUI.h"
#include "game/flow/GameManager.h"
#include "game/flow/MenuId.h"
#include "harness/ShowcaseDriver.h"
#include "harness/ShowcaseScreens.h"

namespace cirrus::showcase {

namespace {

using com::quivo::game::GameState;
namespace MenuId = com::quivo::game::MenuId;

bool PlayScreen(Driver& d) {
    d.IntoTheLevel();
    d.Play(0.5f);
    return true;
}

bool Pause(Driver& d) {
    d.IntoTheLevel();
    d.LiftFinger();
    d.game().SetMenuUI(MenuId::Pause);
    d.Step(30);
    return d.Check(d.game().uiID == MenuId::Pause, "the pause menu did not open");
}

bool Freeze(Driver& d) {
    d.IntoTheLevel();
    d.Play(0.2f);
    d.LiftFinger();
    d.game().SkipLevelAdsOpen();  // the frame freezes while an advert would show
    d.Step(3);
    return true;
}

// One fall: a heart lost, the ready prompt over the level and the skip offer.
bool Ready(Driver& d) {
    d.IntoPlay();
    d.Play(2.5f);
    d.LiftFinger();
    d.game().RestartEvent();
    d.game().Restart(nullptr);
    d.RenderOn();
    d.Seconds(1.0f);
    return d.Check(d.game().uiID == MenuId::Ready, "the ready prompt did not open");
}

// Five falls, each as the fall zone reports one, with a tap to go again in between.
bool OutOfLives(Driver& d) {
    d.IntoPlay();
    for (int fall = 0; fall < 5; ++fall) {
        d.Play(0.5f);
        d.LiftFinger();
        d.game().RestartEvent();
        d.game().Restart(nullptr);
        d.Seconds(0.3f);
        if (fall < 4) d.StartPlay();
    }
    d.RenderOn();
    d.Seconds(0.5f);
    return true;
}

// The bot to the finish, the ball rolling on while the completion routine waits, then the
// complete screen's clip.
void Finish(Driver& d) {
    auto& game = d.game();
    d.Play(120.0f, [&game] { return game.gameState() == GameState::Complete; });
    if (game.gameState() != GameState::Complete) {
        engine::Log::Warning("screens: the bot did not reach the finish; completing the level directly");
        game.GameComplete(3.5f);
    }
    d.Play(3.6f);
    d.LiftFinger();
    d.RenderOn();
    d.Seconds(1.5f);
}

bool Complete(Driver& d) {
    d.IntoPlay();
    Finish(d);
    return d.Check(d.game().uiID == MenuId::Complete || d.game().uiID == MenuId::CompleteChestRoom,
                   "the complete screen did not open");
}

// Two keys held: level 1's key makes three and the chest room opens after it; `open` opens
// a diagonal of the grid.
bool ChestRoom(Driver& d, bool open) {
    d.IntoPlay();
    if (auto* keys = com::quivo::game::KeyManager::Instance()) keys->keys(2);
    d.game().keysCurrent(2);
    Finish(d);
    if (!d.Check(d.game().uiID == MenuId::CompleteChestRoom, "the chest room did not open")) return false;
    d.Seconds(1.0f);
    if (open)
        if (auto* room = d.runtime().scene().FindObjectOfType<com::quivo::game::ChestManager>())
            for (int i = 0; i < 3; ++i) {
                room->OpenChest(i * 4);
                d.Seconds(1.2f);
            }
    return true;
}
bool ChestRoomShut(Driver& d) { return ChestRoom(d, false); }
bool ChestRoomOpen(Driver& d) { return ChestRoom(d, true); }

// Level 14 offers a portal level: played from the chooser's button, its first portal ahead,
// or the ball through it in the other world.
bool Portal(Driver& d, bool passed) {
    auto& game = d.game();
    game.LevelSelect(13);
    d.Seconds(0.5f);
    game.CardsMenuShow();
    d.Seconds(1.0f);
    engine::GameObject* chooser = game.extraLevelButtonUI ? game.extraLevelButtonUI->gameObject() : nullptr;
    engine::Transform* play = chooser ? chooser->transform()->Find("Window/Play") : nullptr;
    engine::Button* button = play ? play->gameObject()->GetComponent<engine::Button>() : nullptr;
    if (!button) return d.Check(false, "the chooser has no play button");
    button->Press();
    d.Seconds(1.0f);
    d.StartPlay();
    d.Play(passed ? 4.0f : 1.2f);
    return d.Check(game.levelType == com::quivo::game::LevelType::PORTAL, "no portal level");
}
bool PortalAhead(Driver& d) { return Portal(d, false); }
bool PortalPassed(Driver& d) { return Portal(d, true); }

}  // namespace

std::vector<Screen> PlayScreens() {
    return {{"play", PlayScreen},
            {"pause", Pause},
            {"complete", Complete},
            {"outoflives", OutOfLives},
            {"ready", Ready},
            {"freeze", Freeze},
            {"portal", PortalAhead},
            {"portal_passed", PortalPassed},
            {"chestroom", ChestRoomShut},
            {"chestroom_open", ChestRoomOpen}};
}

}  // namespace cirrus::showcase
