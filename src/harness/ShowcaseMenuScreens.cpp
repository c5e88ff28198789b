// The showcase's menu screens: the start menu, its panels and shop tabs, the extra-level
// chooser and the challenge list.
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/MenuId.h"
#include "game/flow/levelExtraManager.h"
#include "game/skins/CharacterScrollerSky.h"
#include "game/skins/SkinShopTabs.h"
#include "harness/ShowcaseDriver.h"
#include "harness/ShowcaseScreens.h"

namespace cirrus::showcase {

namespace {

namespace MenuId = com::quivo::game::MenuId;

bool Start(Driver&) { return true; }

// Level 10 comes with a challenge offer: its start menu is the chooser.
bool Chooser(Driver& d) {
    d.game().LevelSelect(9);
    d.Seconds(0.5f);
    d.game().CardsMenuShow();
    d.Seconds(1.0f);
    return d.Check(d.game().uiID == MenuId::ExtraLevelChooser, "the chooser did not open");
}

// The list from the levels panel, for a player with three challenges done, one left half
// way and the next one opened.
bool Challenges(Driver& d) {
    if (auto* levels = com::quivo::game::LevelManager::Instance()) {
        auto* challenges = levels->levelChallengeManager();
        for (int id : {1, 2, 3}) challenges->SetLevelStatus(id, 3);
        challenges->SetLevelStatus(4, 2);
        challenges->SetLevelStatus(5, 1);
    }
    auto& game = d.game();
    game.SetMenuUI(MenuId::Levels);
    d.Seconds(1.0f);
    engine::Transform* panel = game.levelIdTexts.size() > 2 && game.levelIdTexts[2]
                                   ? game.levelIdTexts[2]->transform()->parent()->parent()
                                   : nullptr;  // Window/Level/Number -> Window
    engine::Transform* open = panel ? panel->Find("Challenges") : nullptr;
    engine::Button* button = open ? open->gameObject()->GetComponent<engine::Button>() : nullptr;
    if (!button) return d.Check(false, "the levels panel has no challenges button");
    button->Press();
    d.Seconds(1.0f);
    return true;
}

// A panel of the start menu, its clip played out.
bool Panel(Driver& d, int menu) {
    d.LeaveChooser();
    d.game().SetMenuUI(menu);
    d.Seconds(1.0f);
    return true;
}
bool Settings(Driver& d) { return Panel(d, MenuId::Settings); }
bool Skins(Driver& d) { return Panel(d, MenuId::Skins); }
bool Levels(Driver& d) { return Panel(d, MenuId::Levels); }

// The shop opened on its trail or sky tab (the sky tab shows the next sky).
bool ShopTab(Driver& d, int tab) {
    d.LeaveChooser();
    d.game().SetMenuUI(MenuId::Skins);
    d.Seconds(0.5f);
    engine::Scene& scene = d.runtime().scene();
    if (auto* tabs = scene.FindObjectOfType<com::quivo::game::SkinShopTabs>()) tabs->ShowTab(tab);
    d.Seconds(0.2f);
    if (tab == 2)
        if (auto* sky = scene.FindObjectOfType<com::quivo::game::CharacterScrollerSky>())
            sky->NextCharacter();
    d.Seconds(1.5f);
    return true;
}
bool SkinsTrails(Driver& d) { return ShopTab(d, 1); }
bool SkinsSkies(Driver& d) { return ShopTab(d, 2); }

}  // namespace

std::vector<Screen> MenuScreens() {
    return {{"start", Start},
            {"settings", Settings},
            {"skins", Skins},
            {"levels", Levels},
            {"chooser", Chooser},
            {"challenges", Challenges},
            {"skins_trails", SkinsTrails},
            {"skins_skies", SkinsSkies}};
}

}  // namespace cirrus::showcase
