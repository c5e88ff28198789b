#pragma once
// The developer harnesses as modes of the cirrus program: --sandbox (the ball sandbox),
// --autoplay (the bot on a shipped level), --screenshot (one offscreen frame as a PNG) and
// --screen (the game driven into one of its screens). main hands them to RunGame.
#include "app/GameApp.h"

namespace cirrus {

DeveloperModes HarnessModes();

}  // namespace cirrus
