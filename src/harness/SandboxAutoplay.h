#pragma once
// The autoplayer in the ball sandbox: one level prefab built in a bare world the way the game
// builds it (a copy of the template, the ball at its first checkpoint, one gravity source),
// with the game's checkpoint and fall rules (a checkpoint reached becomes the restart point,
// a fall puts the ball back there) but without the game scene, its screens, lives or wallets.
// The level generator proves fresh levels with it before they are written; `cirrus
// --autoplay` plays through the real game instead (AutoplayRunner.h).
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "harness/AutoplayRunner.h"

namespace com::quivo::game {
class Autoplayer;
class MovingBall;
}  // namespace com::quivo::game

namespace cirrus {

// For runs that watch the ball or change how the bot drives as it goes (the ghost recorder).
struct SandboxRunHooks {
    // Before every frame (from 0), with the ball as the last frame left it.
    std::function<void(com::quivo::game::Autoplayer& bot, com::quivo::game::MovingBall& ball, int frame)>
        beforeFrame;
    // Game seconds the bot keeps rolling past the finish line (frames still watched).
    float overrun = 0.0f;
};

// Plays a level given as prefab JSON (file names it in errors). Time counts fixed steps;
// coins are the values of the coin zones touched; falls are drops below the track.
AutoplayResult PlayLevelInSandbox(const nlohmann::json& level, const std::string& file,
                                  const AutoplayOptions& options, const SandboxRunHooks* hooks = nullptr);

}  // namespace cirrus
