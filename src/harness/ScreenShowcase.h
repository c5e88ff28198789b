#pragma once
// `cirrus --screen NAME`: drives the booted game scene into one of its screens through the
// real GameManager, the way a player gets there (taps, the bot's finger, falls, the finish),
// so pictures and manual checks show the screens as they are in play.
//
//   cirrus --screen pause --screenshot docs/screens/pause.png --data-dir $(mktemp -d)
//   cirrus --screen settings            (a window opened on the settings panel)
//
// Each screen is a function in the file of its part of the game (ShowcaseScreens.h).
#include <string>
#include <vector>

namespace engine {
class Runtime;
}

namespace cirrus {

class ScreenShowcase {
public:
    // Every screen name, part by part (menus, play, race, adverts).
    static const std::vector<std::string>& Names();
    static bool IsKnown(const std::string& name);

    // Runs frames of 1/60 s on a runtime whose scene holds the booted game until the named
    // screen shows: first until the loading screen has faded out (at most 20 s), then as a
    // player gets there. Rendering is switched off while the bot plays (it is restored
    // before the last frames, so a frozen frame has a picture to freeze). False with a
    // reason when the scene has no GameManager or the screen cannot be reached.
    static bool Drive(engine::Runtime& runtime, const std::string& name, std::string& error);
};

}  // namespace cirrus
