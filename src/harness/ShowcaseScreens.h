#pragma once
// The screens of the showcase, one table per part of the game. A screen's function starts
// on the start menu of the booted game (the loading screen gone) and returns once the
// screen shows, or false with the reason given to Driver::Check. A new screen is a function
// and a row in its part's file.
#include <vector>

namespace cirrus::showcase {

class Driver;

struct Screen {
    const char* name;
    bool (*reach)(Driver&);
};

std::vector<Screen> MenuScreens();    // the start menu, its panels, the chooser, challenges
std::vector<Screen> PlayScreens();    // play, pause, falls, the finish, the chest room
std::vector<Screen> RaceScreens();    // race 1: countdown, racing, finish
std::vector<Screen> AdvertScreens();  // the full-screen adverts

}  // namespace cirrus::showcase
