#pragma once
// A block that slides, turns and scales through a list of moves (`motions`), played as a
// loop, back and forth, or once, in the fixed steps. With `body` set it drives that body by
// kinematic moves (so it carries and pushes the ball), placed relative to the body parent's
// position without the parent's rotation. The ball pushes back less against these
// obstacles and, with `restartReset`, a restart at a checkpoint puts them back to the start
// pose and stops them until a zone switches them on again.
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "engine/scene/Behaviour.h"
#include "game/ball/LoopState.h"
#include "game/ball/Motion.h"

namespace engine {
class GameObject;
class Rigidbody;
}  // namespace engine

namespace com::quivo::game {

class AutoAnimation : public engine::Behaviour {
public:
    engine::Ref<engine::Rigidbody> body;  // moved instead of the transform when set
    bool _isActive = true;                // advances in the fixed steps
    std::vector<Motion> motions;
    LoopState loop = LoopState::PingPong;
    float curveTimeStart = 0.0f;  // start time, seconds into the sequence
    float curveTime = 0.0f;       // total duration (computed)
    float curveTimer = 0.0f;      // current playback time
    engine::AnimationCurve curvePosX, curvePosY, curvePosZ;
    engine::AnimationCurve curveRotX, curveRotY, curveRotZ, curveRotW;
    engine::AnimationCurve curveScaX, curveScaY, curveScaZ;
    bool restartReset = false;  // a restart within the level resets and stops it
    bool isSetup = false;

    bool isActive() const { return _isActive; }
    void isActive(bool v) { _isActive = v; }

    void SetupMotions();
    void UpdateMotions();
    // The pose the curves give when the timer reads `timer` (local position and rotation;
    // with a body, its offset from the body's parent), without playing it.
    void PoseAt(float timer, engine::Vector3& position, engine::Quaternion& rotation) const;
    // Back to the start pose and stopped, unless `levelCreated` or not `restartReset`.
    void Restart(bool levelCreated);

    // Key i's tangents become the slopes to its neighbours (0 at the ends).
    static void SetCurveLinear(engine::AnimationCurve& curve);
    static void SetCurveLinear(engine::AnimationCurve& curve, int i);

    // True when the object or one of its parents is animated: contacts with it push back less.
    static bool IsAnimatedObstacle(engine::GameObject* object);
    // Restart of every active animation under `root`.
    static void RestartAll(engine::GameObject* root, bool levelCreated);

    void OnEnable() override;
    void FixedUpdate() override;
    void OnDisable() override;

private:
    // Time on the curves for a timer value, by `loop`.
    float PlaybackTime(float timer) const;
};

}  // namespace com::quivo::game
