/*
 * Checks the menu choices GameManager makes around the end of a level: skin-unlock stages, the
 * rate-us prompt, the extra-level offer and a waiting app update, and also the settings buttons.
 * Most tests build a MenuRouterFixture, call one GameManager method and read the outcome from the
 * last clip, the menu events, object visibility, the stored preferences or the log. The fixture
 * wipes the preferences before it builds the game, so looped cases do not affect each other. The
 * switch-button test builds its scene by hand, because its buttons must be wired before
 * GameManager wakes.
 */
#include <gtest/gtest.h>

#include "engine/platform/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/flow/MenuRouterFixture.h"
#include "game/presentation/SoundManager.h"
#include "game/presentation/VibrationManager.h"
#include "game/services/AppInfo.h"
#include "game/skins/Character.h"
#include "game/skins/CharacterManager.h"
#include "game/skins/CharacterUnlockManager.h"
#include "support/LogCapture.h"

using namespace com::quivo::game;
using cirrus::test::LogCapture;
using cirrus::test::MenuRouterFixture;

namespace {

// Compares whole lines, so "rateUsShow: 1" is not satisfied by "rateUsShow: 10". The log level is
// ignored.
bool Logged(const LogCapture& log, const std::string& text) {
    for (const auto& line : log.lines())
        if (line.text == text) return true;
    return false;
}

// Three display balls ("Ball_0" … "Ball_2") offered in the order 1, 2, 3, and a ball catalogue
// with the same three, so selecting the unlocked ball has somewhere to land.
struct SkinUnlockFixture : MenuRouterFixture {
    CharacterUnlockManager* unlock = nullptr;
    engine::GameObject* balls = nullptr;
    CharacterManager* characters = nullptr;

    SkinUnlockFixture() {
        balls = g.ctx.Create("UnlockBalls");
        engine::GameObject* catalogue = g.ctx.Create("Catalogue");
        for (int i = 0; i < 3; ++i) {
            // Both sets carry the same names on purpose: the name is the key an unlock is stored
            // under, and it ties the ball on display to its catalogue entry.
            for (engine::GameObject* parent : {balls, catalogue})
                g.ctx.Create("Ball_" + std::to_string(i), parent->transform())
                    ->AddComponent<Character>()
                    ->characterName = "Ball_" + std::to_string(i);
        }
        unlock = g.ctx.Create("Unlock")->AddComponent<CharacterUnlockManager>();
        unlock->skinUnlockBalls = balls;
        // These ids count from 1 while child indexes count from 0, so id 3 stands for Ball_2.
        unlock->skinRandomIdList = {1, 2, 3};
        characters = g.ctx.Create("Characters")->AddComponent<CharacterManager>();
        characters->charactersPrefab = catalogue;
    }
    // Takes the child index, not the id from skinRandomIdList.
    bool BallShown(int i) const { return balls->transform()->GetChild(i)->gameObject()->activeSelf(); }
};

TEST(MenuRouterSkinUnlock, CompletedLevelsStepThroughTheFourStagesThenTheAdvertWhenNothingIsLeft) {
    SkinUnlockFixture f;
    // Each call moves the stored stage on by one, so the order of this list matters. The ball on
    // display stays the same through all four.
    for (const char* stage : {"Menu_02_A", "Menu_02_B", "Menu_02_C", "Menu_02_D"}) {
        f.game->SetUnlockSkinMenu(false);
        EXPECT_EQ(f.Clip(), stage);
        EXPECT_TRUE(f.ClipPlaying());
        EXPECT_TRUE(f.BallShown(0) && !f.BallShown(1)) << "the first ball is on display";
    }
    f.game->SetUnlockSkinMenu(false);
    EXPECT_EQ(f.Clip(), "Menu_02_A") << "not taken: the next ball starts from the first stage";
    EXPECT_TRUE(f.BallShown(1) && !f.BallShown(0));

    // Unlocks the balls directly, without the reward path, so that the next call finds nothing to
    // offer.
    for (int i = 0; i < 3; ++i)
        f.balls->transform()->GetChild(i)->gameObject()->GetComponent<Character>()->Unlock();
    f.game->SetUnlockSkinMenu(false);
    // The fixture sets UnlockSkinExit to the game's advert hook, which does this counting.
    EXPECT_EQ(f.g.advertRequests, 1) << "every ball owned: an interstitial instead";
    // Clip() still names the stage started by the earlier call; ClipPlaying() is what shows that
    // no new one began.
    EXPECT_EQ(f.Clip(), "Menu_02_A") << "no stage clip";
    EXPECT_FALSE(f.ClipPlaying());
}

TEST(MenuRouterSkinUnlock, AfterTheVideoTheStageClipFollowsTheStoredStep) {
    struct Case {
        int stored;
        const char* clip;  // "" = nothing plays
        int storedAfter;   // SMID afterwards
        bool recomputed;   // the next step was taken at once
    };
    // 2 and 3 set the step to 3 and advance at once: the target moves on and the step resets.
    const Case cases[] = {
        {1, "Menu_02_E", 3, false}, {2, "Menu_02_F", 0, true}, {3, "Menu_02_G", 0, true}, {0, "", 0, false}};
    for (const Case& c : cases) {
        // A new fixture for each case, since the step and the target are stored preferences and
        // would carry over.
        SkinUnlockFixture f;
        // Puts the stored step in place before the call, as if earlier levels had led up to it.
        f.unlock->skinUnlockMenuId(c.stored);
        // An unrelated clip is left running so that the stop can be seen even in the case where no
        // stage clip follows.
        f.clips->Play("Menu_03");
        f.game->SetUnlockSkinMenu(true);
        EXPECT_FALSE(f.clips->IsPlaying("Menu_03")) << "the player is stopped first";
        if (*c.clip) {
            EXPECT_EQ(f.Clip(), c.clip) << c.stored;
        } else {
            EXPECT_FALSE(f.ClipPlaying()) << c.stored;
        }
        // The default of -1 tells a missing key from a stored 0.
        EXPECT_EQ(engine::PlayerPrefs::GetInt("SMID", -1), c.storedAfter) << c.stored;
        // SID is the position in the offer order. With step 2 stored, Menu_02_F plays, SMID ends
        // at 0 and SID moves from 0 to 1; with step 1, SMID becomes 3 and SID stays 0.
        EXPECT_EQ(engine::PlayerPrefs::GetInt("SID", 0), c.recomputed ? 1 : 0) << c.stored;
    }
}

TEST(MenuRouterSkinUnlock, TheVideoRewardUnlocksAndSelectsTheBallOnDisplay) {
    SkinUnlockFixture f;
    // Puts Ball_2 first, so that position in the order (0), id (3) and child index (2) all differ
    // and a mix-up between them would show. It is set before the first call, which picks the ball.
    f.unlock->skinRandomIdList = {3, 1, 2};
    f.game->SetUnlockSkinMenu(false);
    ASSERT_TRUE(f.BallShown(2));
    f.game->SkinUnlock();
    EXPECT_TRUE(f.balls->transform()->GetChild(2)->gameObject()->GetComponent<Character>()->IsUnlocked());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Ball_2", 0), 1);
    EXPECT_EQ(f.characters->currentCharacterIndex(), 2);
    EXPECT_EQ(CharacterManager::currentCharacter->name(), "Ball_2");
    // An assertion, because the lines below read the last event and would have nothing to read
    // without one.
    ASSERT_EQ(f.Events("skin_unlock"), 1);
    const auto& event = f.analytics->events().back();
    // Parameters are read by position, so their order in the event is part of what is tested: ball
    // name, kind, source.
    EXPECT_EQ(std::get<std::string>(event.parameters[0].second), "Ball_2");
    EXPECT_EQ(std::get<std::string>(event.parameters[1].second), "ball");
    EXPECT_EQ(std::get<std::string>(event.parameters[2].second), "specific_ads");
}

TEST(MenuRouterRateUs, ThePromptCountsItsShowingsAndARatedPlayerGoesToTheStore) {
    MenuRouterFixture f;
    auto* info = f.g.ctx.Create("AppInfo")->AddComponent<AppInfo>();
    info->BUNDLE_ID = "com.quivo.cirrus";
    // Builds the store link from BUNDLE_ID, so the id has to be set first.
    info->CompleteLinks();
    std::vector<std::string> opened;
    engine::Application::SetUrlHandler([&](const std::string& url) { opened.push_back(url); });
    engine::Application::SetPlatformOverride(engine::RuntimePlatform::Android);

    // Starts after the fixture is built, so its set-up lines are not captured.
    LogCapture log;
    f.game->RateUsMenu(true);
    EXPECT_TRUE(f.rateUs->activeSelf());
    // The counter already includes this showing, while the rating logged below is still 0.
    EXPECT_EQ(f.rate->rateUsShow(), 1);
    EXPECT_TRUE(Logged(log, "rateUs: 0"));
    EXPECT_TRUE(Logged(log, "rateUsShow: 1"));
    EXPECT_TRUE(opened.empty());
    f.game->RateUsMenu(false);
    EXPECT_FALSE(f.rateUs->activeSelf());

    f.rate->RateApp(4);  // recorded, no store page
    EXPECT_TRUE(opened.empty());
    f.game->RateUsMenu(true);
    EXPECT_FALSE(f.rateUs->activeSelf()) << "rated: no prompt";
    // Comparing the whole list also proves that the page was opened just once.
    EXPECT_EQ(opened, std::vector<std::string>{"market://details?id=com.quivo.cirrus"});
    EXPECT_TRUE(Logged(log, "RateApp"));

    // Both settings are static. The handler also refers to the local list of opened links, so it
    // must not outlive this test.
    engine::Application::SetPlatformOverride(std::nullopt);
    engine::Application::SetUrlHandler(nullptr);
}

// The chooser after a completed level: which panel and whether the back button shows.
TEST(MenuRouterOffers, TheOfferOfTheNextLevelOpensTheChooserOnItsPanel) {
    struct Case {
        LevelType card;
        int picked;  // a type the player already picked for the next level, 0 = none
        int panel;
        bool back;
    };
    const Case cases[] = {{LevelType::BONUS, 0, 0, false},
                          {LevelType::SUPER_BONUS, 0, 1, false},
                          {LevelType::CHALLENGE, 0, 2, true},
                          {LevelType::EX_LEVEL, 0, 5, true},
                          {LevelType::BONUS, 4, 3, true}};
    for (const Case& c : cases) {
        MenuRouterFixture f;
        f.g.levels->cards = {{2, c.card}};  // offered at the second level
        f.FinishLevel();
        // Has to follow FinishLevel, which moves the progress index: the pick is meant for the
        // next level, not the one just played.
        if (c.picked) f.g.levels->SetCardExtraLevelType(c.picked);
        // Forgets the events raised while finishing the level, so only those of NextLevel are
        // compared.
        f.menuEvents.clear();
        f.game->NextLevel();
        const std::string where = std::string(LevelTypeName(c.card)) + " picked " + std::to_string(c.picked);
        EXPECT_EQ(f.game->uiID, 9) << where;
        EXPECT_EQ(f.Clip(), "Menu_09") << where;
        EXPECT_EQ(f.chooser->currentPanel, c.panel) << where;
        EXPECT_EQ(f.chooserBack->activeSelf(), c.back) << where;
        // The start menu is entered first and the chooser opens from it, so both changes are
        // reported, in this order.
        EXPECT_EQ(f.menuEvents, (std::vector<int>{0, 9})) << where;
    }
}

// A scene without a chooser skips the offer: the start menu stays, and a tap plays the level.
TEST(MenuRouterOffers, WithoutAChooserTheOfferIsSkippedAndTheStartMenuStays) {
    MenuRouterFixture f;
    f.g.levels->cards = {{2, LevelType::BONUS}};
    // Removed while the card is still set, so an offer is due but there is nothing to show it on.
    f.game->extraLevelButtonUI = nullptr;
    f.FinishLevel();
    f.game->NextLevel();
    EXPECT_EQ(f.game->uiID, 0);
    f.game->TapToPlay();
    // The tap leads straight from the start menu, 0, to the playing menu, 2, without passing the
    // chooser at 9.
    EXPECT_EQ(f.game->uiID, 2);
    EXPECT_TRUE(f.game->levelTimeStart) << "the attempt starts like any other";
}

TEST(MenuRouterOffers, WithoutAnOfferAWaitingAppUpdateIsInstalledOrStarted) {
    MenuRouterFixture f;
    // With both flags set the finished download wins, and the flag for an available update is left
    // alone.
    f.version->updateCompleteFlexible = true;
    f.version->updateAvaibleAndroid = true;
    LogCapture log;
    f.game->CardsMenuShow();
    EXPECT_TRUE(Logged(log, "Completed_2")) << "the downloaded update is installed first";
    EXPECT_TRUE(f.version->updateAvaibleAndroid);

    f.version->updateCompleteFlexible = false;
    f.game->CardsMenuShow();
    EXPECT_FALSE(f.version->updateAvaibleAndroid) << "the update was started";
    EXPECT_EQ(f.game->uiID, 0);

    // Extra levels offer nothing after them.
    f.game->RestartLevel(static_cast<int>(LevelType::BONUS), 1, false, false);
    // Set again because starting the update above cleared it.
    f.version->updateAvaibleAndroid = true;
    f.game->CardsMenuShow();
    EXPECT_TRUE(f.version->updateAvaibleAndroid);
}

TEST(MenuRouterSettings, TheSwitchButtonsShowTheStoredSettingsAtCreation) {
    struct Case {
        int music, sound, vibration;  // stored switches, 1 on, 0 off
    };
    // Between the two cases each switch is seen both on and off, and sound always differs from the
    // other two, so mixing it up with either would show.
    for (const Case& c : {Case{0, 1, 0}, Case{1, 0, 1}}) {
        // The switches are stored before any manager exists, because their values are taken up at
        // creation.
        engine::PlayerPrefs::DeleteAll();
        engine::PlayerPrefs::SetInt(SoundManager::MUSIC_KEY, c.music);
        engine::PlayerPrefs::SetInt(SoundManager::SOUND_KEY, c.sound);
        engine::PlayerPrefs::SetInt(VibrationManager::VIBRATION_KEY, c.vibration);
        cirrus::test::LevelFolder folder;
        cirrus::test::SceneTestContext ctx;
        auto* levels = ctx.Create("LevelManager")->AddComponent<LevelManager>();
        levels->levelIdLists = {{{1, 2}}};
        ctx.Create("Sound")->AddComponent<SoundManager>();
        ctx.Create("Vibration")->AddComponent<VibrationManager>();
        engine::GameObject* holder = ctx.Create("Game");
        // Kept inactive so that adding GameManager does not wake it yet; it wakes at
        // SetActive(true), once all the buttons are assigned.
        holder->SetActive(false);
        auto* game = holder->AddComponent<GameManager>();
        std::vector<engine::GameObject*> buttons;
        // The order matters: each switch has its on button at an even index and its off button
        // right after. For i = 1 the checks below read buttons 2 and 3, SoundOn and SoundOff.
        for (const char* name : {"MusicOn", "MusicOff", "SoundOn", "SoundOff", "VibrateOn", "VibrateOff"})
            buttons.push_back(ctx.Create(name));
        game->musicOnBtn = buttons[0];
        game->musicOffBtn = buttons[1];
        game->soundOnBtn = buttons[2];
        game->soundOffBtn = buttons[3];
        game->vibrateOnBtn = buttons[4];
        game->vibrateOffBtn = buttons[5];
        game->levelsParent = ctx.Create("Levels");
        holder->SetActive(true);
        const bool on[] = {c.music == 1, c.sound == 1, c.vibration == 1};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(buttons[2 * i]->activeSelf(), on[i]) << buttons[2 * i]->name();
            EXPECT_EQ(buttons[2 * i + 1]->activeSelf(), !on[i]) << buttons[2 * i + 1]->name();
        }
    }
}

TEST(MenuRouterSettings, VibrateTypeNextWritesTheNewPatternNumber) {
    MenuRouterFixture f;
    auto* vibration = f.g.ctx.Create("Vibration")->AddComponent<VibrationManager>();
    auto* label = f.g.ctx.Create("Label")->AddComponent<engine::Text>();
    // 10 is the last pattern, so the next one wraps round to 0.
    vibration->vibrateType = 10;
    f.game->VibrateTypeNext(label);
    EXPECT_EQ(vibration->vibrateType, 0);
    EXPECT_EQ(label->text(), "0");
    // The label is optional: with null the pattern still moves on, from 0 to 1.
    f.game->VibrateTypeNext(nullptr);
    EXPECT_EQ(vibration->vibrateType, 1);
}

}  // namespace
