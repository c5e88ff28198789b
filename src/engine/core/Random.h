#pragma once
// The game's random numbers: one seedable generator so a seed replays a run.
#include <cstdint>

namespace engine {

class Random {
public:
    static void InitState(uint32_t seed);
    // Float in [min, max].
    static float Range(float min, float max);
    // Int in [min, max) (max exclusive), min when max <= min.
    static int Range(int min, int max);
    // Float in [0, 1].
    static float value();
};

}  // namespace engine
