// MovingBall: one snapshot of the ball for a recorded ghost run.
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/ball/MovingBall.h"
#include "game/ghost/GhostFrame.h"

namespace com::quivo::game {

void MovingBall::GhostRecordUpdate(std::vector<GhostFrame>& ghostFrames) {
    GhostFrame frame;
    frame.position = transform()->position();
    frame.rotation =
        ball ? ball->transform()->rotation().eulerAngles() : transform()->rotation().eulerAngles();
    frame.trailFx = useTrailFx;
    ghostFrames.push_back(frame);
}

}  // namespace com::quivo::game
