// Spinning pickups only decorate: out of sight their animation leaves the frame's updates,
// and once drawn again it shows the phase it would have reached. Real coin prefabs, a real
// camera and the scene renderer on the null backend (it culls exactly as GL would).
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/Animation.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Prefab.h"
#include "engine/mesh/MeshFilter.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "support/SceneTestContext.h"

using namespace engine;

namespace {

// A parse failure is recorded as a failed expectation with the parser's message, but the caller
// still gets the null pointer.
std::shared_ptr<AnimationClip> Clip(const char* json) {
    std::string error;
    auto c = AnimationClip::FromJson(nlohmann::json::parse(json), "test", error);
    EXPECT_TRUE(c) << error;
    return c;
}

// The camera at the origin looks along +Z; behind it (-Z) nothing is drawn.
class AnimationsOutOfSight : public ::testing::Test {
protected:
    // A failed ASSERT in here keeps the test body from running, so the tests use coin and spin
    // without null checks. The renderer is attached before any frame is stepped, because sleeping
    // depends on what it draws.
    void SetUp() override {
        Input::SetScreenSize(540, 960);
        ctx.runtime().SetRenderSystem(&renderer);
        camera = ctx.Create("Camera")->AddComponent<Camera>();
        coin = AssetDatabase::Main().Load<Prefab>("prefabs/props/Coin").shared();
        spin = AssetDatabase::Main().Load<AnimationClip>("prefabs/props/anim/Spin").shared();
        ASSERT_TRUE(coin);
        ASSERT_TRUE(spin);
    }
    // Runs before the members are destroyed, so the runtime lets go of the renderer while both are
    // still alive.
    void TearDown() override { ctx.runtime().SetRenderSystem(nullptr); }

    // A coin at `at`: the animation spinning its visual.
    Animation* PlaceCoin(Vector3 at) {
        // The coin is moved by its root, while the returned component may sit on a child; pose
        // checks therefore read the component's own transform.
        GameObject* go = coin->Instantiate();
        go->transform()->position(at);
        return go->GetComponentInChildren<Animation>();
    }
    MeshRenderer* AddRenderer(GameObject* go) {
        go->AddComponent<MeshFilter>()->sharedMesh(Primitives::Box({1, 1, 1}));
        auto* r = go->AddComponent<MeshRenderer>();
        r->sharedMaterial(std::make_shared<Material>("Lit"));
        return r;
    }
    void Look(Vector3 direction) { camera->transform()->rotation(Quaternion::LookRotation(direction)); }
    bool Asleep(const Animation* a) { return ctx.scene().updateAsleep(a); }
    // Whether the pose under `a` changed over a few frames.
    bool PoseMoves(const Animation* a) {
        // Steps three frames itself, so each call also moves the scene and its clocks on.
        // Quaternions of opposite sign are the same rotation, hence the absolute dot product; it
        // drops below the limit once the turn exceeds roughly 0.05 degrees.
        const Quaternion before = a->transform()->localRotation();
        const Vector3 at = a->transform()->localPosition();
        ctx.StepFrames(3);
        return std::fabs(Quaternion::Dot(before, a->transform()->localRotation())) < 1.0f - 1e-7f ||
               a->transform()->localPosition() != at;
    }

    SceneRenderer renderer;  // outlives the run that draws with it
    cirrus::test::SceneTestContext ctx;
    Camera* camera = nullptr;
    std::shared_ptr<Prefab> coin;
    std::shared_ptr<AnimationClip> spin;
};

}  // namespace

TEST_F(AnimationsOutOfSight, ACoinBehindTheCameraCostsNoUpdateAndComesBackAtItsPhase) {
    // Both coins are placed before a frame runs, so their clocks start together and can be
    // compared for the rest of the test.
    Animation* seen = PlaceCoin({0, 0, 10});
    seen->cullingType = AnimationCullingType::AlwaysAnimate;  // the reference: posed every frame
    Animation* behind = PlaceCoin({0, 0, -10});
    ctx.StepFrames(2);
    EXPECT_FALSE(Asleep(seen));
    EXPECT_TRUE(Asleep(behind)) << "nothing of it was drawn: off the frame's updates";

    const Quaternion frozen = behind->transform()->localRotation();
    // The running stretches add 0.7 + 0.6 = 1.3 seconds and the paused one adds nothing. A
    // sleeping clock that ignored the time scale would end up 0.5 ahead of the reference.
    ctx.Simulate(0.7);
    Time::timeScale(0.0f);  // a paused game: its clock stands too
    ctx.Simulate(0.5);
    Time::timeScale(1.0f);
    ctx.Simulate(0.6);
    EXPECT_TRUE(Asleep(behind));
    EXPECT_EQ(behind->transform()->localRotation(), frozen) << "no pose written while asleep";
    EXPECT_NEAR(behind->time(), seen->time(), 1e-4f) << "its clock ran on";

    // Turning round puts the reference coin out of view, but AlwaysAnimate keeps it posed, so it
    // still shows the right phase.
    Look({0, 0, -1});
    ctx.StepFrames(2);  // drawn in the first frame, posed in the second
    EXPECT_FALSE(Asleep(behind));
    EXPECT_NEAR(behind->time(), seen->time(), 1e-4f);
    EXPECT_NEAR(
        std::fabs(Quaternion::Dot(behind->transform()->localRotation(), seen->transform()->localRotation())),
        1.0f, 1e-6f)
        << "the same phase as the coin that never stopped";

    Look({0, 0, 1});
    ctx.StepFrames(3);
    EXPECT_TRUE(Asleep(behind)) << "out of sight again";
    EXPECT_FALSE(Asleep(seen));
}

TEST_F(AnimationsOutOfSight, OnlyALoopThatDecoratesSleeps) {
    struct Case {
        const char* what;
        AnimationCullingType culling;
        bool renderer;
        bool loops;
        bool asleep;  // out of sight, after a few frames
    } cases[] = {
        {"a spinning pickup", AnimationCullingType::BasedOnRenderers, true, true, true},
        {"a decoration playing once, to reach its end pose", AnimationCullingType::BasedOnRenderers, true,
         false, false},
        {"nothing under it draws (an interface panel)", AnimationCullingType::BasedOnRenderers, false, true,
         false},
        {"animated always (it may move colliders)", AnimationCullingType::AlwaysAnimate, true, true, false},
    };
    // The rise takes 5 seconds, so this clip is still on its way when the handful of frames below
    // has passed.
    auto once = Clip(R"({ "name": "Lift", "curves": [
        { "path": "", "property": "position.y", "keys": [[0, 0], [5, 3]] } ] })");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* go = ctx.Create("Prop");
        go->transform()->position({0, 0, -10});
        if (c.renderer) AddRenderer(ctx.Create("Look", go->transform()));
        auto* a = go->AddComponent<Animation>();
        a->cullingType = c.culling;
        a->clip = c.loops ? spin : once;
        a->Play();
        ctx.StepFrames(2);
        EXPECT_EQ(Asleep(a), c.asleep);
        // Awake does not mean posed: the clip playing once stays in the updates to reach its end,
        // yet writes no pose on the way while its renderer is unseen. A pose is expected only from
        // AlwaysAnimate or where there is no renderer to judge by.
        EXPECT_EQ(PoseMoves(a),
                  !c.asleep && (c.culling == AnimationCullingType::AlwaysAnimate || !c.renderer));
    }
}

TEST_F(AnimationsOutOfSight, AOnceClipEndsOnItsEndPoseOutOfSight) {
    GameObject* go = ctx.Create("Lid");
    go->transform()->position({0, 0, -10});
    AddRenderer(ctx.Create("Look", go->transform()));
    auto* a = go->AddComponent<Animation>();
    a->cullingType = AnimationCullingType::BasedOnRenderers;
    a->clip = Clip(R"({ "name": "Lift", "curves": [
        { "path": "", "property": "position.y", "keys": [[0, 0], [0.5, 3]] } ] })");
    a->Play();
    // At 0.3 of the 0.5 seconds the curve is near y = 1.8, so a y of 0 shows that the pose was
    // skipped and not merely small.
    ctx.Simulate(0.3);
    EXPECT_FLOAT_EQ(go->transform()->localPosition().y, 0.0f) << "unseen: no pose on the way";
    // Takes the total to 0.8 seconds, past the last key; the end pose is written although nothing
    // was drawn.
    ctx.Simulate(0.5);
    EXPECT_FALSE(a->isPlaying());
    EXPECT_FLOAT_EQ(go->transform()->localPosition().y, 3.0f);
}

TEST_F(AnimationsOutOfSight, ASleepingAnimationHearsOfRenderersComingAndGoing) {
    GameObject* spinner = ctx.Create("Spinner");
    spinner->transform()->position({0, 0, -10});
    auto* a = spinner->AddComponent<Animation>();
    a->cullingType = AnimationCullingType::BasedOnRenderers;
    a->clip = spin;
    a->Play();
    GameObject* gem = ctx.Create("Gem", ctx.Create("Holder", spinner->transform())->transform());
    EXPECT_TRUE(PoseMoves(a)) << "nothing drawn under it yet";

    MeshRenderer* look = AddRenderer(gem);  // on a grandchild, added later
    EXPECT_FALSE(PoseMoves(a)) << "its new renderer is out of sight";
    EXPECT_TRUE(Asleep(a));

    // An animation taken off the updates can't look for changes itself, so a change of parent has
    // to reach it from outside.
    gem->transform()->SetParent(nullptr);
    EXPECT_TRUE(PoseMoves(a)) << "the renderer left: nothing under it draws";
    gem->transform()->SetParent(spinner->transform());
    EXPECT_FALSE(PoseMoves(a)) << "the renderer came back";

    Look({0, 0, -1});
    EXPECT_TRUE(PoseMoves(a)) << "drawn";
    Look({0, 0, 1});
    ctx.StepFrames(3);  // the frames drawn last still count as seen
    EXPECT_FALSE(PoseMoves(a));
    DestroyImmediate(look);
    EXPECT_TRUE(PoseMoves(a)) << "the renderer is gone";

    // Play and Stop reach a sleeping animation too.
    AddRenderer(gem);
    EXPECT_FALSE(PoseMoves(a));
    a->Stop();
    EXPECT_FALSE(Asleep(a));
    const float stopped = a->time();
    ctx.Simulate(0.5);
    EXPECT_FLOAT_EQ(a->time(), stopped) << "a stopped clock stands";
    a->Play();
    ctx.Simulate(0.5);
    // Play starts again from zero, so the clock reads about 0.5, with room for whole frames. The
    // animation is asleep by now, yet its clock is right.
    EXPECT_NEAR(a->time(), 0.5f, 0.02f);
    EXPECT_TRUE(Asleep(a));
}

TEST_F(AnimationsOutOfSight, AnAnimationMovingAColliderKeepsItsTimingUnseen) {
    // A gate sliding across the track behind the camera, 4 units a second.
    GameObject* gate = ctx.Create("Gate");
    gate->transform()->position({0, 0, -10});
    AddRenderer(gate);
    gate->AddComponent<BoxCollider>();
    auto* a = gate->AddComponent<Animation>();
    // No cullingType is set, so this covers the default on an object that has both a renderer and
    // a collider.
    a->clip = Clip(R"({ "name": "Slide", "wrapMode": "Loop", "curves": [
        { "path": "", "property": "position.x", "keys": [[0, 0], [1, 4]] } ] })");
    a->Play();
    ctx.Simulate(0.5);
    const float x = gate->transform()->localPosition().x;
    EXPECT_NEAR(x, 4 * std::fmod(a->time(), 1.0f), 1e-4f);
    EXPECT_NEAR(x, 2.0f, 0.1f);
    RaycastHit hit;
    // The ray starts 5 above the gate's height and ends 5 below it. It has to hit at the gate's
    // new x and miss at x = 0, where the gate began; a collider left behind would give the
    // opposite.
    EXPECT_TRUE(Physics::Raycast({x, 5, -10}, Vector3::down(), hit, 10.0f)) << "the collider went with it";
    EXPECT_FALSE(Physics::Raycast({0, 5, -10}, Vector3::down(), hit, 10.0f));
}
