#pragma once
// GhostBall: one ghost racer, replaying a recorded run of the race level a little faster
// than it was recorded. The GhostController creates it, drives it every frame (Updated,
// LateUpdated) and ranks it. Authored events may blow it up (ExplodeBall): it vanishes for
// a second and comes back 1 to 5 s earlier on its run, where it was rolling on track.
//
// Prefab layout: positionGO follows the run's position (and may carry a collider);
// rotationGo under it turns with the run, its first child is the skin placeholder; trailGo's
// first child is the trail placeholder; explodeFx is the explosion shown while it is gone;
// textPosition carries the rank label `text`.
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/time/Routine.h"
#include "game/ghost/GhostFrame.h"
#include "game/ghost/GhostPosition.h"

namespace engine {
class GameObject;
class Text;
class Transform;
}  // namespace engine

namespace com::quivo::game {
class GhostController;
}

class GhostBall : public engine::Behaviour {
public:
    using GhostFrame = com::quivo::game::GhostFrame;

    // --- Authored ---
    engine::Ref<engine::Transform> positionGO, rotationGo, trailGo, explodeFx;
    engine::Ref<engine::Text> text;
    engine::Ref<engine::Transform> textPosition;

    // --- Set at race start ---
    std::shared_ptr<const std::vector<GhostFrame>> ghostFrames;  // shared with the record
    com::quivo::game::GhostPosition ghostPosition;
    engine::Ref<com::quivo::game::GhostController> ghostController;

    // --- Replay state ---
    float replayTime = 0.0f;          // seconds into the run
    float replayTimescale = 0.0f;     // current playback speed factor
    float replayTimescaleNew = 1.0f;  // the factor being eased towards
    bool isReplaying = false;
    bool isStart = false;  // (re)start the replay on the next update

    void Restart();
    void Updated(bool first);
    void Starting(bool first);
    void Started();
    void Stop();
    // The run at `time` s, interpolated between its frames; past the end the last frame,
    // and the replay stops there.
    GhostFrame GetGhostFrame(float time);
    void SetBallFx(bool trailFx);
    void ExplodeBall();
    void LateUpdated();
    // Replaces parent's first child by a copy of prefab placed like it (nothing: only
    // removes it); the copy loses its skin-catalogue component.
    void SetPrefab(engine::GameObject* prefab, engine::Transform* parent);

    bool exploding() const { return exploded; }

private:
    engine::Routine ExplodeRoutine();
    // The frame at `time` without touching the replay state.
    const GhostFrame* FrameAt(float time) const;
    void SetColliderEnabled(bool enabled);

    engine::Coroutine explodeRoutine;
    bool exploded = false;
};
