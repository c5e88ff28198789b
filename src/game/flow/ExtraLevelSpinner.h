#pragma once
// ExtraLevelSpinner: the spin of the extra-level chooser's row (a ScrollSnap on the same
// object). A spin ramps up for half a second, picks its target from two alternating pools
// (panels 1, 3, 4 on odd spins, 0, 2, 5 on even ones; never the panel shown when it began),
// then runs the row once through every other panel, slowing at each, and stops on the
// target. The pools are built again for a new progress index or once they run dry.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/time/Routine.h"

namespace engine {
class ScrollSnap;
}

namespace com::quivo::game {

class ExtraLevelButtonUI;

class ExtraLevelSpinner : public engine::Behaviour {
public:
    static constexpr float kRampSeconds = 0.5f;
    static constexpr float kTopSpeed = 10.0f;
    static constexpr float kSlowing = 1.15f;

    bool spin = false;
    int levelId = -1;  // progress index the pools were built for
    int spinCount = 0;
    std::vector<int> l1, l2;
    float spinSpeed = 0.0f;
    int tp = 0;       // panel before the target
    int target = -1;  // chosen at the end of the ramp

    // Starts a spin for the chooser; a running one is stopped first.
    void StartSpin(ExtraLevelButtonUI* chooser);
    // Step 3-6 of a spin: the pools and the target for the panel shown now.
    int ChooseTarget(int shownPanel, int progressIndex, int panelCount);

    void Update() override;

private:
    engine::Routine Ramp(engine::Ref<ExtraLevelButtonUI> chooser);
    engine::ScrollSnap* list();
    engine::Coroutine ramp;
};

}  // namespace com::quivo::game
