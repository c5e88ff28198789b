// Asserts stop on programmer errors in debug builds with file, line and message; release
// builds do not even evaluate them.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Assert.h"
#include "support/SceneTestContext.h"

namespace test = cirrus::test;

namespace {

#if CIRRUS_ASSERTS_ON

class Asserts : public ::testing::Test {
protected:
    // The threadsafe style runs each death statement in a freshly started copy of the test program
    // instead of only forking the current process.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// Calls back into the frame loop from Update, which itself runs within a frame.
struct CallsFrame : engine::Behaviour {
    engine::Runtime* runtime = nullptr;
    void Update() override { runtime->Frame(); }
};

TEST_F(Asserts, AFailureNamesFileLineConditionAndMessage) {
    const int answer = 41;
    // The statement dies in a child process, so the test goes on afterwards. The pattern accepts
    // any line number, so edits above this line do not break it.
    EXPECT_DEATH(CIRRUS_ASSERT(answer == 42, "the answer is wrong"),
                 "assert failed: .*AssertTest\\.cpp:[0-9]+: answer == 42: the answer is wrong");
    EXPECT_DEATH(CIRRUS_UNREACHABLE("no such menu"), "unreachable: no such menu");
}

// Each programmer error the engine guards, in a scene of its own.
TEST_F(Asserts, TheEngineStopsOnProgrammerErrors) {
    EXPECT_DEATH(
        {
            test::SceneTestContext ctx;
            engine::GameObject* go = ctx.Create("Gone");
            engine::Ref<engine::GameObject> ref(go);
            ctx.scene().DestroyImmediate(go);
            ref->SetActive(false);
        },
        "empty Ref dereferenced");
    // The outer Frame reaches Update, whose nested Frame call has to hit the assert.
    EXPECT_DEATH(
        {
            test::SceneTestContext ctx;
            ctx.Create("Loop")->AddComponent<CallsFrame>()->runtime = &ctx.runtime();
            ctx.runtime().Frame();
        },
        "Frame called from inside a frame");
    EXPECT_DEATH(
        {
            auto scene = std::make_unique<engine::Scene>("Old");
            engine::Scene* old = scene.get();
            scene.reset();
            old->CreateGameObject("Late");
        },
        "scene that was destroyed");
}

TEST_F(Asserts, ATrueConditionAndAnEmptyRefThatIsOnlyTestedPass) {
    test::SceneTestContext ctx;
    engine::Ref<engine::GameObject> empty;
    CIRRUS_ASSERT(!empty, "an empty ref reads as false");
    EXPECT_EQ(empty.get(), nullptr);
    EXPECT_TRUE(engine::Scene::IsLive(&ctx.scene()));
}

#else

TEST(Asserts, ReleaseBuildsDoNotEvaluateTheCondition) {
    int evaluated = 0;
    // Evaluating the condition even once would leave the counter at 1 and fail the check below.
    CIRRUS_ASSERT(++evaluated == 0, "never checked");
    EXPECT_EQ(evaluated, 0);
}

#endif

}  // namespace
