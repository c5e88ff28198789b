/*
 * Checks how queued pointer events turn into per-frame state. The tests push events directly or
 * through a parsed script, call Input::BeginFrame to apply them, and then read the down, held and
 * up flags and the position. Input is static, so its settings and any pressed finger carry over
 * until something resets them. The last test looks only at the messages of scripts that fail to
 * parse.
 */
#include <gtest/gtest.h>

#include "engine/platform/Input.h"
#include "engine/platform/ScriptedPointer.h"

using namespace engine;

namespace {

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SecondFingerNeverMovesThePrimaryPointer ends with multi-touch on, so the setting is put
        // back before each test here. The 1000 x 2000 screen keeps script fractions easy to
        // convert: 0.5, 0.5 is pixel 500, 1000.
        Input::multiTouchEnabled(false);
        Input::SetScreenSize(1000, 2000);
    }
    static void Push(PointerEvent::Kind kind, float x, float y, long long id = 0) {
        PointerEvent e;
        e.kind = kind;
        e.position = {x, y};
        e.pointerId = id;
        Input::Push(e);
    }
    struct Flags {
        bool down, held, up;
    };
    // The getters must not clear what they report, because one expectation calls Now() up to three
    // times in the same frame.
    static Flags Now() { return {Input::GetPointerDown(), Input::GetPointer(), Input::GetPointerUp()}; }
};

using K = PointerEvent::Kind;

TEST_F(InputTest, PressHoldReleaseAcrossFrames) {
    Push(K::Down, 10, 20);
    Input::BeginFrame();
    EXPECT_TRUE(Now().down && Now().held && !Now().up);
    Push(K::Move, 30, 40);
    Input::BeginFrame();
    EXPECT_TRUE(!Now().down && Now().held && !Now().up);
    EXPECT_EQ(Input::pointerPosition(), Vector2(30, 40));
    Push(K::Up, 35, 45);
    Input::BeginFrame();
    // The release frame still counts as held; held drops one BeginFrame later.
    EXPECT_TRUE(!Now().down && Now().held && Now().up);
    EXPECT_EQ(Input::pointerPosition(), Vector2(35, 45));
    Input::BeginFrame();
    EXPECT_TRUE(!Now().down && !Now().held && !Now().up);
}

TEST_F(InputTest, TapInsideOneFrameReportsAllThree) {
    Push(K::Down, 5, 5);
    Push(K::Up, 6, 6);
    Input::BeginFrame();
    EXPECT_TRUE(Now().down && Now().held && Now().up);
    Input::BeginFrame();
    EXPECT_FALSE(Now().down || Now().held || Now().up);
}

TEST_F(InputTest, SecondFingerNeverMovesThePrimaryPointer) {
    for (bool multi : {false, true}) {
        // The first pass leaves finger 1 pressed, and without a reset the second pass would start
        // with it still down.
        Input::Reset();
        Input::multiTouchEnabled(multi);
        Push(K::Down, 100, 100, 1);
        Input::BeginFrame();
        Push(K::Down, 900, 900, 2);
        Push(K::Move, 800, 800, 2);
        Input::BeginFrame();
        EXPECT_EQ(Input::pointerPosition(), Vector2(100, 100)) << "multi-touch " << multi;
        EXPECT_EQ(Input::touchCount(), multi ? 2 : 1);
        EXPECT_FALSE(Input::GetPointerDown());
        // Lifting the ignored finger is no release of the primary one.
        Push(K::Up, 800, 800, 2);
        Input::BeginFrame();
        EXPECT_FALSE(Input::GetPointerUp());
        EXPECT_TRUE(Input::GetPointer());
    }
}

TEST_F(InputTest, ScriptedDragInterpolatesWhileHeld) {
    ScriptedPointer script;
    std::string error;
    ASSERT_TRUE(ScriptedPointer::Parse(
        R"([{"t":0,"pointer":"down","x":0.5,"y":0.5},{"t":1,"pointer":"move","x":0.7,"y":0.5},
            {"t":2,"pointer":"up","x":0.7,"y":0.5}])",
        script, error))
        << error;
    script.Feed(0.0f);
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetPointerDown());
    // Time 0.5 lies between the keys at 0 and 1, so x is 0.5 + 0.5 * 0.2 = 0.6 of the width.
    script.Feed(0.5f);
    Input::BeginFrame();
    EXPECT_NEAR(Input::pointerPosition().x, 600.0f, 1e-3f);  // halfway to 0.7 of 1000 px
    EXPECT_NEAR(Input::pointerPosition().y, 1000.0f, 1e-3f);
    script.Feed(2.5f);
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetPointerUp());
    EXPECT_TRUE(script.finished());
}

TEST_F(InputTest, ScriptErrorsSayWhatIsWrong) {
    struct Case {
        const char* json;
        const char* fragment;
    };
    // The fragments name the culprit: the wrong top-level type, the index of the key without a
    // time, and the unknown pointer word.
    const Case cases[] = {
        {"{}", "JSON array"},
        {R"([{"pointer":"down"}])", "key 0"},
        {R"([{"t":0,"pointer":"tap"}])", "\"tap\""},
    };
    for (const Case& c : cases) {
        ScriptedPointer s;
        std::string error;
        EXPECT_FALSE(ScriptedPointer::Parse(c.json, s, error));
        EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
    }
}

}  // namespace
