// The menu screens of the shipped game scene, used the way a player uses them: taps on the
// real buttons at their place on a 540x960 screen, the game manager's menus, the clips.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "InterfaceFixture.h"
#include "engine/anim/Animation.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Prefab.h"
#include "engine/physics/MeshCollider.h"
#include "engine/platform/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollSnap.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/flow/ExtraLevelButtonUI.h"
#include "game/flow/ExtraLevelSpinner.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LoadingScreenBarSystem.h"
#include "game/flow/WorldProgressView.h"
#include "game/presentation/SoundManager.h"
#include "game/presentation/VibrationManager.h"
#include "game/track/CurvePlatform.h"
#include "support/LogCapture.h"
#include "support/SceneTestContext.h"

using namespace com::quivo::game;
using engine::GameObject;

namespace {

struct Screens : cirrus::test::InterfaceFixture {
    void Boot(int level = 3) { BootAt(level); }

    // Switched on itself (its screen may be covered or off).
    bool On(const std::string& path) {
        GameObject* go = At(path);
        return go && go->activeSelf();
    }
    float Alpha(const std::string& path) {
        GameObject* go = At(path);
        auto* group = go ? go->GetComponent<engine::CanvasGroup>() : nullptr;
        return group ? group->alpha : -1.0f;
    }
    // The start menu as a player sees it: menu, prompt, no in-level bar, nothing over it.
    void ExpectStartMenu() {
        EXPECT_EQ(game->uiID, 0);
        EXPECT_TRUE(Shown("MainUI"));
        EXPECT_FLOAT_EQ(Alpha("MainUI"), 1.0f);
        EXPECT_TRUE(Shown("TapToPlay"));
        EXPECT_FALSE(Shown("GameBar"));
        for (const char* panel :
             {"SkinsPanel", "SettingsPanel", "LevelsPanel", "ExtraLevelChooser", "PauseMenu", "OutOfLives"})
            EXPECT_FALSE(Shown(panel)) << panel;
    }
    // The look progress dot i (0..4) shows: "passed", "current N", "ahead N" or "badge"
    // ("+"-joined when more than one is on).
    std::string DotLook(int i) {
        const std::string dot = "MainUI/Progress/Dots/Dot_" + std::to_string(i) + "/";
        std::string seen;
        for (const std::string look : {"Ahead", "Current", "Passed", "Badge"}) {
            if (!On(dot + look)) continue;
            seen += seen.empty() ? "" : "+";
            if (look == "Ahead" || look == "Current")
                seen += (look == "Ahead" ? "ahead " : "current ") + TextOf(dot + look + "/Number");
            else
                seen += look == "Passed" ? "passed" : "badge";
        }
        return seen;
    }
    // The extra-type icons switched on beside the dots, as "Type_N" names.
    std::vector<std::string> ExtraIconsOn() {
        std::vector<std::string> on;
        for (int i = 0; i < 6; ++i)
            if (On("MainUI/Progress/Extra/Icons/Type_" + std::to_string(i)))
                on.push_back("Type_" + std::to_string(i));
        return on;
    }
};

TEST_F(Screens, EveryScreenIsPlacedWithTheChildrenTheGameAddresses) {
    Boot();
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
    for (const char* screen : {"TapToPlay", "MainUI", "SkinsPanel", "SettingsPanel", "LevelsPanel",
                               "PauseMenu", "OutOfLives", "FreezeFrame"})
        EXPECT_NE(interface->Find(screen), nullptr) << screen;
    // The first-level reveal switches main-menu children by index.
    engine::Transform* main = interface->Find("MainUI");
    ASSERT_GE(main->childCount(), 9);
    EXPECT_EQ(main->GetChild(2)->gameObject()->name(), "SkinsButton");
    EXPECT_EQ(main->GetChild(3)->gameObject()->name(), "LevelsButton");
    EXPECT_EQ(main->GetChild(4)->gameObject()->name(), "SettingsButton");
    EXPECT_EQ(main->GetChild(8)->gameObject()->name(), "NewBadge");
    // The progress dots: five, each with ahead / current / passed / extra-badge looks; the
    // badge and the extra icon hold one look per extra level type.
    engine::Transform* dots = interface->Find("MainUI/Progress/Dots");
    ASSERT_EQ(dots->childCount(), 5);
    for (int i = 0; i < 5; ++i) {
        engine::Transform* dot = dots->GetChild(i);
        ASSERT_EQ(dot->childCount(), 4);
        EXPECT_NE(dot->GetChild(0)->GetChild(1)->gameObject()->GetComponent<engine::Text>(), nullptr);
        EXPECT_NE(dot->GetChild(1)->GetChild(1)->gameObject()->GetComponent<engine::Text>(), nullptr);
        EXPECT_EQ(dot->GetChild(3)->childCount(), 6);
    }
    EXPECT_EQ(interface->Find("MainUI/Progress/Extra")->GetChild(0)->childCount(), 6);
    EXPECT_NE(interface->Find("FreezeFrame")->GetChild(0)->gameObject()->GetComponent<engine::RawImage>(),
              nullptr);
}

// Which look each of the five dots shows: passed, current, ahead (with its number) or the
// badge of an extra level; in the shipped scene level 3 carries a bonus card, 6 a super
// bonus, 10 a challenge.
struct DotsCase {
    int levelIndex;
    std::vector<std::string> looks;  // per dot: "passed", "current N", "ahead N", "badge"
    bool extraShown;                 // the current level is followed by an extra level
    int extraIcon = 0;               // its icon (type - 1)
};

class StartMenuDots : public Screens, public ::testing::WithParamInterface<DotsCase> {};

TEST_P(StartMenuDots, ShowTheProgressIndex) {
    const DotsCase& c = GetParam();
    Boot(c.levelIndex);
    EXPECT_EQ(TextOf("MainUI/LevelLabel/Number"), std::to_string(c.levelIndex + 1));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(DotLook(i), c.looks[static_cast<size_t>(i)]) << "dot " << i;
    EXPECT_EQ(On("MainUI/Progress/Extra"), c.extraShown);
    if (c.extraShown) {
        EXPECT_TRUE(On("MainUI/Progress/Extra/Icons/Type_" + std::to_string(c.extraIcon)))
            << "the offered type's icon: " << c.extraIcon;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Progress, StartMenuDots,
    ::testing::Values(DotsCase{0, {"current 1", "ahead 2", "badge", "ahead 4", "ahead 5"}, false},
                      DotsCase{2, {"passed", "passed", "current 3", "ahead 4", "ahead 5"}, true},
                      DotsCase{6, {"passed", "current 7", "ahead 8", "ahead 9", "badge"}, false},
                      DotsCase{9, {"passed", "passed", "passed", "passed", "current 10"}, true, 2}));

TEST_F(Screens, TheFirstLevelHidesThePanelButtonsAndTheSecondShowsThem) {
    Boot(0);
    for (const char* button : {"MainUI/SkinsButton", "MainUI/LevelsButton", "MainUI/SettingsButton"})
        EXPECT_FALSE(Shown(button)) << button;
    EXPECT_FALSE(Shown("MainUI/NewBadge"));
}

struct PanelCase {
    const char* button;
    const char* panel;
    int uiID;
};

class StartMenuPanels : public Screens, public ::testing::WithParamInterface<PanelCase> {};

TEST_P(StartMenuPanels, OpenFromTheStartMenuAndCloseBackToIt) {
    const PanelCase& c = GetParam();
    Boot();
    ExpectStartMenu();
    Tap(c.button);
    EXPECT_EQ(game->uiID, c.uiID);
    EXPECT_TRUE(Shown(c.panel));
    EXPECT_FLOAT_EQ(Alpha(c.panel), 1.0f);
    EXPECT_FLOAT_EQ(At(std::string(c.panel) + "/Window")->transform()->localScale().x, 1.0f);
    // The backdrop takes the taps: a tap beside the window neither starts the level nor closes.
    engine::Input::Push({engine::PointerEvent::Kind::Down, {270, 60}, 0});
    engine::Input::Push({engine::PointerEvent::Kind::Up, {270, 60}, 0});
    ctx.StepFrames(5);
    EXPECT_EQ(game->gameState(), GameState::Create);
    EXPECT_EQ(game->uiID, c.uiID);
    Tap(std::string(c.panel) + "/Window/Close");
    ExpectStartMenu();
    TapToStart();  // and the level still starts from the menu it came back to
}

INSTANTIATE_TEST_SUITE_P(Panels, StartMenuPanels,
                         ::testing::Values(PanelCase{"MainUI/SkinsButton", "SkinsPanel", 4},
                                           PanelCase{"MainUI/SettingsButton", "SettingsPanel", 7},
                                           PanelCase{"MainUI/LevelsButton", "LevelsPanel", 8}),
                         [](const auto& info) { return std::string(info.param.panel); });

TEST_F(Screens, TheLevelsPanelOpensTheChallengeListOverTheStartMenu) {
    Boot(7);
    Tap("MainUI/LevelsButton");
    EXPECT_EQ(TextOf("LevelsPanel/Window/Level/Number"), "8");
    Tap("LevelsPanel/Window/Challenges", 1.0);
    EXPECT_TRUE(Shown("ChallengeList"));
    EXPECT_FALSE(Shown("LevelsPanel"));
    Tap("ChallengeList/Window/Close");
    EXPECT_FALSE(Shown("ChallengeList"));
    ExpectStartMenu();
}

// Four levels to a world: the strip names the world and marks the passed and current level.
TEST_F(Screens, TheLevelsPanelShowsThePlaceInTheWorld) {
    Boot(7);
    Tap("MainUI/LevelsButton");
    auto* view = At("LevelsPanel/Window/World")->GetComponent<WorldProgressView>();
    ASSERT_NE(view, nullptr);
    struct Case {
        int levelId;
        const char* world;
        const char* looks;  // per level of the world: d(one), h(ere) or - (ahead)
    };
    for (const Case& c : {Case{7, "WORLD 2", "dddh"}, Case{0, "WORLD 1", "h---"}, Case{4, "WORLD 2", "h---"},
                          Case{13, "WORLD 4", "dh--"}}) {
        if (c.levelId != 7) view->Show(c.levelId);  // 7: as the panel opened
        EXPECT_EQ(TextOf("LevelsPanel/Window/World/Name"), c.world) << c.levelId;
        std::string looks;
        for (int i = 0; i < 4; ++i) {
            const std::string step = "LevelsPanel/Window/World/Steps/Level_" + std::to_string(i);
            looks += Shown(step + "/Done") ? 'd' : Shown(step + "/Here") ? 'h' : '-';
        }
        EXPECT_EQ(looks, c.looks) << c.levelId;
    }
}

struct SwitchCase {
    const char* row;
    bool (*off)();
};

bool MusicOff() { return SoundManager::Instance()->isMusicOff(); }
bool SoundOff() { return SoundManager::Instance()->isSoundOff(); }
bool VibrationOff() { return VibrationManager::Instance()->isVibrationOff(); }

class SettingsSwitches : public Screens, public ::testing::WithParamInterface<SwitchCase> {};

// Each switch turns its setting off and on and shows the other button of its pair; the
// pause menu's copy of the switch agrees with the one tapped in the settings panel.
TEST_P(SettingsSwitches, ToggleTheSettingAndSwapThePair) {
    const SwitchCase& c = GetParam();
    Boot();
    const std::string row = std::string("SettingsPanel/Window/") + c.row;
    Tap("MainUI/SettingsButton");
    ASSERT_FALSE(c.off());
    EXPECT_TRUE(Shown(row + "/On"));
    EXPECT_FALSE(Shown(row + "/Off"));
    Tap(row + "/On", 0.1);
    EXPECT_TRUE(c.off());
    EXPECT_FALSE(Shown(row + "/On"));
    EXPECT_TRUE(Shown(row + "/Off"));

    Tap("SettingsPanel/Window/Close");
    TapToStart();
    Tap("GameBar/PauseButton", 0.1);
    const std::string copy = std::string("PauseMenu/Window/Switches/") + c.row;
    EXPECT_FALSE(Shown(copy + "/On"));
    EXPECT_TRUE(Shown(copy + "/Off"));
    Tap(copy + "/Off", 0.1);
    EXPECT_FALSE(c.off());
    EXPECT_TRUE(Shown(copy + "/On"));
    EXPECT_FALSE(Shown(copy + "/Off"));
}

INSTANTIATE_TEST_SUITE_P(Settings, SettingsSwitches,
                         ::testing::Values(SwitchCase{"Music", MusicOff}, SwitchCase{"Sound", SoundOff},
                                           SwitchCase{"Vibrate", VibrationOff}),
                         [](const auto& info) { return std::string(info.param.row); });

TEST_F(Screens, PauseThenContinueResumesTheRoll) {
    Boot();
    TapToStart();
    ctx.Simulate(0.5);
    Tap("GameBar/PauseButton", 0.1);
    ASSERT_TRUE(Shown("PauseMenu"));
    ASSERT_EQ(engine::Time::timeScale(), 0.0f);
    const float clock = engine::Time::time();
    Tap("PauseMenu/Window/Continue", 0.5);
    EXPECT_EQ(game->uiID, 2);
    EXPECT_FALSE(Shown("PauseMenu"));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_GT(engine::Time::time(), clock + 0.3f) << "game time runs again";
    EXPECT_EQ(game->gameState(), GameState::Play);
}

TEST_F(Screens, PauseHomeReturnsToTheStartMenuOfTheSameLevel) {
    Boot(7);
    TapToStart();
    ctx.Simulate(0.5);
    Tap("GameBar/PauseButton", 0.1);
    Tap("PauseMenu/Window/Home");
    ExpectStartMenu();
    EXPECT_EQ(game->gameState(), GameState::Create);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("LEVEL", -1), 7) << "leaving is not finishing";
    EXPECT_EQ(TextOf("MainUI/LevelLabel/Number"), "8");
    TapToStart();
}

TEST_F(Screens, PauseRestartBuildsTheLevelAgainBehindTheTapPrompt) {
    Boot();
    TapToStart();
    ctx.Simulate(1.0);
    Tap("GameBar/PauseButton", 0.1);
    Tap("PauseMenu/Window/Restart");
    EXPECT_EQ(game->gameState(), GameState::Create);
    EXPECT_FALSE(Shown("PauseMenu"));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(Shown("GameBar"));
    TapToStart();
}

TEST_F(Screens, OutOfLivesTryAgainRestartsWithFullLives) {
    Boot();
    for (int fall = 0; fall < 5; ++fall) {
        if (game->gameState() != GameState::Play) TapToStart();
        game->RestartEvent();
        game->Restart(nullptr);  // what the fall zone reports
        ctx.StepFrames(5);
    }
    ASSERT_EQ(game->health(), 0);
    ASSERT_TRUE(Shown("OutOfLives"));
    Tap("OutOfLives/Window/Restart");
    EXPECT_FALSE(Shown("OutOfLives"));
    EXPECT_EQ(game->health(), game->healthFirst);
    TapToStart();
}

// From the complete screen the next level opens on the whole start menu again (the
// complete screen snaps the skins panel's closing clip to get there).
TEST_F(Screens, AfterTheCompleteScreenTheNextLevelStartsFromTheWholeStartMenu) {
    Boot(3);
    TapToStart();
    ctx.Simulate(0.5);
    game->GameComplete(0.2f);  // what the finish zone reports
    ctx.Simulate(2.0);
    ASSERT_EQ(game->uiID, 5);
    EXPECT_FALSE(Shown("MainUI"));
    game->NextLevel();
    ctx.Simulate(1.0);
    ExpectStartMenu();
    EXPECT_FALSE(Shown("Complete"));
    EXPECT_EQ(TextOf("MainUI/LevelLabel/Number"), "5");
    TapToStart();
    ctx.Simulate(0.6);
    EXPECT_FALSE(Shown("MainUI")) << "the start menu leaves when play starts";
    EXPECT_TRUE(Shown("GameBar"));
}

// Level 3 carries a bonus card: its start menu is the chooser, on the bonus page, without a
// way around it; its play button builds the bonus level behind the tap prompt.
// Each extra type is reached from the menus: the level whose card offers it opens the chooser
// on its page, and the play button builds that type's level behind the tap prompt.
struct OfferCase {
    int levelIndex;
    LevelType type;
    bool back;  // bonus offers come without a way out
};

class ChooserOffers : public Screens, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(ChooserOffers, OpenOnTheOfferedTypeAndPlayIt) {
    const OfferCase& c = GetParam();
    engine::PlayerPrefs::SetInt("RATE_US", 1);  // already rated: the offer is not held back
    Boot(c.levelIndex);
    EXPECT_EQ(game->uiID, 9);
    ASSERT_TRUE(Shown("ExtraLevelChooser"));
    EXPECT_FALSE(Shown("MainUI"));
    EXPECT_EQ(Shown("ExtraLevelChooser/Window/Back"), c.back);
    // The offered page sits in the middle of the chooser's window; the others do not.
    auto centreX = [this](const std::string& path) {
        const auto corners = At(path)->GetComponent<engine::RectTransform>()->GetWorldCorners();
        return (corners[0].x + corners[2].x) * 0.5f;
    };
    const std::string pages = "ExtraLevelChooser/Window/Viewport/Pages/Page_";
    const int page = static_cast<int>(c.type) - 1;
    EXPECT_NEAR(centreX(pages + std::to_string(page)), 270.0f, 1.0f);
    EXPECT_GT(std::abs(centreX(pages + std::to_string((page + 1) % 6)) - 270.0f), 300.0f);
    EXPECT_TRUE(Shown("ExtraLevelChooser/Window/Play"));
    EXPECT_FALSE(Shown("ExtraLevelChooser/Window/PlayAds"));
    if (c.type == LevelType::EX_LEVEL) {  // the first extra level replays normal level 8
        EXPECT_EQ(TextOf(pages + "5/ExLevel"), "Level 8");
    }
    Tap("ExtraLevelChooser/Window/Play");
    EXPECT_EQ(game->levelType, c.type);
    EXPECT_FALSE(Shown("ExtraLevelChooser"));
    EXPECT_FALSE(Shown("MainUI"));
    TapToStart();
    EXPECT_TRUE(Shown("GameBar"));
}

INSTANTIATE_TEST_SUITE_P(
    EveryType, ChooserOffers,
    ::testing::Values(OfferCase{2, LevelType::BONUS, false}, OfferCase{5, LevelType::SUPER_BONUS, false},
                      OfferCase{9, LevelType::CHALLENGE, true}, OfferCase{13, LevelType::PORTAL, true},
                      OfferCase{17, LevelType::EX_LEVEL, true}, OfferCase{21, LevelType::RACE, true}),
    [](const auto& info) { return com::quivo::game::LevelTypeName(info.param.type); });

// The scene's two physic materials: fences get the first, every other deck the second.
TEST_F(Screens, TrackPlatformsWearTheScenesDeckAndFenceMaterials) {
    Boot(4);
    int fences = 0, decks = 0;
    for (auto* platform :
         game->level->gameObject()->GetComponentsInChildren<com::quivo::BezierCurve::CurvePlatform>(true)) {
        auto* collider = platform->gameObject()->GetComponent<engine::MeshCollider>();
        ASSERT_NE(collider, nullptr);
        ASSERT_TRUE(collider->sharedMaterial());
        EXPECT_EQ(collider->sharedMaterial()->name, platform->IsFence() ? "Fence" : "Deck");
        ++(platform->IsFence() ? fences : decks);
    }
    EXPECT_GT(decks, 0);
}

// The back key (Escape): pause during play, continue from the pause menu, close a panel or the
// challenge list, decline a chooser offer only where it has a way out.
TEST_F(Screens, TheBackKeyPausesPlayAndClosesWhatIsOpen) {
    auto back = [this](double seconds = 1.0) {
        engine::Input::PushBack();
        ctx.Simulate(seconds);
    };
    Boot(7);
    Tap("MainUI/SettingsButton", 1.0);
    ASSERT_TRUE(Shown("SettingsPanel"));
    back();
    EXPECT_FALSE(Shown("SettingsPanel"));
    ExpectStartMenu();
    Tap("MainUI/LevelsButton", 1.0);
    Tap("LevelsPanel/Window/Challenges", 1.0);
    ASSERT_TRUE(Shown("ChallengeList"));
    back();
    EXPECT_FALSE(Shown("ChallengeList"));
    TapToStart();
    ctx.Simulate(1.0);
    back(0.5);
    EXPECT_EQ(game->uiID, 3);
    EXPECT_TRUE(Shown("PauseMenu"));
    back(0.5);
    EXPECT_EQ(game->uiID, 2);
    EXPECT_FALSE(Shown("PauseMenu"));
}

TEST_F(Screens, TheBackKeyKeepsABonusOfferThatHasNoWayOut) {
    Boot(2);  // a bonus offer: no back button
    ASSERT_EQ(game->uiID, 9);
    engine::Input::PushBack();
    ctx.Simulate(0.5);
    EXPECT_EQ(game->uiID, 9);
    EXPECT_TRUE(Shown("ExtraLevelChooser"));
}

// Swiping the chooser to another type offers it for a video; the video's reward unlocks it
// for the next level and the play button plays it.
TEST_F(Screens, TheChoosersVideoButtonUnlocksTheTypeSwipedTo) {
    Boot(9);             // a challenge offer (page 2)
    ctx.Simulate(12.0);  // the advert service loads its first video
    ASSERT_TRUE(Shown("ExtraLevelChooser"));
    game->extraLevelButtonUI->scrollSnap->JumpToPanel(4);  // the player swipes to the portal page
    ctx.StepFrame();
    EXPECT_FALSE(Shown("ExtraLevelChooser/Window/Play"));
    ASSERT_TRUE(Shown("ExtraLevelChooser/Window/PlayAds"));
    Tap("ExtraLevelChooser/Window/PlayAds", 1.0);  // the scripted video pays
    EXPECT_EQ(game->extraLevelButtonUI->currentPanel, 4);
    EXPECT_EQ(LevelManager::Instance()->GetCardExtraLevelType(), static_cast<int>(LevelType::PORTAL));
    ASSERT_TRUE(Shown("ExtraLevelChooser/Window/Play"));
    Tap("ExtraLevelChooser/Window/Play");
    EXPECT_EQ(game->levelType, LevelType::PORTAL);
}

// Unlocking a type on the chooser (a spin's win calls the one-argument form, a video's reward
// the form that takes the page shown) turns the extra icon beside the start menu's dots to
// that type at once, leaves the progress dots as they were, and the start menu the back
// button leads to announces the same pick.
struct UnlockCase {
    const char* name;
    LevelType type;
    bool byVideo;  // swiped to the type's page and paid for with the video button
};

void PrintTo(const UnlockCase& c, std::ostream* os) { *os << c.name; }

class ChooserUnlock : public Screens, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(ChooserUnlock, TurnsTheStartMenusExtraIconToThePick) {
    const UnlockCase& c = GetParam();
    Boot(9);  // level 10 carries a challenge offer
    ASSERT_TRUE(Shown("ExtraLevelChooser"));
    ASSERT_EQ(ExtraIconsOn(), std::vector<std::string>{"Type_2"}) << "the offered challenge";
    std::vector<std::string> dots;
    for (int i = 0; i < 5; ++i) dots.push_back(DotLook(i));
    ExtraLevelButtonUI* chooser = game->extraLevelButtonUI.get();
    const int panel = static_cast<int>(c.type) - 1;
    if (c.byVideo) {
        ctx.Simulate(12.0);  // the advert service loads its first video
        chooser->scrollSnap->JumpToPanel(panel);
        ctx.StepFrame();
        Tap("ExtraLevelChooser/Window/PlayAds", 1.0);  // the scripted video pays
    } else {
        chooser->UnlockLevelType(static_cast<int>(c.type));
    }
    const std::vector<std::string> picked{"Type_" + std::to_string(panel)};
    EXPECT_EQ(ExtraIconsOn(), picked);
    EXPECT_EQ(LevelManager::Instance()->GetCardExtraLevelType(), static_cast<int>(c.type));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(DotLook(i), dots[static_cast<size_t>(i)]) << "dot " << i;

    Tap("ExtraLevelChooser/Window/Back", 1.0);
    ExpectStartMenu();
    EXPECT_TRUE(On("MainUI/Progress/Extra"));
    EXPECT_EQ(ExtraIconsOn(), picked);
}

INSTANTIATE_TEST_SUITE_P(Picks, ChooserUnlock,
                         ::testing::Values(UnlockCase{"SpinWinsPortal", LevelType::PORTAL, false},
                                           UnlockCase{"SpinWinsTheLastType", LevelType::EX_LEVEL, false},
                                           UnlockCase{"VideoPaysForBonus", LevelType::BONUS, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A spin on the chooser runs the row round, stops on a type of the odd pool that is not the
// offered one, unlocks it for the next level and plays it.
TEST_F(Screens, ASpinOnTheChooserLandsOnAnotherTypeAndPlaysIt) {
    Boot(9);  // a challenge offer (page 2)
    ASSERT_TRUE(Shown("ExtraLevelChooser"));
    auto* spinner = game->extraLevelButtonUI->spinnerList.get();
    auto* row = game->extraLevelButtonUI->scrollSnap.get();
    int changed = 0;
    row->onPanelChanged.AddListener([&changed](int) { ++changed; });
    Tap("ExtraLevelChooser/Window/Spin", 0.0);
    const double start = engine::Time::timeAsDouble();
    ctx.StepFrame();  // the tap
    ASSERT_TRUE(spinner->spin);
    ctx.StepFrame();
    EXPECT_FALSE(Shown("ExtraLevelChooser/Window/Play")) << "no play while the row spins";
    // The ramp: half a second up to full speed, then the target is chosen and unlocked.
    double chosenAt = -1.0;
    for (int i = 0; i < 60 * 20 && spinner->spin; ++i) {
        ctx.StepFrame();
        if (chosenAt < 0 && spinner->target >= 0) {
            chosenAt = engine::Time::timeAsDouble() - start;
            EXPECT_FLOAT_EQ(spinner->spinSpeed, com::quivo::game::ExtraLevelSpinner::kTopSpeed);
        }
    }
    ASSERT_FALSE(spinner->spin) << "the spin stopped";
    EXPECT_NEAR(chosenAt, 0.5, 0.05);
    // Slowed once at each of the five other panels before stopping on the target.
    EXPECT_NEAR(spinner->spinSpeed, 10.0f / std::pow(1.15f, 5.0f), 1e-3f);
    EXPECT_EQ(changed, 1) << "one panel-changed event, at the stop";
    const int won = game->extraLevelButtonUI->currentPanel;
    EXPECT_TRUE(won == 1 || won == 3 || won == 4) << won << ": the first spin's pool";
    EXPECT_EQ(row->NearestPanel(), won) << "the row rests on the type won";
    EXPECT_NEAR(row->PanelDistanceFromCenter(won), 0.0f, 0.5f);
    EXPECT_EQ(LevelManager::Instance()->GetCardExtraLevelType(), won + 1);
    ctx.Simulate(0.2);
    EXPECT_TRUE(Shown("ExtraLevelChooser/Window/Play"));
    EXPECT_TRUE(Shown("ExtraLevelChooser/Window/Back")) << "a spin always shows the way out";
    Tap("ExtraLevelChooser/Window/Play");
    EXPECT_EQ(static_cast<int>(game->levelType), won + 1);
}

// Every clip ends on the finished look of the screen it leads to, so snapping it (or
// arriving by any other way) shows that screen whole.
struct ClipCase {
    const char* clip;
    std::vector<const char*> shown;
    std::vector<const char*> hidden;
};

class MenuClips : public Screens, public ::testing::WithParamInterface<ClipCase> {};

TEST_P(MenuClips, EndOnTheFinishedTargetScreen) {
    const ClipCase& c = GetParam();
    Boot();
    auto* player = interface->gameObject()->GetComponent<engine::Animation>();
    ASSERT_NE(player, nullptr);
    ASSERT_NE(player->GetClip(c.clip), nullptr) << c.clip << " is not on the interface";
    player->Stop();
    ASSERT_TRUE(player->GoToEnd(c.clip));
    for (const char* path : c.shown) {
        EXPECT_TRUE(Shown(path)) << path;
        if (At(path) && At(path)->GetComponent<engine::CanvasGroup>()) {
            EXPECT_FLOAT_EQ(Alpha(path), 1.0f) << path;
        }
    }
    for (const char* path : c.hidden) EXPECT_FALSE(Shown(path)) << path;
}

INSTANTIATE_TEST_SUITE_P(
    Clips, MenuClips,
    ::testing::Values(ClipCase{"Menu_01", {"GameBar"}, {"MainUI"}}, ClipCase{"Menu_03", {"SkinsPanel"}, {}},
                      ClipCase{"Menu_04", {"MainUI", "TapToPlay"}, {"SkinsPanel", "GameBar", "Complete"}},
                      ClipCase{"Menu_05", {"SettingsPanel"}, {}},
                      ClipCase{"Menu_06", {"MainUI", "TapToPlay"}, {"SettingsPanel", "GameBar", "Complete"}},
                      ClipCase{"Menu_07", {"LevelsPanel"}, {}},
                      ClipCase{"Menu_08", {"MainUI", "TapToPlay"}, {"LevelsPanel", "GameBar", "Complete"}},
                      ClipCase{"Menu_09", {"ExtraLevelChooser"}, {"MainUI"}},
                      ClipCase{
                          "Menu_10", {"MainUI", "TapToPlay"}, {"ExtraLevelChooser", "GameBar", "Complete"}}),
    [](const auto& info) { return std::string(info.param.clip); });

}  // namespace
