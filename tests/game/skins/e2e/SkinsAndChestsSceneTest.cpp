// A player's way through the shop and the chest room on the shipped game scene, through the
// real buttons of a 540x960 screen, with the data folder on disk: what was bought or won is
// still there when the program is killed and started again.
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/autoplay/Autoplayer.h"
#include "game/ball/MovingBall.h"
#include "game/economy/Chest.h"
#include "game/economy/ChestManager.h"
#include "game/economy/CoinManager.h"
#include "game/economy/KeyManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/skins/Character.h"
#include "game/skins/CharacterManager.h"
#include "game/skins/CharacterScrollerTrail.h"
#include "support/DataFolderTest.h"
#include "support/GameSceneBoot.h"
#include "support/SceneTestContext.h"

using namespace com::quivo::game;
using engine::GameObject;
using engine::PlayerPrefs;

namespace {

// One run of the program on the data folder that is open.
struct GameRun {
    // Members are destroyed in reverse order of declaration, so the UI system goes before the
    // scene context that it was placed with.
    cirrus::test::SceneTestContext ctx;
    engine::UiSystem ui;
    GameManager* game = nullptr;
    // Stays null when the scene can't be placed or has no GameManager. At() uses it without a
    // check, so a test must assert that game is set before it looks up a path.
    engine::Transform* interface = nullptr;

    // The status cache and the input queue are static and outlive a run, so they are cleared
    // before the scene is placed. After the loading screen and 30 more frames, the parent of the
    // tap-to-play object becomes the root for the paths given to At, Shown and Tap.
    GameRun() {
        Character::ClearStatusCache();  // a new process reads every status again
        engine::Input::Reset();
        if (!cirrus::test::PlaceGameScene(ctx, ui)) return;
        cirrus::test::WaitOutLoadingScreen(ctx);
        ctx.StepFrames(30);
        game = GameManager::Instance();
        if (game) interface = game->tapToPlayUI->transform()->parent();
    }
    GameObject* At(const std::string& path) {
        engine::Transform* t = interface->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    // False for an unknown path as well as for a hidden object, so a negative check also passes
    // when the path is misspelt.
    bool Shown(const std::string& path) {
        GameObject* go = At(path);
        return go && go->activeInHierarchy();
    }
    // A finger tap in the middle of the object as drawn, then time for what it starts.
    bool Tap(GameObject* go, double seconds) {
        // An absent or hidden object, or one without a RectTransform, can't be tapped. The false
        // result lets the caller's assertion fail at that step.
        auto* rect = go && go->activeInHierarchy() ? go->GetComponent<engine::RectTransform>() : nullptr;
        if (!rect) return false;
        const auto c = rect->GetWorldCorners();
        // Corners 0 and 2 are diagonal opposites, so their mean is the centre. With (100, 200) and
        // (300, 260) the tap lands on (200, 230).
        const engine::Vector2 p{(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
        // A centre on or beyond the edge of the 540x960 screen is out of a finger's reach, so the
        // tap is refused and no event is pushed.
        if (p.x <= 0 || p.x >= 540 || p.y <= 0 || p.y >= 960) return false;
        engine::Input::Push({engine::PointerEvent::Kind::Down, p, 0});
        engine::Input::Push({engine::PointerEvent::Kind::Up, p, 0});
        ctx.Simulate(seconds);
        return true;
    }
    // An unknown path becomes a null object here, which the other overload answers with false.
    bool Tap(const std::string& path, double seconds = 0.8) { return Tap(At(path), seconds); }
    // Tap to play, the bot to the finish, then the complete screen's clips.
    bool PlayLevel() {
        // Fails early when the tap did not start play, so the bot is never built for a level that
        // isn't running.
        if (!Tap("TapToPlay", 0.3) || game->gameState() != GameState::Play) return false;
        Autoplayer bot(game->level->gameObject());
        // The limit of 120 * 60 = 7200 frames ends the loop when the bot gets stuck. The wait for
        // the complete screen below is bounded in the same way, by 600 frames.
        for (int frame = 0; frame < 120 * 60 && game->gameState() == GameState::Play; ++frame) {
            // The bot's events are pushed before the step, so the frame they were made for can use
            // them.
            for (const engine::PointerEvent& e : bot.Frame(*game->movingBall)) engine::Input::Push(e);
            ctx.StepFrame();
        }
        // Play may end with the bot's finger still down. Lifting it here keeps that touch from
        // mixing with the button taps that follow.
        for (const engine::PointerEvent& e : bot.Lift()) engine::Input::Push(e);
        for (int i = 0; i < 600 && game->uiID != 5 && game->uiID != 55; ++i) ctx.StepFrame();
        ctx.Simulate(3.0);
        // The id is read again after the three seconds, so a screen that appeared and was replaced
        // by another does not count as a finished level. Both 5 and 55 are accepted, and a test
        // that needs one of them must check it itself.
        return game->uiID == 5 || game->uiID == 55;
    }
    // Looks at the object that the ball really carries, not at the index in CharacterManager, so a
    // test can hold the two against each other.
    std::string Worn() {
        GameObject* skin = game->movingBall->ball.get();
        auto* c = skin ? skin->GetComponent<Character>() : nullptr;
        return c ? c->characterName : "<none>";
    }
    std::string WornTrail() {
        CharacterManager* characters = CharacterManager::Instance();
        GameObject* t =
            characters->trailsPrefab->transform()->GetChild(characters->currentTrailIndex())->gameObject();
        return t->GetComponent<Character>()->characterName;
    }
};

using PlayerData = cirrus::test::DataFolderTest;

TEST_F(PlayerData, CoinsEarnedBuyARandomBallThatIsWornInPlayAndAfterAKill) {
    // The preferences are written before GameRun is built, so the scene starts from them. A stored
    // 3 means level 4 is played, and 295 coins leave the first ball 5 short of its price of 300,
    // which the level has to earn.
    PlayerPrefs::SetInt(LevelManager::LEVEL_KEY, 3);
    PlayerPrefs::SetInt(CoinManager::COINS_KEY, 295);
    std::string prize;
    int coinsAfter = 0;
    {
        GameRun run;
        ASSERT_NE(run.game, nullptr);
        ASSERT_TRUE(run.PlayLevel()) << "level 4 finished";
        ASSERT_GE(CoinManager::Instance()->coins(), 300) << "enough coins earned for the first ball";
        ASSERT_TRUE(run.Tap("Complete/Lower/Next", 1.0));
        // Screen 9 may come up in place of the start menu. The comma joins both calls under the
        // if, so the menu is forced and given half a second only in that case.
        if (run.game->uiID == 9) run.game->SetMenuUI(0), run.ctx.Simulate(0.5);  // an extra-level offer
        ASSERT_TRUE(run.Tap("MainUI/SkinsButton", 1.0)) << "the shop opens from the start menu";
        ASSERT_TRUE(run.Shown("SkinsPanel/Window/BallsTab"));
        const int before = CoinManager::Instance()->coins();
        // A tenth of a second is enough for the purchase to be decided and charged, while the hops
        // are still running. The checks below read that early choice, and the worn ball is
        // compared with it after they settle.
        ASSERT_TRUE(run.Tap("SkinsPanel/Window/BallsTab/Buy", 0.1));
        prize = run.Worn();
        CharacterManager* characters = CharacterManager::Instance();
        // The manager's index already points at the ball bought, so its name is taken from the
        // prefab child at that index.
        const std::string chosen = characters->charactersPrefab->transform()
                                       ->GetChild(characters->currentCharacterIndex())
                                       ->gameObject()
                                       ->GetComponent<Character>()
                                       ->characterName;
        EXPECT_NE(chosen, "BALL_CLASSIC");
        EXPECT_EQ(CoinManager::Instance()->coins(), before - 300);
        run.ctx.Simulate(3.0);  // the hops settle
        prize = run.Worn();
        EXPECT_EQ(prize, chosen) << "the ball bought is the ball worn";
        // Read before the level starts, so the second run must show this sum although the program
        // was killed in the middle of play.
        coinsAfter = CoinManager::Instance()->coins();
        ASSERT_TRUE(run.Tap("SkinsPanel/Window/Close", 1.0));
        ASSERT_TRUE(run.Tap("TapToPlay", 0.5));
        ASSERT_EQ(run.game->gameState(), GameState::Play);
        EXPECT_EQ(run.Worn(), prize) << "the new ball rolls the level";
        EXPECT_TRUE(run.game->movingBall->ball->activeInHierarchy());
    }
    Restart();  // killed: nothing more reaches the folder
    // The first run was destroyed at the end of its block, so two runs never exist together and
    // the checks below look at what this one loaded.
    GameRun second;
    ASSERT_NE(second.game, nullptr);
    EXPECT_EQ(second.Worn(), prize);
    EXPECT_EQ(CoinManager::Instance()->coins(), coinsAfter);
    // Ownership is stored under the ball's own name with the value 1. The default of 0 makes a
    // missing entry fail.
    EXPECT_EQ(PlayerPrefs::GetInt(prize, 0), 1);
}

TEST_F(PlayerData, ThreeKeysOpenTheChestRoomTheyAreSpentAndTheNextLevelStarts) {
    // Two keys are stored and the level yields one more. 2 + 1 = 3 brings up screen 55 instead of
    // 5, which is why the id is asserted after PlayLevel, which accepts either.
    PlayerPrefs::SetInt(KeyManager::KEYS_KEY, 2);
    int coins = 0;
    {
        GameRun run;
        ASSERT_NE(run.game, nullptr);
        ASSERT_TRUE(run.PlayLevel());
        ASSERT_EQ(run.game->uiID, 55) << "level 1's key made three";
        EXPECT_TRUE(run.Shown("ChestRoom"));
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(run.At("ChestRoom/Keys/Key_" + std::to_string(k))
                          ->GetComponent<engine::Image>()
                          ->spriteName(),
                      "ui/icons/key")
                << "held keys are lit";
        const int before = CoinManager::Instance()->coins();
        auto* room = run.ctx.scene().FindObjectOfType<ChestManager>(true);
        // Each tap spends one key, so the three held at the start come down to 0. The 1.6 seconds
        // give a chest time to open before the next one is tapped.
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(run.Tap("ChestRoom/Chests/Chest_" + std::to_string(i), 1.6));
        int open = 0;
        // Adds the flags of all chests in the room, not just the three tapped, so the sum of 3
        // also shows that no other chest opened.
        for (auto& chest : room->chests) open += chest->isOpen();
        EXPECT_EQ(open, 3);
        EXPECT_EQ(KeyManager::Instance()->keys(), 0);
        EXPECT_GT(CoinManager::Instance()->coins(), before) << "coins won in the room";
        // A fourth tap without keys opens nothing.
        ASSERT_TRUE(run.Tap("ChestRoom/Chests/Chest_3", 0.6));
        // The tap itself had to succeed, so the finger did reach the chest. It stays closed
        // because no key was left.
        EXPECT_FALSE(room->chests[3]->isOpen());
        run.ctx.Simulate(2.0);  // the last chest's coins land, then the offer of more keys
        ASSERT_TRUE(run.Shown("ChestRoom/NoThanks"));
        EXPECT_TRUE(run.Shown("ChestRoom/GetKeys"));
        // A quick player taps NEXT while the room is still fading out.
        ASSERT_TRUE(run.Tap("ChestRoom/NoThanks", 0.1));
        // The screen id has to change within the 0.1 seconds given to the tap, before the room has
        // finished fading.
        EXPECT_EQ(run.game->uiID, 5);
        EXPECT_EQ(run.game->keysCurrent(), 0) << "the key bars show the keys spent";
        // These two direct calls take the place of the tap on NEXT. No time is simulated before
        // them, so they fall inside the fade; a wait here would lose the case being tested.
        run.game->SetMenuUI(5);
        run.game->NextLevel();
        run.ctx.Simulate(1.0);
        EXPECT_FALSE(run.Shown("ChestRoom")) << "no room left over the start menu";
        if (run.game->uiID == 9) run.game->SetMenuUI(0), run.ctx.Simulate(0.5);
        EXPECT_EQ(run.game->uiID, 0);
        EXPECT_EQ(run.game->level->levelId, 2);
        // Taken as the last act of the run, so that it includes the level's coins and those from
        // the chests.
        coins = CoinManager::Instance()->coins();
    }
    Restart();  // killed: nothing more reaches the folder
    GameRun second;
    ASSERT_NE(second.game, nullptr);
    // The folder held 2 keys at the start of the test, so 0 proves that the spending was saved and
    // not just shown.
    EXPECT_EQ(KeyManager::Instance()->keys(), 0);
    EXPECT_EQ(CoinManager::Instance()->coins(), coins);
    EXPECT_EQ(second.game->level->levelId, 2);
}

}  // namespace
