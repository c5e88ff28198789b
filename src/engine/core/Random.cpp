#include "engine/core/Random.h"

#include <random>

#include "engine/core/RunState.h"

namespace engine {

namespace {
std::mt19937& Engine() {
    static std::mt19937 e(12345u);
    return e;
}
}  // namespace

void Random::InitState(uint32_t seed) { Engine().seed(seed); }

namespace {
// A new run draws the default sequence until it is seeded.
const int kRunReset = RunState::Register(RunOrder::Default, [] { Random::InitState(12345u); });
}  // namespace

float Random::value() { return static_cast<float>(Engine()() / static_cast<double>(std::mt19937::max())); }

float Random::Range(float min, float max) { return min + (max - min) * value(); }

int Random::Range(int min, int max) {
    if (max <= min) return min;
    std::uniform_int_distribution<int> d(min, max - 1);
    return d(Engine());
}

}  // namespace engine
