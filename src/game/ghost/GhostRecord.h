#pragma once
// GhostRecord: one recorded run of a race level, frames 1/20 s apart.
#include <vector>

#include "game/ghost/GhostFrame.h"

namespace com::quivo::game {

struct GhostRecord {
    static constexpr float framesPerSecond = 20.0f;
    std::vector<GhostFrame> ghostFrames;
};

}  // namespace com::quivo::game
