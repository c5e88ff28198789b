#pragma once
// ApplicationTargetFPS: the frame-rate cap and vertical-sync count from authored values,
// with set and step operations for settings controls. Caps run 0 … 150 in steps of 5,
// then −1 (no cap); vertical sync 0 … 4.
#include "engine/scene/Behaviour.h"

namespace com::quivo::game {

class ApplicationTargetFPS : public engine::Behaviour {
public:
    int targetFps = 60;  // frames per second, −1 = no cap
    int vSyncCount = 0;  // authored; 0 = no wait for the display

    // Negative → 150, above 150 → −1; stored and applied.
    void SetFPS(int fps);
    // Negative → 4, above 4 → 0; stored and applied.
    void SetvSyncCount(int vSyncCount);
    // +5 (from no cap: 0 first, so −1 steps to 5), past 150 → −1.
    void SetUpFPS();
    // +1, past 4 → 0.
    void SetUpvSyncCount();

    void Awake() override;
};

}  // namespace com::quivo::game
