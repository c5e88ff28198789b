// Moving obstacles: the played moves of AutoAnimation, the 0-to-1 slider, the hinge motor
// driver and the straight-line interpolator, in headless scenes with real physics.
#include <gtest/gtest.h>

#include <vector>

#include "BallRig.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/ball/AutoAnimation.h"
#include "game/ball/AutomaticSlider.h"
#include "game/ball/HingeJointAnimator.h"
#include "game/ball/PositionInterpolator.h"
#include "support/SceneTestContext.h"

using namespace com::quivo::game;
using cirrus::test::SceneTestContext;
using engine::Quaternion;
using engine::Vector3;

namespace {

// Checks movers that turn a time or a fraction into a pose. Exact AutoAnimation poses are read by
// setting the playback timer and sampling at once, while sliders, hinges and kinematic bodies are
// stepped through frames, since their result appears only as time or physics advances. An
// AutoAnimation is given its moves first, then SetupMotions, then a time. The restart test needs
// the real ball and so runs in a BallRig; the other scenes use a bare SceneTestContext.
void ExpectNear(Vector3 a, Vector3 b, float eps, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, eps) << what;
    EXPECT_NEAR(a.y, b.y, eps) << what;
    EXPECT_NEAR(a.z, b.z, eps) << what;
}

// The pose at playback time t.
void PlayAt(AutoAnimation* a, float t) {
    // No frame is stepped, so physics does not run in between. Callers run SetupMotions first.
    a->curveTimer = t;
    a->UpdateMotions();
}

// Rotation and scale are written even when left out, because a default Motion is not neutral: it
// grows the object by 1 on each axis.
Motion Move(Vector3 position, Vector3 rotation = {}, Vector3 scale = {}) {
    Motion m;
    m.position = position;
    m.rotation = rotation;
    m.scale = scale;
    return m;
}

}  // namespace

TEST(AutoAnimation, PingPongGoesThroughEveryMoveAndBackInTheStartFrame) {
    SceneTestContext ctx;
    engine::GameObject* block = ctx.Create("Block");
    block->transform()->localPosition({1, 0, 0});
    block->transform()->localRotation(Quaternion::Euler(0, 90, 0));
    auto* a = block->AddComponent<AutoAnimation>();
    a->motions = {Move({2, 0, 0}), Move({0, 1, 0}, {0, 0, 90})};
    a->SetupMotions();
    // Two moves of the default duration, so one second each.
    EXPECT_FLOAT_EQ(a->curveTime, 2.0f);
    ExpectNear(block->transform()->localPosition(), {1, 0, 0}, 1e-5f, "set-up leaves the pose alone");

    // Moves are expressed in the starting rotation: +x turned 90 degrees about y is -z.
    struct Case {
        float t;
        Vector3 position;
    };
    // One cycle lasts 4: two moves out and the same two back. So t = 3 shows the pose of t = 1 on
    // the way back, and t = 5 is one second into the second cycle.
    const Case cases[] = {{0, {1, 0, 0}},  {1, {1, 0, -2}}, {2, {1, 1, -2}},
                          {3, {1, 0, -2}}, {4, {1, 0, 0}},  {5, {1, 0, -2}}};
    for (const Case& c : cases) {
        PlayAt(a, c.t);
        ExpectNear(block->transform()->localPosition(), c.position, 1e-4f, "t = " + std::to_string(c.t));
    }
    // At the far end the whole turn has been made. It is multiplied on the right of the starting
    // rotation; the other order would turn about the parent's axes.
    PlayAt(a, 2);
    EXPECT_NEAR(Quaternion::Angle(block->transform()->localRotation(),
                                  Quaternion::Euler(0, 90, 0) * Quaternion::Euler(0, 0, 90)),
                0.0f, 0.1f)
        << "the turn is in the object's own space";
    ExpectNear(block->transform()->localScale(), {1, 1, 1}, 1e-5f, "scale steps of zero keep the size");
}

TEST(AutoAnimation, DefaultMovesGrowByOnePerMoveAndOnceHoldsTheEnd) {
    SceneTestContext ctx;
    engine::GameObject* block = ctx.Create("Block");
    auto* a = block->AddComponent<AutoAnimation>();
    a->motions = {Motion(), Motion()};
    a->loop = LoopState::Once;
    a->SetupMotions();
    // Size 1 plus one step of 1 gives 2; the second move brings it to 3.
    PlayAt(a, 1);
    ExpectNear(block->transform()->localScale(), {2, 2, 2}, 1e-4f, "one default move");
    // Far beyond the two seconds of moves, so the pose has to be clamped while the timer itself is
    // not.
    a->curveTimer = 7;
    ctx.StepFrames(3);
    ExpectNear(block->transform()->localScale(), {3, 3, 3}, 1e-4f, "Once stops at the last pose");
    EXPECT_GT(a->curveTimer, 7.03f) << "and its timer keeps growing";

    a->loop = LoopState::Loop;
    // 2.5 less the length of 2 leaves 0.5. The tolerance leaves room for the timer moving on a
    // little in the same call.
    PlayAt(a, 2.5f);
    EXPECT_NEAR(a->curveTimer, 0.5f, 0.02f) << "Loop wraps the timer";
}

TEST(AutoAnimation, LinearKeysTakeTheSlopesToTheirNeighbours) {
    // The middle key lies between slopes (2 - 0) / (1 - 0) = 2 and (3 - 2) / (3 - 1) = 0.5.
    engine::AnimationCurve curve({{0, 0}, {1, 2}, {3, 3}});
    AutoAnimation::SetCurveLinear(curve, 1);
    EXPECT_FLOAT_EQ(curve[1].inTangent, 2.0f);
    EXPECT_FLOAT_EQ(curve[1].outTangent, 0.5f);
    // Without an index the whole curve is treated, including the end keys, which lack a neighbour
    // on one side.
    AutoAnimation::SetCurveLinear(curve);
    EXPECT_FLOAT_EQ(curve[0].inTangent, 0.0f) << "the first key has no slope in";
    EXPECT_FLOAT_EQ(curve[2].outTangent, 0.0f) << "the last key has no slope out";

    // A linear move runs at constant speed from its start; a smooth one starts slowly.
    SceneTestContext ctx;
    auto* linear = ctx.Create("Linear")->AddComponent<AutoAnimation>();
    auto* smooth = ctx.Create("Smooth")->AddComponent<AutoAnimation>();
    // Two equal moves keep the first at full speed up to its end; a single move would ease into
    // its end and be past the middle at half time.
    linear->motions = {Move({4, 0, 0}), Move({4, 0, 0})};
    smooth->motions = linear->motions;
    smooth->motions[0].linear = smooth->motions[1].linear = false;
    linear->SetupMotions();
    smooth->SetupMotions();
    // Half of a one-second move of 4 is 2. At 0.1 constant speed would already give 0.4, so the
    // bound of 0.2 on the smooth one tells the two apart.
    PlayAt(linear, 0.5f);
    PlayAt(smooth, 0.1f);
    EXPECT_NEAR(linear->transform()->localPosition().x, 2.0f, 1e-3f);
    EXPECT_LT(smooth->transform()->localPosition().x, 0.2f);
}

TEST(AutoAnimation, BodyUnderARotatedParentMovesByKinematicMovesWithoutTheParentsTurn) {
    SceneTestContext ctx;
    engine::Time::fixedDeltaTime(1.0f / 60.0f);
    engine::GameObject* parent = ctx.Create("Parent");
    // The turned parent shows which rule is used: through the parent's rotation the block would
    // end at (10, 0, -3), while adding the positions gives (13, 0, 0).
    parent->transform()->position({10, 0, 0});
    parent->transform()->rotation(Quaternion::Euler(0, 90, 0));
    engine::GameObject* block = ctx.Create("Block", parent->transform());
    block->AddComponent<engine::BoxCollider>();
    auto* body = block->AddComponent<engine::Rigidbody>();
    body->isKinematic(true);
    auto* a = block->AddComponent<AutoAnimation>();
    a->body = body;
    a->loop = LoopState::Once;
    a->motions = {Move({3, 0, 0})};
    a->SetupMotions();
    // Past the end of the single move, where Once holds the last pose, so the number of frames
    // stepped does not change the expected place.
    a->curveTimer = 5;
    // A kinematic move is carried out by the simulation, so the transform is read only after
    // frames have run.
    ctx.StepFrames(2);
    ExpectNear(block->transform()->position(), {13, 0, 0}, 1e-3f, "parent position + curve position");
    // Only the object itself counts: the parent is not an obstacle although its child is animated.
    EXPECT_TRUE(AutoAnimation::IsAnimatedObstacle(block));
    EXPECT_FALSE(AutoAnimation::IsAnimatedObstacle(parent));
}

TEST(AutoAnimation, DisablingShowsTheStartPose) {
    SceneTestContext ctx;
    engine::GameObject* block = ctx.Create("Block");
    auto* a = block->AddComponent<AutoAnimation>();  // set up on its first enable
    ASSERT_FALSE(a->isSetup);                        // no moves yet
    a->motions = {Move({0, 5, 0})};
    a->curveTimeStart = 0.5f;
    // Called by hand because the first enable found no moves to set up.
    a->SetupMotions();
    ctx.Simulate(0.8);
    EXPECT_GT(block->transform()->localPosition().y, 3.0f);
    // The pose is written during the call, so it is read without stepping a frame. The start time
    // is 0.5 and not 0, which keeps the expected pose apart from the block's original place.
    a->enabled(false);
    EXPECT_NEAR(block->transform()->localPosition().y, a->curvePosY.Evaluate(0.5f), 1e-5f)
        << "the pose at curveTimeStart";
    // Constant speed would be at exactly 2.5 halfway through a move of 5.
    EXPECT_GT(a->curvePosY.Evaluate(0.5f), 2.5f) << "the move starts at full speed and eases into its end";
}

TEST(AutoAnimation, ACheckpointRestartResetsEveryResettingAnimationOfTheLevel) {
    // Three movers on a level with the real ball; two reset at a restart, one does not.
    cirrus::test::BallRig rig(cirrus::test::FloorLevel(R"(,
        {"name": "Slide", "position": [5, 1, 0], "components": [{"type": "AutoAnimation", "restartReset": true,
            "loop": 0, "motions": [{"position": [0, 0, 3], "scale": [0, 0, 0]}]}]},
        {"name": "Turn", "position": [-5, 1, 0], "components": [{"type": "AutoAnimation", "restartReset": true,
            "motions": [{"rotation": [0, 180, 0], "scale": [0, 0, 0], "duration": 2}]}]},
        {"name": "Keeps", "position": [0, 1, 8], "components": [{"type": "AutoAnimation",
            "motions": [{"position": [2, 0, 0], "scale": [0, 0, 0]}]}]})"));
    engine::GameObject* level = rig.world.level();
    std::vector<AutoAnimation*> all = level->GetComponentsInChildren<AutoAnimation>();
    ASSERT_EQ(all.size(), 3u);
    // 40 steps of 1/60 s are about 0.67 s, which takes every timer past 0.5 and leaves the
    // one-second slide still under way.
    rig.Steps(40);
    for (AutoAnimation* a : all) EXPECT_GT(a->curveTimer, 0.5f);

    rig.ball->Restart(true);  // a level build leaves them playing
    for (AutoAnimation* a : all) EXPECT_TRUE(a->isActive());

    rig.ball->Restart(false);  // back at a checkpoint
    // The components come in the order of the JSON: 0 and 1 are the resetting Slide and Turn, 2 is
    // Keeps.
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(all[i]->gameObject()->name());
        EXPECT_FALSE(all[i]->isActive()) << "waits for a zone to start it again";
        // The timer stands one frame after zero, yet the pose is that of time zero: one frame into
        // the slide it would be about 0.05 off, far outside the tolerance used below.
        EXPECT_NEAR(all[i]->curveTimer, engine::Time::deltaTime(), 1e-4f);
    }
    ExpectNear(all[0]->transform()->localPosition(), {5, 1, 0}, 1e-4f, "slide back at its start");
    EXPECT_NEAR(Quaternion::Angle(all[1]->transform()->localRotation(), Quaternion::identity()), 0.0f, 0.1f);
    EXPECT_TRUE(all[2]->isActive()) << "an animation without restartReset plays on";
    const Vector3 held = all[0]->transform()->localPosition();
    rig.Steps(20);
    ExpectNear(all[0]->transform()->localPosition(), held, 1e-5f, "a stopped mover stays put");
}

TEST(AutomaticSlider, RunsToOneAfterItsPauseReportsItAndStops) {
    SceneTestContext ctx;
    engine::Time::fixedDeltaTime(0.02f);
    auto* slider = ctx.Create("Slider")->AddComponent<AutomaticSlider>();
    slider->duration = 2;
    std::vector<float> reported;
    slider->onValueChanged.AddListener([&](float v) { reported.push_back(v); });
    ctx.Simulate(0.45);
    EXPECT_TRUE(reported.empty()) << "the first pause lasts about half of waitTime";
    // 2.65 s in total, against a pause of about 0.5 and a run of 2, so the slider has finished
    // with a little to spare.
    ctx.Simulate(2.2);
    ASSERT_FALSE(reported.empty());
    EXPECT_FLOAT_EQ(reported.back(), 1.0f);
    EXPECT_FALSE(slider->enabled());
    // 2 s in steps of 0.02 make 100 reports; the tolerance allows one more or one less.
    EXPECT_NEAR(reported.size() * 0.02f, 2.0f, 0.03f) << "one report per running step";

    // Bouncing: back from 1 to 0 after a pause, with smoothstep values.
    auto* bouncing = ctx.Create("Bouncing")->AddComponent<AutomaticSlider>();
    bouncing->duration = 0.5f;
    bouncing->autoReverse = true;
    bouncing->smoothstep = true;
    // Each starts at the opposite end of the range, so that the first report replaces it.
    float lowest = 1, highest = 0;
    bool reversed = false;
    bouncing->onValueChanged.AddListener([&](float v) {
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
        // Read inside the listener, because the direction changes during the run and may be
        // forward again when the simulation ends.
        reversed = reversed || bouncing->Reversed();
    });
    ctx.Simulate(3);
    EXPECT_TRUE(bouncing->enabled());
    EXPECT_TRUE(reversed);
    EXPECT_GT(highest, 0.99f);
    EXPECT_LT(lowest, 0.05f);

    // Restart only with restartReset or force: back to 0, reported, switched off.
    reported.clear();
    // Neither restartReset nor force is set, so the call leaves the slider running.
    bouncing->Restart(false);
    EXPECT_TRUE(bouncing->enabled());
    slider->value = 0.7f;
    slider->onValueChanged.AddListener([&](float v) { reported.push_back(v); });
    // Force resets this slider although it has no restartReset and had already switched itself
    // off.
    slider->Restart(true);
    EXPECT_EQ(slider->value, 0.0f);
    // The pause is armed again at 0.5, the same shortened wait as before the first run.
    EXPECT_TRUE(slider->wait);
    EXPECT_FLOAT_EQ(slider->waitTimer, 0.5f);
    ASSERT_FALSE(reported.empty());
    EXPECT_EQ(reported.back(), 0.0f);
}

TEST(HingeJointAnimator, SwingsToOneLimitPausesAndSwingsBack) {
    SceneTestContext ctx;
    engine::Time::fixedDeltaTime(1.0f / 60.0f);
    auto door = [&](float min, float max) {
        engine::GameObject* go = ctx.Create("Door");
        // The doors stand at x = 30 and x = 0.25, and each box is only 2 wide.
        go->transform()->position({max * 0.5f, 0, 0});  // apart, so the doors do not touch
        go->AddComponent<engine::BoxCollider>()->size({2, 2, 0.2f});
        auto* body = go->AddComponent<engine::Rigidbody>();
        // Without gravity only the motor and the hinge limits act on the door.
        body->useGravity(false);
        auto* hinge = go->AddComponent<engine::HingeJoint>();
        hinge->axis = {0, 1, 0};
        // The box is 2 wide, so -1 puts the hinge on its edge and the body swings like a door
        // instead of spinning about its middle.
        hinge->anchor = {-1, 0, 0};
        auto* animator = go->AddComponent<HingeJointAnimator>();
        animator->hinge = hinge;
        animator->limitsMin = min;
        animator->limitsMax = max;
        animator->motorVelocity = 120;
        return animator;
    };
    HingeJointAnimator* swing = door(-60, 60);
    HingeJointAnimator* nearMax = door(-60, 0.5f);
    // The direction is chosen once the animator runs. Both doors start at angle 0, which is far
    // from a maximum of 60 but within half a degree of 0.5.
    ctx.StepFrame();
    EXPECT_EQ(swing->dir, 1);
    EXPECT_EQ(nearMax->dir, -1) << "a door starting at its maximum swings towards the minimum first";

    // Start values outside the range of angles, so the first reading replaces them.
    float highest = -999, lowest = 999, nearMaxLowest = 999;
    bool paused = false;
    for (int i = 0; i < 60 * 8; ++i) {
        ctx.StepFrame();
        const float angle = swing->hinge->angle();
        highest = std::max(highest, angle);
        // The lowest angle counts only once the door has been near its maximum. It therefore
        // proves a swing back and not just where the door started.
        if (highest > 55) lowest = std::min(lowest, angle);
        paused = paused || swing->waiting;
        nearMaxLowest = std::min(nearMaxLowest, nearMax->hinge->angle());
    }
    EXPECT_GT(highest, 55.0f);
    // Two degrees of overshoot past the limit of 60 are accepted, as the physics joint need not
    // stop exactly on it.
    EXPECT_LT(highest, 62.0f) << "stays within the limits";
    EXPECT_LT(lowest, -50.0f) << "and comes back to the other side";
    EXPECT_TRUE(paused);
    EXPECT_LT(nearMaxLowest, -40.0f);
}

TEST(PositionInterpolator, PutsTheBodyAlongItsOffset) {
    SceneTestContext ctx;
    engine::GameObject* go = ctx.Create("Gate");
    go->transform()->position({1, 2, 3});
    go->AddComponent<engine::BoxCollider>();
    auto* body = go->AddComponent<engine::Rigidbody>();
    body->isKinematic(true);
    auto* mover = go->AddComponent<PositionInterpolator>();
    mover->body = body;
    mover->Awake();
    // An offset from the starting place and not a target in the world: t = 1 gives z = 3 + 4 = 7.
    mover->to = {0, 0, 4};
    struct Case {
        float t;
        Vector3 at;
    };
    // 1.5 shows that the fraction is not clamped, as z goes on to 9. The final 0 returns to the
    // start, so places are worked out from there and not added to the previous one.
    for (const Case& c :
         {Case{0.5f, {1, 2, 5}}, Case{1, {1, 2, 7}}, Case{1.5f, {1, 2, 9}}, Case{0, {1, 2, 3}}}) {
        mover->Interpolate(c.t);
        // The kinematic body reaches its new place in a simulation step, so the transform is
        // compared after stepping.
        ctx.StepFrames(2);
        ExpectNear(go->transform()->position(), c.at, 1e-3f, "t = " + std::to_string(c.t));
    }
}
