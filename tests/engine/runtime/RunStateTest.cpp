// A run's state belongs to its Runtime: one made after another starts with a fresh clock,
// no pointer held, empty preferences, no quit asked and none of the first run's handlers.
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/platform/Application.h"
#include "engine/platform/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Event.h"
#include "support/SceneTestContext.h"

namespace test = cirrus::test;
using engine::Input;
using engine::PlayerPrefs;
using engine::Time;

namespace {

// Like the game's change events: static, made with one empty handler.
engine::RunEvent<int> scoreChanged{[](int) {}};

TEST(RunState, ARuntimeMadeAfterAnotherStartsClean) {
    int leakedCalls = 0;
    const float firstDraw = [] {
        test::SceneTestContext fresh;
        return engine::Random::value();
    }();
    {
        test::SceneTestContext first;
        Input::Push({engine::PointerEvent::Kind::Down, {10, 20}});
        Input::BeginFrame();  // a finger held down (the context has no input system)
        first.StepFrames(30);
        Time::timeScale(0.5f);
        PlayerPrefs::SetInt("COINS", 99);
        engine::Random::InitState(7);
        engine::Application::Quit();
        scoreChanged.Add([&leakedCalls](int) { ++leakedCalls; });
        ASSERT_TRUE(Input::GetPointer());
        ASSERT_EQ(scoreChanged.count(), 2u);
    }
    test::SceneTestContext second;
    EXPECT_EQ(Time::time(), 0.0f);
    EXPECT_EQ(Time::frameCount(), 0);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(Input::GetPointer());
    EXPECT_FALSE(Input::touchActive());
    EXPECT_EQ(PlayerPrefs::GetInt("COINS", -1), -1);
    EXPECT_FALSE(engine::Application::quitRequested());
    EXPECT_EQ(engine::Random::value(), firstDraw) << "the default sequence again";
    scoreChanged.Raise(1);
    EXPECT_EQ(leakedCalls, 0);
    EXPECT_EQ(scoreChanged.count(), 1u) << "the handler it was made with stays";
    second.StepFrame();
    EXPECT_EQ(Time::frameCount(), 1);
}

// A runtime made while another runs (a thumbnail renderer inside a tool) does not end the
// outer run when it goes.
TEST(RunState, AnInnerRuntimeLeavesTheOuterRunAlone) {
    test::SceneTestContext outer;
    PlayerPrefs::SetInt("COINS", 5);
    outer.StepFrames(3);
    { engine::Runtime inner; }
    EXPECT_EQ(PlayerPrefs::GetInt("COINS", -1), 5);
}

}  // namespace
