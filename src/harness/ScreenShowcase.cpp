/*
 * Looks up a showcase screen by name and drives the booted game to it. The tables of the four
 * parts are joined once into a static list, which serves the name list, the lookup and the drive
 * alike. Drive runs one frame, finds the game manager, waits out the loading screen and then hands
 * a Driver to the screen's own function.
 */
#include "harness/ScreenShowcase.h"

#include <algorithm>

#include "engine/runtime/Runtime.h"
#include "game/flow/GameManager.h"
#include "harness/ShowcaseDriver.h"
#include "harness/ShowcaseScreens.h"

namespace cirrus {

namespace {

const std::vector<showcase::Screen>& Screens() {
    // Built on the first call and not changed afterwards, so the pointers Find returns stay valid.
    static const std::vector<showcase::Screen> screens = [] {
        std::vector<showcase::Screen> all;
        for (auto part :
             {showcase::MenuScreens, showcase::PlayScreens, showcase::RaceScreens, showcase::AdvertScreens})
            for (const showcase::Screen& s : part()) all.push_back(s);
        return all;
    }();
    return screens;
}

const showcase::Screen* Find(const std::string& name) {
    for (const showcase::Screen& s : Screens())
        if (name == s.name) return &s;
    return nullptr;
}

}  // namespace

const std::vector<std::string>& ScreenShowcase::Names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const showcase::Screen& s : Screens()) out.emplace_back(s.name);
        return out;
    }();
    return names;
}

bool ScreenShowcase::IsKnown(const std::string& name) { return Find(name) != nullptr; }

bool ScreenShowcase::Drive(engine::Runtime& runtime, const std::string& name, std::string& error) {
    const showcase::Screen* screen = Find(name);
    if (!screen) {
        error = "unknown screen \"" + name + "\"";
        return false;
    }
    runtime.Frame(1.0 / showcase::kFps);  // Awake and Start of the booted scene
    // Asked for only after the first frame, since that frame wakes the scene's objects.
    com::quivo::game::GameManager* game = com::quivo::game::GameManager::Instance();
    if (!game) {
        error = "the scene has no GameManager";
        return false;
    }
    // Holds error by reference for the failure reasons, and its destructor restores the runtime's
    // settings on every return below.
    showcase::Driver driver(runtime, *game, error);
    if (!driver.WaitForLoading(20.0f)) return driver.Check(false, "the loading screen did not go away");
    driver.Step(10);  // the start menu's clip settles
    return screen->reach(driver);
}

}  // namespace cirrus
