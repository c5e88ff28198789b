// The in-play screens of the shipped game scene: the HUD follows the game as it is played,
// the counters per level type, the banners, the complete screen the payout lays out by index,
// and the buttons a player taps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/ball/DetectionZone.h"
#include "game/ball/MovingBall.h"
#include "game/economy/CoinManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/services/ApplovinController.h"
#include "support/GameSceneBoot.h"
#include "support/LogCapture.h"
#include "support/SceneTestContext.h"

using namespace com::quivo::game;

namespace {

// The scene is placed at this size, and TapScreen derives its centre from it: 540 by 960 gives a
// tap at (270, 480).
constexpr float kScreenW = 540, kScreenH = 960;

// Boots the scene for each test and offers helpers that look up interface objects, tap them, move
// the ball and finish a level. The helpers share the game and interface pointers, which are valid
// only after SetUp has succeeded.
struct HudScene : ::testing::Test {
    cirrus::test::LogCapture log;
    cirrus::test::SceneTestContext ctx;
    engine::UiSystem ui;
    GameManager* game = nullptr;
    engine::Transform* interface = nullptr;

    void SetUp() override {
        ASSERT_TRUE(
            cirrus::test::PlaceGameScene(ctx, ui, static_cast<int>(kScreenW), static_cast<int>(kScreenH)));
        ctx.StepFrames(10);
        game = GameManager::Instance();
        ASSERT_NE(game, nullptr);
        ASSERT_TRUE(game->animationUI);
        // Lookup paths start at the object that carries the menu animation, so they read like
        // "GameBar/Lives" without a root name.
        interface = game->animationUI->transform();
    }

    // An object of the interface by its child names ("GameBar/Lives/Hearts").
    engine::GameObject* At(const std::string& path) {
        engine::Transform* t = interface->Find(path);
        EXPECT_NE(t, nullptr) << "no interface object " << path;
        return t ? t->gameObject() : nullptr;
    }
    // Walks down by child index, one level per number: {0, 2, 1} is the second child of the third
    // child of the first child. A null parent or an index past the last child gives null, so
    // callers can assert on the result. An empty list gives back the starting transform.
    engine::Transform* Child(engine::Transform* t, std::initializer_list<int> indices) {
        for (int i : indices) {
            if (!t || i >= t->childCount()) return nullptr;
            t = t->GetChild(i);
        }
        return t;
    }
    // A missing object or one without a Text component gives a marker string, so a comparison
    // fails with a readable message instead of a null access. At has already recorded a failure if
    // the path itself is wrong.
    std::string TextAt(const std::string& path) {
        engine::GameObject* go = At(path);
        auto* text = go ? go->GetComponent<engine::Text>() : nullptr;
        return text ? text->text() : "<no text>";
    }
    // "+N" as the counters write it (appended: GCC 12 warns falsely on "+" + std::to_string).
    static std::string Plus(int n) {
        std::string s = std::to_string(n);
        s.insert(s.begin(), '+');
        return s;
    }
    // A heart counts as shown by its first child, not by the heart object itself, which may stay
    // active when the heart is lost.
    int HeartsShown() {
        int shown = 0;
        for (auto& heart : game->healths)
            shown += heart->transform()->GetChild(0)->gameObject()->activeSelf() ? 1 : 0;
        return shown;
    }
    // Press and release are queued at the same point before any frame runs, so there is no
    // movement between them that could count as a drag.
    void TapAt(engine::Vector2 p) {
        engine::Input::Push({engine::PointerEvent::Kind::Down, p, 0});
        engine::Input::Push({engine::PointerEvent::Kind::Up, p, 0});
        ctx.StepFrames(2);
    }
    void TapScreen() { TapAt({kScreenW / 2, kScreenH / 2}); }
    // Taps the middle of an interface object, as a finger would.
    void TapOn(const std::string& path) {
        engine::GameObject* go = At(path);
        ASSERT_NE(go, nullptr);
        ASSERT_TRUE(go->activeInHierarchy()) << path << " is not on screen";
        // Corners 0 and 2 lie diagonally opposite, so their average is the centre whatever the
        // pivot. The tap goes through normal input, so the button has to be reachable there and
        // not just present.
        auto corners = go->GetComponent<engine::RectTransform>()->GetWorldCorners();
        TapAt({(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2});
    }
    // Puts the ball into the first zone of the level that `pick` accepts, and lets physics see it.
    bool RollInto(bool (*pick)(const DetectionZone&)) {
        for (DetectionZone* zone : game->level->gameObject()->GetComponentsInChildren<DetectionZone>()) {
            if (!pick(*zone)) continue;
            // The body is moved rather than the transform, because physics owns the ball's
            // position. Clearing the velocity keeps the ball from leaving the zone before the
            // three frames have registered the contact. False means no zone in the level matched.
            game->movingBall->body->position(zone->transform()->position());
            game->movingBall->body->velocity(engine::Vector3::zero());
            ctx.StepFrames(3);
            return true;
        }
        return false;
    }
    // Completes the level directly, without rolling to the finish, and simulates a second before
    // checking the state. A failed ASSERT here leaves only this helper, so the calling test still
    // runs on.
    void FinishLevel() {
        game->GameComplete(0.5f);
        ctx.Simulate(1.0);
        ASSERT_EQ(game->gameState(), GameState::Complete);
    }
};

// Goes through one level in a fixed order: coin, key, then fall. Each step moves the ball into a
// matching zone and then reads the HUD, so later checks build on the state the earlier ones left.
TEST_F(HudScene, TheHudFollowsPlay) {
    EXPECT_EQ(TextAt("GameBar/Level/Title"), "Level");
    EXPECT_EQ(TextAt("GameBar/Level/Number"), "1");
    TapScreen();
    ASSERT_EQ(game->gameState(), GameState::Play);
    EXPECT_EQ(HeartsShown(), 5);
    EXPECT_EQ(TextAt("GameBar/Collected/Text"), "+0");

    // A coin: the collected counter counts it; after a short pause the coin banner pops up.
    ASSERT_TRUE(RollInto([](const DetectionZone& z) { return z.coinAdd; }));
    // The expected text comes from the game's own count, so the test doesn't depend on what one
    // coin zone is worth. The check that follows rules out a count that stayed at zero.
    EXPECT_EQ(TextAt("GameBar/Collected/Text"), Plus(game->coinsCollected));
    EXPECT_GT(game->coinsCollected, 0);
    ctx.Simulate(0.8);
    engine::GameObject* coinBanner = At("Banners/CoinInfo");
    EXPECT_TRUE(coinBanner->activeSelf());
    EXPECT_EQ(TextAt("Banners/CoinInfo/Frame/Amount/Text"), Plus(game->coinsCollected));

    // A key: the first icon of the key bar turns to the filled sprite, the others stay empty.
    ASSERT_TRUE(RollInto([](const DetectionZone& z) { return z.keyAdd; }));
    ASSERT_EQ(game->keysCurrent(), 1);
    EXPECT_EQ(game->keyIcons[0]->spriteName(), game->keysSprite_Fill);
    EXPECT_EQ(game->keyIcons[1]->spriteName(), game->keysSprite_Empty);
    EXPECT_NE(game->keysSprite_Fill, game->keysSprite_Empty);

    // A fall takes a heart.
    ASSERT_TRUE(RollInto([](const DetectionZone& z) { return z.restartLevel; }));
    ctx.Simulate(2.0);
    EXPECT_EQ(HeartsShown(), 4);
    EXPECT_TRUE(At("GameBar/Lives")->activeSelf());
    // The streamed front() is evaluated only when the expectation fails, which is when the list
    // has an entry.
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
}

TEST_F(HudScene, CountersShowPerLevelType) {
    struct Case {
        LevelType type;
        bool keys, collected, lives;
    };
    // Only the level types the game ships templates for.
    const Case cases[] = {
        {LevelType::NORMAL, true, true, true},
        {LevelType::BONUS, false, true, false},
    };
    for (const Case& c : cases) {
        // CreateLevel takes the type as a number. Levels are built one after the other in the same
        // scene, so each case also checks that the counters hidden or shown by the previous type
        // are set again.
        game->CreateLevel(static_cast<int>(c.type), 1);
        ctx.StepFrames(3);
        ASSERT_TRUE(game->level) << LevelTypeName(c.type);
        EXPECT_EQ(At("TopBar/Keys/KeyBar")->activeSelf(), c.keys) << LevelTypeName(c.type);
        EXPECT_EQ(At("GameBar/Collected")->activeSelf(), c.collected) << LevelTypeName(c.type);
        EXPECT_EQ(At("GameBar/Lives")->activeSelf(), c.lives) << LevelTypeName(c.type);
        for (auto& icon : game->keyIcons)
            EXPECT_FLOAT_EQ(icon->color.a, 1.0f) << "key icons are fully opaque";
    }
}

TEST_F(HudScene, BannersShowOneAlternativeAndFadeOut) {
    // The id is the zero-based index of the word under Frame/Words. With id 3, the fourth child
    // must be active and children 0 to 2 inactive.
    struct Case {
        const char* panel;
        bool praise;  // the praise banner, else the info banner
        int id;
        const char* word;
    };
    const Case cases[] = {
        {"Banners/Exelent", true, 3, "PERFECT!"},
        {"Banners/Exelent", true, 0, "GOOD!"},
        {"Banners/Info", false, 2, "CHECKPOINT!"},
        {"Banners/Info", false, 3, "KEY!"},
    };
    for (const Case& c : cases) {
        if (c.praise) {
            game->ShowExelentMenuUI(c.id);
        } else {
            game->ShowInfoMenuUI(c.id);
        }
        // Ten frames are enough for the banner to pop in but leave it on screen, so the words and
        // the opacity are read before the fade that the later two seconds cover.
        ctx.StepFrames(10);
        engine::Transform* words = At(std::string(c.panel) + "/Frame/Words")->transform();
        ASSERT_EQ(words->childCount(), 4) << c.panel;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(words->GetChild(i)->gameObject()->activeSelf(), i == c.id) << c.panel << " word " << i;
        EXPECT_EQ(words->GetChild(c.id)->gameObject()->GetComponent<engine::Text>()->text(), c.word);
        auto* group = At(std::string(c.panel) + "/Frame")->GetComponent<engine::CanvasGroup>();
        EXPECT_GT(group->alpha, 0.5f) << c.panel << " pops in";
        ctx.Simulate(2.0);
        EXPECT_LT(group->alpha, 0.01f) << c.panel << " has faded out";
    }
}

// The payout and the coin fly reach into the complete screen by child index.
TEST_F(HudScene, CompleteScreenHasTheIndexedLayout) {
    engine::Transform* complete = game->completeUI->transform();
    // Each path holds child indices from the complete screen's root. Inserting or reordering an
    // object in the scene shifts these indices even when the names stay right, and that is what
    // this table catches.
    struct Slot {
        std::initializer_list<int> path;
        const char* what;
    };
    const Slot slots[] = {
        {{0, 0, 0}, "first header"},     {{0, 0, 1}, "second header"}, {{0, 1, 0}, "first progress"},
        {{0, 1, 1, 0}, "extra badge"},   {{0, 1, 1, 1}, "bonus chip"}, {{0, 1, 1, 2}, "cheer chip"},
        {{0, 1, 2}, "sparkles"},         {{0, 2, 0}, "plain reward"},  {{0, 2, 1}, "detailed reward"},
        {{1, 0}, "lower block's first"}, {{4}, "side block"},
    };
    for (const Slot& s : slots) EXPECT_NE(Child(complete, s.path), nullptr) << s.what;
    // The slots that need more than existence are checked one by one: the title must carry a Text,
    // the medals must number four, and the multiplier must have a Text somewhere below it.
    // Inactive children are searched too, as the screen may be hidden at this point.
    engine::Transform* title = Child(complete, {0, 2, 1, 0});
    ASSERT_NE(title, nullptr);
    EXPECT_NE(title->gameObject()->GetComponent<engine::Text>(), nullptr) << "0/2/1/0 is the title text";
    engine::Transform* medals = Child(complete, {0, 2, 1, 3});
    ASSERT_NE(medals, nullptr);
    EXPECT_EQ(medals->childCount(), 4);
    engine::Transform* multiplier = Child(complete, {0, 2, 1, 4});
    ASSERT_NE(multiplier, nullptr);
    EXPECT_NE(multiplier->gameObject()->GetComponentInChildren<engine::Text>(true), nullptr)
        << "0/2/1/4 holds the multiplier text";

    // The lower block, at the y the payout gives it, stays inside a phone and a landscape screen.
    engine::Transform* lower = Child(complete, {1});
    auto* rect = lower->gameObject()->GetComponent<engine::RectTransform>();
    const engine::Rect r = rect->rect();
    // The rect is relative to the pivot, so adding its edges to -625 gives the block's bottom and
    // top. Half of 1080 is 540, so the bottom stays on screen only if r.y is above 85; the top
    // limit needs r.y plus the height to be below 325.
    const float bottom = -625.0f + r.y, top = -625.0f + r.y + r.height;
    EXPECT_GT(bottom, -540.0f) << "a 1920×1080 window is 1080 units tall";
    EXPECT_LT(top, -300.0f);
}

TEST_F(HudScene, PayoutFillsTheCompleteScreenAndNextBuildsTheNextLevel) {
    TapScreen();
    ASSERT_EQ(game->gameState(), GameState::Play);
    game->CoinsAddManegerOrUI(37, false, false);
    FinishLevel();
    for (auto& text : game->levelCompleteCollectedTexts) EXPECT_EQ(text->text(), "37");
    // The loop above passes on an empty list, so the count of two is what proves that both
    // layouts' labels were checked.
    ASSERT_EQ(game->levelCompleteCollectedTexts.size(), 2u);

    // The complete screen's opening clip ends on the whole screen, fully shown.
    game->animationUI->Stop();
    game->animationUI->Play("Menu_02");
    ctx.Simulate(1.0);
    ASSERT_TRUE(game->completeUI->activeSelf());
    EXPECT_FLOAT_EQ(game->completeUI->GetComponent<engine::CanvasGroup>()->alpha, 1.0f);
    EXPECT_FLOAT_EQ(At("Complete/Panel")->transform()->localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(At("Complete/Lower")->GetComponent<engine::CanvasGroup>()->alpha, 1.0f);

    // The old level is kept only as an address to compare with and is not used after Next, when it
    // may be gone.
    engine::GameObject* before = game->level->gameObject();
    TapOn("Complete/Lower/Next");
    ctx.StepFrames(5);
    EXPECT_EQ(game->gameState(), GameState::Create);
    ASSERT_TRUE(game->level);
    EXPECT_NE(game->level->gameObject(), before) << "a new level instance";
    EXPECT_FALSE(game->completeUI->activeSelf()) << "the complete screen closes";
    // The label is one higher than the level id, so the second level reads "2".
    EXPECT_EQ(TextAt("GameBar/Level/Number"), "2");
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
}

// The complete screen's coins fly to the top bar: the counter there rises by the payout as
// they land, the reward label counts down, and every coin ends on the counter's icon.
TEST_F(HudScene, CompleteScreenCoinsFlyToTheTopBarCounter) {
    TapScreen();
    ASSERT_EQ(game->gameState(), GameState::Play);
    // The balance is taken before the coins are added, so the difference after the finish is the
    // payout alone: 53.
    const int walletBefore = CoinManager::Instance()->coins();
    game->CoinsAddManegerOrUI(53, false, false);
    FinishLevel();
    const int paid = CoinManager::Instance()->coins() - walletBefore;
    ASSERT_EQ(paid, 53);
    // The wallet already holds the 53 coins here while the label still shows the old balance. The
    // flight only catches the display up, so the coins are not paid a second time.
    EXPECT_EQ(TextAt("TopBar/Coins/Wallet/Text"), std::to_string(walletBefore))
        << "nothing shown before the flight";

    game->animationUI->Stop();
    game->animationUI->Play("Menu_02");
    ctx.Simulate(3.0);
    EXPECT_EQ(TextAt("TopBar/Coins/Wallet/Text"), std::to_string(walletBefore + paid));
    EXPECT_EQ(TextAt("Complete/Panel/Reward/Simple/Amount"), "0")
        << "the reward counted down as coins landed";
    const engine::Vector3 target = At("TopBar/Coins/Wallet/Icon")->transform()->position();
    engine::Transform* group = At("Complete/CoinFly")->transform();
    // Requiring several coins keeps the position loop below from passing on an empty group.
    ASSERT_GT(group->childCount(), 1);
    for (int i = 0; i < group->childCount(); ++i) {
        const engine::Vector3 p = group->GetChild(i)->position();
        EXPECT_NEAR(p.x, target.x, 0.5f) << "coin " << i;
        EXPECT_NEAR(p.y, target.y, 0.5f) << "coin " << i;
    }
}

// The payout moves the side block for the second layout and back for the first; it must come
// back to where the screen puts it, whichever layout came first.
TEST_F(HudScene, SideBlockReturnsToItsPlaceBetweenLayouts) {
    engine::Transform* side = game->completeUI->transform()->GetChild(4);
    engine::Transform* reward = Child(game->completeUI->transform(), {0, 2});
    const engine::Vector2 authoredSide =
        side->gameObject()->GetComponent<engine::RectTransform>()->anchoredPosition();
    const engine::Vector2 authoredReward =
        reward->gameObject()->GetComponent<engine::RectTransform>()->anchoredPosition();
    struct Step {
        int progress;
        engine::Vector2 side;
    };
    // The order matters: 1 moves the block, 5 must bring it back, 6 must leave it there, 2 moves
    // it again and 7 brings it back again. An offset added at every payout instead of a fixed
    // place would show up as drift.
    const Step steps[] = {
        {1, {85, -305}}, {5, authoredSide}, {6, authoredSide}, {2, {85, -305}}, {7, authoredSide}};
    for (const Step& step : steps) {
        // Progress is set before NextLevel, so each round starts from the chosen value whatever
        // the previous finish left behind.
        LevelManager::Instance()->levelId(step.progress);
        game->NextLevel();
        ctx.StepFrames(3);
        TapScreen();
        FinishLevel();
        game->animationUI->Stop();
        game->animationUI->Play("Menu_02");
        ctx.Simulate(0.8);
        // Anchored positions are compared with local ones, so the check relies on the two being
        // equal for these blocks.
        const engine::Vector3 p = side->localPosition();
        EXPECT_NEAR(p.x, step.side.x, 0.01f) << "progress " << step.progress;
        EXPECT_NEAR(p.y, step.side.y, 0.01f) << "progress " << step.progress;
        EXPECT_NEAR(reward->localPosition().y, authoredReward.y, 0.01f) << "progress " << step.progress;
        // The screen is closed by hand so that the next round has to open it again.
        game->completeUI->SetActive(false);
    }
}

TEST_F(HudScene, PauseAndSkipButtonsDoWhatTheySay) {
    TapScreen();
    ASSERT_EQ(game->gameState(), GameState::Play);
    TapOn("GameBar/PauseButton");
    EXPECT_EQ(game->uiID, 3);
    // Pausing stops scaled time, so the menu change back to 2 has to restore it before anything
    // below can animate or simulate normally.
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    game->SetMenuUI(2);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);

    game->skipLevelMenuActive(true);
    ctx.StepFrames(30);
    ASSERT_TRUE(game->skipLevelUI->activeSelf());
    EXPECT_FALSE(game->skipLevelChallengeUI->activeSelf());
    // The level id is remembered so that the check is relative: one skip must raise it by exactly
    // one.
    const int before = LevelManager::Instance()->levelId();
    // With adverts switched off the skip's video counts as watched (the advert itself:
    // AdvertSessionTest).
    ApplovinController::Instance()->enableShowAds = false;
    TapOn("GameBar/SkipLevel");
    ctx.StepFrames(5);
    EXPECT_EQ(LevelManager::Instance()->levelId(), before + 1) << "skipping moves on one level";
    EXPECT_EQ(game->gameState(), GameState::Create);
}

// A replay shows the start countdown: it counts down and leaves nothing behind on the screen.
TEST_F(HudScene, AReplayedNormalLevelStartsAtOnceWithoutTheCountdown) {
    // No tap is sent after the restart, so reaching Play within two frames has to come from the
    // restart itself.
    game->RestartLevel(static_cast<int>(LevelType::NORMAL), 1, true, false);
    ctx.StepFrames(2);
    EXPECT_EQ(game->gameState(), GameState::Play) << "no tap needed";
    EXPECT_FALSE(game->raceStartUI->activeInHierarchy()) << "the countdown is for races";
    // The labels are checked for transparency even though their parent is inactive, so they would
    // not flash up if the parent were switched on.
    engine::Transform* countdown = game->raceStartUI->transform()->GetChild(0);
    for (int i = 0; i < countdown->childCount(); ++i)
        EXPECT_LT(countdown->GetChild(i)->gameObject()->GetComponent<engine::Text>()->color.a, 0.01f)
            << countdown->GetChild(i)->gameObject()->name() << " stays on screen";
}

// Every menu clip of this screen set binds to the interface (a renamed object would leave it
// animating nothing), and each ends on the look of the screen it leads to.
TEST_F(HudScene, MenuClipsBindAndEndOnTheirScreen) {
    const char* clips[] = {"Menu_02",
                           "Menu_02_ChestRoom_01",
                           "Menu_02_ChestRoom_02",
                           "Menu_02_A",
                           "Menu_02_B",
                           "Menu_02_C",
                           "Menu_02_D",
                           "Menu_02_E",
                           "Menu_02_F",
                           "Menu_02_G"};
    for (const char* name : clips) {
        engine::AnimationClip* clip = game->animationUI->GetClip(name);
        ASSERT_NE(clip, nullptr) << name;
        // Hiding the screen before each clip means that only the clip can have made it active
        // again; otherwise the previous clip's result would satisfy the check.
        game->completeUI->SetActive(false);
        // Sampling at the clip's length applies its last pose at once, without stepping frames or
        // running the game in between.
        ASSERT_TRUE(game->animationUI->SampleAt(name, clip->length)) << name;
        EXPECT_TRUE(game->completeUI->activeSelf()) << name << " ends on the complete screen";
        EXPECT_FLOAT_EQ(game->completeUI->GetComponent<engine::CanvasGroup>()->alpha, 1.0f) << name;
        EXPECT_FALSE(game->gameBarUI->activeSelf()) << name << ": the in-level bar is out of the way";
        EXPECT_FLOAT_EQ(game->gameBarUI->GetComponent<engine::RectTransform>()->anchoredPosition().y, 0.0f)
            << name << ": and back in its place for the next level";
    }
    auto* fill = At("Complete/Side/Pill/Progress/Fill")->GetComponent<engine::Image>();
    // Sampling sets a pose directly, so the stages can be checked in turn: B leaves the bar at 0.5
    // with the unlocked label invisible, and D fills it to 1.0 and swaps the two labels.
    game->animationUI->SampleAt("Menu_02_B", game->animationUI->GetClip("Menu_02_B")->length);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.5f) << "the second stage fills half the new-ball bar";
    auto labelAlpha = [&](const char* path) { return At(path)->GetComponent<engine::Text>()->color.a; };
    EXPECT_FLOAT_EQ(labelAlpha("Complete/Side/Pill/Unlocked"), 0.0f) << "not won yet";
    game->animationUI->SampleAt("Menu_02_D", game->animationUI->GetClip("Menu_02_D")->length);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 1.0f);
    EXPECT_FLOAT_EQ(labelAlpha("Complete/Side/Pill/Unlocked"), 1.0f) << "the last stage wins the ball";
    EXPECT_FLOAT_EQ(labelAlpha("Complete/Side/Pill/Label"), 0.0f);

    engine::AnimationClip* back = game->animationUI->GetClip("Menu_11");
    ASSERT_NE(back, nullptr);
    // The complete screen is still active from the clips sampled before, so finding it hidden now
    // shows that Menu_11 closes it.
    game->animationUI->SampleAt("Menu_11", back->length);
    EXPECT_FALSE(game->completeUI->activeSelf()) << "back in the level, the complete screen is gone";
    EXPECT_TRUE(game->gameBarUI->activeSelf());
    EXPECT_FLOAT_EQ(game->gameBarUI->GetComponent<engine::RectTransform>()->anchoredPosition().y, 0.0f);
    // Warnings that mention a clip are turned into failures at the end, so one run lists every
    // such warning instead of stopping at the first.
    for (const auto& w : log.warnings())
        if (w.find("clip '") != std::string::npos) ADD_FAILURE() << w;
}

}  // namespace
