/*
 * Plays clips on a small chest hierarchy and checks what they write to it. A clip's curves name a
 * child path and a property; Play ties these to transforms, active flags and reflected component
 * fields, and stepping frames moves the clock and writes the sampled values. The fixture keeps
 * automatic play off, so its tests decide when the clock starts. One further test loads clips and
 * controllers from files through an asset database.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimatorController.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Color.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "support/LogCapture.h"
#include "support/SceneTestContext.h"
#include "support/TempDir.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Something with animatable fields, as game components have; the colour lives in a base.
struct Tinted : Component {
    Color tint{1, 1, 1, 1};
};
CIRRUS_REFLECT(Tinted) { t.Field("tint", &Tinted::tint); }

struct Glow : Tinted {
    float intensity = 0.0f;
    int level = 0;
    std::string label;
};
// The base link lets a curve on "Tinted.tint.a" find its field on a Glow. The label is registered
// too, so a curve naming it fails because of its type and not because the name is unknown.
CIRRUS_REFLECT(Glow) {
    t.Base<Tinted>()
        .Field("intensity", &Glow::intensity)
        .Field("level", &Glow::level)
        .Field("label", &Glow::label);
}

// An empty path means the object carrying the Animation; other paths walk down its children. The
// curves are straight lines over one second, which lets the tests compute each value from the
// clock.
const char* kOpen = R"({ "name": "Open", "curves": [
    { "path": "Lid", "property": "rotation.x", "keys": [[0, 0], [1, -90]] },
    { "path": "", "property": "position.y", "keys": [[0, 0], [1, 2]] },
    { "path": "Lid", "property": "Glow.intensity", "keys": [[0, 0], [1, 4]] },
    { "path": "Lid", "property": "Glow.level", "keys": [[0, 0], [1, 10]] },
    { "path": "Lid", "property": "Tinted.tint.a", "keys": [[0, 1], [1, 0]] },
    { "path": "Lid/Spark", "property": "active", "keys": [[0, 0], [0.5, 1]] }
] })";

// The wrap argument replaces whatever mode the JSON gives, so a clip written as a loop still plays
// once unless the caller passes Loop.
std::shared_ptr<AnimationClip> ClipFrom(const char* json, AnimationWrap wrap = AnimationWrap::Once) {
    std::string error;
    auto c = AnimationClip::FromJson(nlohmann::json::parse(json), "test", error);
    EXPECT_TRUE(c) << error;
    if (c) c->wrapMode = wrap;
    return c;
}

// A quaternion and its negative are the same rotation, so the absolute dot product is compared
// with 1 instead of comparing components.
void ExpectRotation(Quaternion actual, Vector3 euler) {
    EXPECT_NEAR(std::fabs(Quaternion::Dot(actual, Quaternion::Euler(euler))), 1.0f, 1e-4f) << actual;
}

class ChestScene : public ::testing::Test {
protected:
    void SetUp() override {
        chest = ctx.Create("Chest");
        lid = ctx.Create("Lid", chest->transform());
        // The lid starts turned about y, so a curve on rotation.x that overwrote the whole
        // rotation would show up.
        lid->transform()->localEulerAngles({0, 30, 0});
        glow = lid->AddComponent<Glow>();
        spark = ctx.Create("Spark", lid->transform());
        spark->SetActive(false);
        anim = chest->AddComponent<Animation>();
        anim->playAutomatically = false;
    }
    cirrus::test::SceneTestContext ctx;
    GameObject *chest, *lid, *spark;
    Glow* glow;
    Animation* anim;
};

}  // namespace

TEST_F(ChestScene, PlayingMovesEveryPropertyAndEndsOnTheEndPose) {
    anim->AddClip(ClipFrom(kOpen));
    ASSERT_TRUE(anim->Play("Open"));
    EXPECT_TRUE(anim->IsPlaying("Open"));
    ctx.Simulate(0.5);
    // Stepping whole frames may not land exactly on 0.5, so the expected values below come from
    // the clock's own reading.
    float t = anim->time();
    EXPECT_NEAR(t, 0.5f, 0.02f);
    ExpectRotation(lid->transform()->localRotation(), {-90 * t, 30, 0});  // the authored y stays
    EXPECT_NEAR(chest->transform()->localPosition().y, 2 * t, 1e-4f);
    EXPECT_NEAR(glow->intensity, 4 * t, 1e-4f);
    // An integer field takes the nearest whole number: at t = 0.52 the curve gives 5.2 and the
    // level is 5.
    EXPECT_EQ(glow->level, int(std::lround(10 * t)));
    EXPECT_NEAR(glow->tint.a, 1 - t, 1e-4f);
    EXPECT_EQ(glow->tint.r, 1.0f);
    EXPECT_TRUE(spark->activeSelf());

    ctx.Simulate(1.0);
    EXPECT_FALSE(anim->isPlaying());
    ExpectRotation(lid->transform()->localRotation(), {-90, 30, 0});
    EXPECT_FLOAT_EQ(chest->transform()->localPosition().y, 2.0f);
    EXPECT_FLOAT_EQ(glow->intensity, 4.0f);
    EXPECT_EQ(glow->level, 10);
}

// With y = 2 * clip time, 1.25 seconds means 0.25 for Loop, so y = 0.5, and 0.75 on the way back
// for PingPong, so y = 1.5. ClampForever and Once both hold y = 2, but only Once stops playing.
TEST_F(ChestScene, WrapModesAndSamplingPickTheClipTime) {
    struct Case {
        AnimationWrap wrap;
        double playFor;
        float y;
        bool playing;
    } cases[] = {
        {AnimationWrap::Loop, 1.25, 0.5f, true},
        {AnimationWrap::PingPong, 1.25, 1.5f, true},
        {AnimationWrap::ClampForever, 3.0, 2.0f, true},
        {AnimationWrap::Once, 3.0, 2.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.wrap));
        // This object has no Lid, so only the curve with the empty path can move anything; the
        // others must not keep it from playing.
        Animation* a = ctx.Create("Bob")->AddComponent<Animation>();
        a->playAutomatically = false;
        a->clip = ClipFrom(kOpen, c.wrap);
        a->Play();
        ctx.Simulate(c.playFor);
        a->time(float(c.playFor));  // whole frames overshoot a little; pin the time
        // Writes the pose for the time just set without stepping a frame. A clip that has ended
        // gets its pose too, and stays ended.
        a->Sample();
        EXPECT_NEAR(a->transform()->localPosition().y, c.y, 1e-4f);
        EXPECT_EQ(a->isPlaying(), c.playing);
    }

    anim->AddClip(ClipFrom(kOpen));
    // Poses the chest without starting playback. At 0.25 the spark's curve has not reached its key
    // at 0.5, so the spark stays off.
    ASSERT_TRUE(anim->SampleAt("Open", 0.25f));
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_NEAR(glow->intensity, 1.0f, 1e-5f);
    EXPECT_FALSE(spark->activeSelf());
    ASSERT_TRUE(anim->GoToEnd("Open"));
    EXPECT_FLOAT_EQ(glow->intensity, 4.0f);
}

TEST_F(ChestScene, APausedGameFreezesTheAnimation) {
    anim->clip = ClipFrom(kOpen);
    anim->Play();
    ctx.Simulate(0.2);
    float y = chest->transform()->localPosition().y;
    Time::timeScale(0.0f);
    ctx.Simulate(1.0);
    EXPECT_FLOAT_EQ(chest->transform()->localPosition().y, y);
    // The time scale is global, so it is put back for whatever runs next in the process.
    Time::timeScale(1.0f);
}

TEST_F(ChestScene, CurvesThatFindNothingAreReportedAndTheRestStillPlay) {
    // Each of the first five curves fails for its own reason: no such child, no such field, a text
    // field, a part of a plain number, and a component the lid doesn't have. The sixth is good and
    // has to play on.
    anim->AddClip(ClipFrom(R"({ "name": "Broken", "curves": [
        { "path": "Hinge", "property": "rotation.x", "keys": [[0, 0], [1, 90]] },
        { "path": "Lid", "property": "Glow.missing", "keys": [[0, 0], [1, 1]] },
        { "path": "Lid", "property": "Glow.label", "keys": [[0, 0], [1, 1]] },
        { "path": "Lid", "property": "Glow.intensity.x", "keys": [[0, 0], [1, 1]] },
        { "path": "Lid", "property": "Light.intensity", "keys": [[0, 0], [1, 1]] },
        { "path": "Lid", "property": "Glow.intensity", "keys": [[0, 0], [1, 8]] }
    ] })"));
    // Capturing starts after AddClip, so the five warnings counted below come from Play, where the
    // names are looked up.
    cirrus::test::LogCapture log;
    ASSERT_TRUE(anim->Play("Broken"));
    auto warnings = log.At(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 5u);
    for (const char* what : {"'Hinge:rotation.x'", "'Lid:Glow.missing'", "'Lid:Glow.label'",
                             "'Lid:Glow.intensity.x'", "'Lid:Light.intensity'"}) {
        bool found = std::any_of(warnings.begin(), warnings.end(),
                                 [&](const std::string& w) { return w.find(what) != std::string::npos; });
        EXPECT_TRUE(found) << what;
    }
    ctx.Simulate(0.5);
    EXPECT_GT(glow->intensity, 3.5f);

    EXPECT_FALSE(anim->Play("Nope"));
    EXPECT_EQ(log.At(LogLevel::Warning).back(), "Animation Chest: no clip named 'Nope'");
}

TEST(AnimationAssets, ClipsAndControllersLoadByPath) {
    cirrus::test::TempDir temp;  // this run's own folder: parallel runs share no files
    fs::path root = temp.path();
    fs::create_directories(root / "anim");
    // The clip has no name and no length of its own: the name comes from the file and the length
    // from the last key, at 2 seconds.
    std::ofstream(root / "anim" / "Spin.json") << R"({ "wrapMode": "Loop", "curves": [
        { "property": "rotation.y", "keys": [[0, 0], [2, 360]] } ] })";
    std::ofstream(root / "anim" / "Bad.json")
        << R"({ "curves": [ { "property": "rotation.q", "keys": [[0, 0]] } ] })";
    std::ofstream(root / "anim" / "Spinner.json")
        << R"({ "states": [ { "name": "Spin", "clip": "anim/Spin" } ] })";
    std::ofstream(root / "anim" / "Broken.json")
        << R"({ "states": [ { "name": "Spin", "clip": "anim/Bad" } ] })";
    {
        // The inner scope closes the database and drops the handles before the temporary folder
        // goes away.
        AssetDatabase assets(root.string());
        auto spin = assets.Load<AnimationClip>("anim/Spin");
        ASSERT_TRUE(spin);
        EXPECT_EQ(spin->name, "Spin");
        EXPECT_EQ(spin->wrapMode, AnimationWrap::Loop);
        EXPECT_FLOAT_EQ(spin->length, 2.0f);
        std::string error;
        EXPECT_FALSE(assets.Load<AnimationClip>("anim/Bad", &error));
        EXPECT_NE(error.find("curves[0].property"), std::string::npos) << error;

        // Controllers load their clips through the same database.
        auto spinner = assets.Load<AnimatorController>("anim/Spinner");
        ASSERT_TRUE(spinner);
        EXPECT_EQ(spinner->states[0].clip.get(), spin.get());
        // The controller itself is well formed; the fault in its clip is enough to fail it, and
        // the error names that clip.
        EXPECT_FALSE(assets.Load<AnimatorController>("anim/Broken", &error));
        EXPECT_NE(error.find("anim/Bad"), std::string::npos) << error;
    }
}

TEST_F(ChestScene, AnObjectWithoutRenderersAlwaysAnimates) {
    anim->cullingType = AnimationCullingType::BasedOnRenderers;  // an interface panel, say
    anim->AddClip(ClipFrom(kOpen, AnimationWrap::Loop));
    ASSERT_TRUE(anim->Play("Open"));
    ctx.Simulate(0.25);
    EXPECT_GT(chest->transform()->localPosition().y, 0.0f);
}
