#pragma once
// The autoplayer in the ball sandbox: one level prefab built in a bare world the way the game
// builds it (a copy of the template, the ball at its first checkpoint, one gravity source),
// with the game's checkpoint and fall rules (a checkpoint reached becomes the restart point,
// a fall puts the ball back there) but without the game scene, its screens, lives or wallets.
// The level generator proves fresh levels with it before they are written; `cirrus
// --autoplay` plays through the real game instead (AutoplayRunner.h).
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "harness/AutoplayRunner.h"

namespace cirrus {

// Plays a level given as prefab JSON (file names it in errors). Time counts fixed steps;
// coins are the values of the coin zones touched; falls are drops below the track.
AutoplayResult PlayLevelInSandbox(const nlohmann::json& level, const std::string& file,
                                  const AutoplayOptions& options);

}  // namespace cirrus
