#pragma once
// MovingBall: the controller of the player's ball and the motion model of the game. It
// turns finger drags into acceleration along the surface the ball rolls on, limits the
// speed, applies the game's own gravity, follows moving platforms, decides from the contacts
// of the last simulation step whether the ball is on the ground, rolls the visible ball and
// hands the ball's velocity to the follow camera after each frame.
//
// It has no timing of its own: the game manager (or BallPlayDriver in the sandbox and tests)
// calls Awaked, Started, InputDriver + FixedUpdated each fixed step and LateUpdated after each
// frame. The engine calls it only for contacts.
//
// Scene layout: this object carries the Rigidbody and a SphereCollider; child 0 holds the
// trail object, child 1 holds the visible ball (skin) object. `ball` and `trail` point at
// those two objects.
#include <memory>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "game/track/CurveSample.h"

namespace engine {
class GameObject;
class Rigidbody;
class Transform;
class Collision;
}  // namespace engine

namespace com::quivo::game {

class BallGameLink;
class SmoothFollowCamera;
class SoundManager;
class VibrationManager;
struct GhostFrame;

class MovingBall : public engine::Behaviour {
public:
    // --- Settings (authored; construction defaults) ---
    // Frame whose right and forward axes are the steering directions (the camera's). When
    // absent the world axes steer.
    engine::Ref<engine::Transform> playerInputSpace;
    // The follow camera; the ball hands it its velocity after every frame.
    engine::Ref<SmoothFollowCamera> smoothFollowCamera;
    // The visible ball (skin) object, rolled by the controller; the trail object.
    engine::Ref<engine::GameObject> ball;
    engine::Ref<engine::GameObject> trail;
    float maxSpeed = 10.0f;            // speed limit on the ground, units/s
    float maxAirSpeed = 10.0f;         // speed limit in the air, units/s
    float dragRange = 0.085f;          // finger travel per step on the ground, viewport units;
                                       // half of it is full steering input
    float dragAirRange = 0.085f;       // the same in the air
    float maxAcceleration = 10.0f;     // units/s² per unit of steering input (rescaled at start)
    float maxAccelerationOrj = -1.0f;  // authored maxAcceleration; < 0 until captured
    float gravityMultiply = 1.5f;      // factor on gravity on the ground
    float gravityAirMultiply = 1.5f;   // factor on gravity in the air
    float maxGroundAngle = 25.0f;      // steepest slope that still counts as ground, degrees
    float ballRadius = 0.5f;           // current radius, units (size changes set it)
    float ballAirRotation = 0.5f;      // factor on the visible roll in the air
    float probeDistance = 1.0f;        // reach of the ground probes for sounds and trail
    int groundLayerMask = ~0;          // layers those probes hit

    // --- Run-time state ---
    engine::Ref<engine::Rigidbody> body;
    engine::Ref<engine::Rigidbody> connectedBody;          // touched in this step
    engine::Ref<engine::Rigidbody> previousConnectedBody;  // touched in the previous step
    // Working copy of the body's velocity in a step; afterwards the velocity written back.
    engine::Vector3 velocity;
    // Velocity of the carrying body's point under the ball, this step and the last.
    engine::Vector3 connectionVelocity, lastConnectionVelocity;
    engine::Vector3 connectionWorldPosition, connectionLocalPosition;
    // Up direction: minus the normalised sum of gravity at the ball; zero before the first step.
    engine::Vector3 upAxis;
    engine::Vector3 rightAxis, forwardAxis;  // steering directions on the ground plane
    // Sum of ground normals since the last step (normalised once per step): the surface the
    // ball accelerates along. The Align variant stays on upAxis on fences: the surface the
    // visible ball aligns to; Temp is its smoothed copy.
    engine::Vector3 contactNormal, contactNormalAlign, contactNormalAlignTemp;
    engine::Vector3 lastContactNormal, lastContactNormalAlign;
    int groundContactCount = 0;  // ground contact points since the last step
    // The object of the flattest ground contact since the last step: what the ball rolls on,
    // for the rolling sound (no probe needed while the ball touches ground).
    engine::Ref<engine::GameObject> groundObject;
    float groundObjectUp = -2.0f;
    engine::Vector3 bodyPosition, lastBodyPosition;
    bool OnJumpZone = false;  // inside a jump zone during this step
    float minGroundDotProduct = 0.0f;
    engine::Ref<engine::GameObject> checkPoint;
    engine::Vector3 inputPosition;       // last finger position, viewport
    engine::Vector3 deltaInputPosition;  // finger motion of this step, scaled and clamped
    engine::Vector3 ballDirection;       // steering input: x sideways, z forward, y = 0
    bool getInputDown = false;           // a press is being tracked
    bool _Onwind = false;
    bool freeRotarion = false;  // roll the visible ball freely instead of keeping it aligned
    engine::Vector3 ra, rat;    // current and target roll axis of the visible ball

    // --- Rides, size, sounds and trail (MovingBallRide.cpp, MovingBallSize.cpp,
    // MovingBallSound.cpp) ---
    // A ride: a detection zone hands over its baked path and floor piece and sets
    // `splineAnimation`; the ball then leaves physics and is carried along the path. While it
    // is set, input, contacts and the motion model are skipped; after the ride the first
    // contact restores `velocity`.
    using RideSamples = std::vector<std::vector<BezierCurve::CurveSample>>;
    bool splineAnimation = false;
    std::shared_ptr<const RideSamples> samples = std::make_shared<RideSamples>();  // list i: distance i..i+1
    engine::Ref<engine::GameObject> splineAnimationFloor;  // carried under the ball on the ride
    float splineAnimationDistance = 0.0f;
    float splineAnimationSpeed = 0.0f;
    bool splineAnimationFirst = false;    // the ride's first step has been set up
    bool splineAnimationFirstOk = false;  // the approach is over; the ball is on the path
    bool splineAnimationCollisionFinish = false;
    engine::Vector3 splineAnimationFistPos;      // where the ball was when the ride began
    engine::Vector3 splineAnimationFistPosZezo;  // ball centre at the start of the path
    float splineAnimationFirstLength = 0.0f;     // length of the straight approach
    float splineAnimationFirstDistance = 0.0f;
    float splineAnimationFirstSpeed = 0.0f;
    // Size: every level starts at the smallest radius; growth and shrink gates animate it.
    float ballRadiusMin = 0.35f;
    float ballRadiusMax = 0.85f;
    float ballRadiusTime = 1.0f;  // seconds per size change
    float ballRadiusTimer = 0.0f;
    float ballRadiusTempCurrent = 0.35f, ballRadiusTempFinal = 0.35f;
    bool ballScaleDesired = false, ballScaleBigDesired = false, ballScaleSmallDesired = false;
    // Sounds and effects: the impact spark, speed/limit (0..1) to rolling volume and pitch
    // and to the music's speed.
    engine::Ref<engine::GameObject> sparkPrefab;
    engine::AnimationCurve rollingSoundVolumeCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    engine::AnimationCurve rollingSoundPitchCurve = engine::AnimationCurve::Linear(0, 0.8f, 1, 1.3f);
    engine::AnimationCurve mainMusicPitchCurve = engine::AnimationCurve::Linear(0, 1, 1, 1);
    bool useTrailFx = true;  // the trail is emitting (useTrailAir: also in the air)

    void SplineAnimationUpdated();
    // The path sample at ride distance d (one unit per inner list).
    BezierCurve::CurveSample GetSample(float d) const;
    void SetBallScale();
    void SetBallScale(float radius);
    void SetBallScaleBig(float radius);
    void SetBallScaleSmall(float radius);
    void SetBallScaleBigAdd(float radius);
    void SetBallScaleSmallAdd(float radius);
    void SetBallScaleFirst();
    // status 1: rolling step; 0: an impact (collision given); 2: rolling silenced.
    void UpdateSounds(int status, const engine::Collision* collision);
    void SetBallFxSpeed(engine::Vector3 position, engine::Vector3 normal, float speed);
    void Spark(const engine::Collision& collision);
    void UpdateMusic();
    // What an impact plays: no sound, collide_Box or collide_Metal at volumeScale, with a
    // vibration and a spark when it is near enough to be heard (distance factor > 0.01).
    enum class ImpactSound { None, Box, Metal };
    struct ImpactFeedback {
        ImpactSound sound = ImpactSound::None;
        float volumeScale = 0.0f;
        bool vibrateAndSpark = false;
    };
    static ImpactFeedback ImpactFor(float impulse, bool platform, bool fence, float distanceFactor);

    // The game around the ball (level, checkpoint zones, feedback). Not owned; set by
    // whoever builds the scene and must outlive the ball, or be cleared. May stay null.
    BallGameLink* gameLink = nullptr;

    // --- Skins (MovingBallSkin.cpp) ---
    bool useTrailAir = true;  // the current trail also emits in the air (from the trail skin)
    // Puts a copy of a ball skin template into child 1 in place of the worn one (nothing when
    // the template is missing or is the skin already worn); freeRotarion follows the skin.
    void SetBall(engine::GameObject* templ);
    // Puts a copy of a trail skin template into child 0 in place of the current trail.
    void SetTrail(engine::GameObject* templ);

    // --- Derived properties ---
    bool OnGround() const { return !OnJumpZone && groundContactCount > 0; }
    // Reading first clears the wind flag while on the ground.
    bool OnWind();
    void OnWind(bool value) { _Onwind = value; }
    engine::Vector3 restartPosition() const;
    engine::Quaternion restartRotation() const;

    // --- Driven steps ---
    void Awaked();
    void Started();
    void Updated() {}
    void InputDriver();
    void FixedUpdated();
    void LateUpdated() { CameraUpdate(); }

    void Restart(bool useCameraFirsRotation);
    void CheckPoint(engine::GameObject* go, bool playSound);
    void JumpZone() { OnJumpZone = true; }
    void BreakCamera(engine::Transform* target);
    void MaxAccelerationUpdate(float mul);
    void CameraUpdate();
    void BallAlignToggle() { freeRotarion = !freeRotarion; }

    // --- Ghost runs (MovingBallGhost.cpp) ---
    // Appends the ball's pose now (position, the visible ball's rotation, trail on) to a
    // run being recorded; the ghost recorder calls it every 1/20 s.
    void GhostRecordUpdate(std::vector<GhostFrame>& ghostFrames);

    // direction − normal·(direction·normal), normalised when asked (normal taken as given).
    static engine::Vector3 ProjectDirectionOnPlane(engine::Vector3 direction, engine::Vector3 normal,
                                                   bool normalized);
    float GetMinDot(int layer) const { return minGroundDotProduct; }
    static float Remap(float value, float from1, float to1, float from2, float to2) {
        return (value - from1) / (to1 - from1) * (to2 - from2) + from2;
    }

    // Contact evaluation for one report (begin or stay): ground, carrying body, impulse feedback.
    void EvaluateCollision(const engine::Collision& collision);

    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionStay(const engine::Collision& collision) override;
    // While enabled, the quality settings' new acceleration factors rescale the ball.
    void OnEnable() override;
    void OnDisable() override;

private:
    SmoothFollowCamera* camera() const;
    void UpdateState();
    void UpdateConnectionState();
    void AdjustVelocity();
    void ClearState();
    void UpdateBall();
    void AlignBallRotation(float angle);
    // Detaches the visible ball, gives the body `rotation`, re-attaches it where it was.
    void RotateBodyKeepingBall(engine::Quaternion rotation);
    void StartBallScale(float target, bool big);
    // Puts the ball on the ride path at splineAnimationDistance; returns the path direction.
    engine::Vector3 PlaceOnPath(float speed, float overshoot);
    void RollAlongPath(engine::Quaternion orientation, float speed);
    SoundManager* sounds();
    VibrationManager* vibration();  // looked up with the sounds
    // The ground the ball touched in the last step, if the ground probes' layers hold it.
    const engine::GameObject* RollingGround() const;
    // The ground within the probes' reach below the ball (found false: none; the object
    // may be null for ground that belongs to no object).
    const engine::GameObject* GroundBelow(engine::Vector3 position, bool& found) const;
    void Impact(const engine::Collision& collision);
    engine::Ref<SoundManager> _sounds;
    engine::Ref<VibrationManager> _vibration;  // looked up with the sounds
    bool _soundsLooked = false;
};

}  // namespace com::quivo::game
