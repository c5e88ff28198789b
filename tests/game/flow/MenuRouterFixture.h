#pragma once
// The headless game of GameFixture plus a small interface tree wired to the GameManager:
// an Interface root whose Animation holds one tiny clip per menu transition ("Menu_01" …,
// each moving the Marker object to its own x at its end pose), the screens the router
// switches, the skip buttons with their own appear clip, a chooser, a sound manager, the
// rate-us and ad managers and an analytics sink. After wiring, the first start's menu change
// (from 5 to 0) is run again so the screens start as the player would see them.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/ScrollSnap.h"
#include "engine/ui/Text.h"
#include "game/flow/ExtraLevelButtonUI.h"
#include "game/flow/GameFixture.h"
#include "game/presentation/SoundManager.h"
#include "game/services/AppMetrica.h"
#include "game/services/AppVersionManager.h"
#include "game/services/ApplovinController.h"
#include "game/services/JsonLinesAnalytics.h"
#include "game/services/RateUsManager.h"

namespace cirrus::test {

inline const std::vector<std::string>& MenuClipNames() {
    static const std::vector<std::string> names = {"Menu_01",
                                                   "Menu_02",
                                                   "Menu_02_ChestRoom_01",
                                                   "Menu_02_ChestRoom_02",
                                                   "Menu_03",
                                                   "Menu_04",
                                                   "Menu_05",
                                                   "Menu_06",
                                                   "Menu_07",
                                                   "Menu_08",
                                                   "Menu_09",
                                                   "Menu_10",
                                                   "Menu_11",
                                                   "Menu_02_A",
                                                   "Menu_02_B",
                                                   "Menu_02_C",
                                                   "Menu_02_D",
                                                   "Menu_02_E",
                                                   "Menu_02_F",
                                                   "Menu_02_G"};
    return names;
}

// A clip of 0.5 s moving `path` along x from 0 to `endX`.
inline std::shared_ptr<engine::AnimationClip> MoveClip(const std::string& name, const std::string& path,
                                                       float endX) {
    nlohmann::json j = {
        {"name", name},
        {"curves", {{{"path", path}, {"property", "position.x"}, {"keys", {{0.0, 0.0}, {0.5, endX}}}}}}};
    std::string error;
    auto clip = engine::AnimationClip::FromJson(j, "test/" + name, error);
    EXPECT_TRUE(clip) << error;
    return clip;
}

// Loops of cases in one test build several games: each starts from a fresh install.
struct FreshInstall {
    FreshInstall() { engine::PlayerPrefs::DeleteAll(); }
};

struct MenuRouterFixture : FreshInstall {
    GameFixture g;
    com::quivo::game::GameManager* game = g.game;
    engine::Animation* clips = nullptr;
    engine::GameObject* marker = nullptr;  // moved by every menu clip to its own end x
    engine::GameObject *tapToPlay, *main, *coins, *keys, *gameBar, *pauseButton, *continueMenu, *complete,
        *custom, *rateUs, *skip, *skipChallenge, *characterSelection, *chooserBack;
    com::quivo::game::ExtraLevelButtonUI* chooser = nullptr;
    engine::ScrollSnap* chooserPages = nullptr;
    com::quivo::game::SoundManager* sound = nullptr;
    com::quivo::game::RateUsManager* rate = nullptr;
    com::quivo::game::AppVersionManager* version = nullptr;
    ApplovinController* ads = nullptr;
    std::shared_ptr<com::quivo::game::JsonLinesAnalytics> analytics =
        std::make_shared<com::quivo::game::JsonLinesAnalytics>();
    std::vector<int> menuEvents;
    int menuListener = 0;

    explicit MenuRouterFixture(bool withClips = true) {
        using namespace com::quivo::game;
        engine::GameObject* root = g.ctx.Create("Interface");
        marker = g.ctx.Create("Marker", root->transform());
        clips = root->AddComponent<engine::Animation>();
        clips->playAutomatically = false;
        if (withClips) {
            float x = 1.0f;
            for (const std::string& name : MenuClipNames()) clips->AddClip(MoveClip(name, "Marker", x++));
        }
        auto screen = [&](const std::string& name, engine::GameObject* parent = nullptr) {
            return g.ctx.Create(name, (parent ? parent : root)->transform());
        };
        tapToPlay = screen("TapToPlay");
        main = screen("MainUI");
        for (int i = 0; i < 10; ++i) screen("Main_" + std::to_string(i), main);
        main->transform()->GetChild(8)->gameObject()->SetActive(false);
        coins = screen("Coins");
        screen("Wallet", coins);
        auto* coinLabel = screen("Text", coins)->AddComponent<engine::Text>();
        keys = screen("Keys");
        screen("KeyBar", keys);
        gameBar = screen("GameBar");
        pauseButton = screen("PauseButton", gameBar);
        skip = screen("SkipLevel", gameBar);
        skipChallenge = screen("SkipLevelChallenge", gameBar);
        for (engine::GameObject* button : {skip, skipChallenge}) {
            auto* appear = button->AddComponent<engine::Animation>();
            appear->playAutomatically = false;
            appear->clip = MoveClip("Appear", "", 100.0f);
        }
        continueMenu = screen("Pause");
        complete = screen("Complete");
        custom = screen("Custom");
        rateUs = screen("RateUs");
        rateUs->SetActive(false);
        characterSelection = screen("CharacterSelection");
        engine::GameObject* chooserObject = screen("Chooser");
        chooser = chooserObject->AddComponent<ExtraLevelButtonUI>();
        chooserPages = chooserObject->AddComponent<engine::ScrollSnap>();
        chooser->scrollSnap = chooserPages;
        chooserBack = screen("Back", chooserObject);
        chooser->backButton = chooserBack;

        game->animationUI = clips;
        game->tapToPlayUI = tapToPlay;
        game->mainUI = main;
        game->coinsUI = coins;
        game->coinText = coinLabel;
        game->keysUI = keys;
        game->gameBarUI = gameBar;
        game->pauseUI = pauseButton;
        game->continueUI = continueMenu;
        game->completeUI = complete;
        game->customUI = custom;
        game->rateUs_UI = rateUs;
        game->skipLevelUI = skip;
        game->skipLevelChallengeUI = skipChallenge;
        game->characterSelectionUI = characterSelection;
        game->extraLevelButtonUI = chooser;
        game->UnlockSkinExit = g.advert;

        sound = g.ctx.Create("Sound")->AddComponent<SoundManager>();
        rate = g.ctx.Create("RateUs")->AddComponent<RateUsManager>();
        version = g.ctx.Create("Version")->AddComponent<AppVersionManager>();
        ads = g.ctx.Create("Ads")->AddComponent<ApplovinController>();
        g.ctx.Create("Metrica")->AddComponent<AppMetrica>();
        AppMetrica::SetService(analytics);
        menuListener = GameManager::MenuChanged.Add([this](int id) { menuEvents.push_back(id); });
        g.ctx.StepFrames(10);  // past the freeze frame of the first build

        game->uiID = 5;
        game->SetMenuUI(0);
        menuEvents.clear();
    }
    ~MenuRouterFixture() {
        com::quivo::game::GameManager::MenuChanged.Remove(menuListener);
        AppMetrica::SetService(nullptr);
    }

    // Name of the menu clip last started or snapped, and whether it is still running.
    std::string Clip() const { return clips->current() ? clips->current()->name : ""; }
    bool ClipPlaying() const { return clips->isPlaying(); }
    float MarkerX() const { return marker->transform()->localPosition().x; }
    // End x of a menu clip (its index in MenuClipNames + 1).
    static float EndX(const std::string& name) {
        const auto& names = MenuClipNames();
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == name) return static_cast<float>(i + 1);
        return -1.0f;
    }
    int Events(const std::string& name) const {
        int n = 0;
        for (const auto& e : analytics->events()) n += e.name == name ? 1 : 0;
        return n;
    }
    bool MainChild(int i) const { return main->transform()->GetChild(i)->gameObject()->activeSelf(); }
    bool CoinCounter() const { return coins->transform()->GetChild(0)->gameObject()->activeSelf(); }
    bool KeyCounter() const { return keys->transform()->GetChild(0)->gameObject()->activeSelf(); }

    // Plays from the tap to the complete screen (the payout runs; the progress index moves).
    void FinishLevel() {
        game->TapToPlay();
        game->GameComplete(0.0f);
        g.ctx.StepFrames(3);
    }
};

}  // namespace cirrus::test
