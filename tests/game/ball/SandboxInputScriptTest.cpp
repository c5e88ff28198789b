// Scripted pointer input for the sandbox: parsing errors and the replay of a drag.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/SandboxInputScript.h"

using cirrus::app::SandboxInputScript;
using Kind = SandboxInputScript::Kind;

namespace {

// Checks both halves of a scripted drag: Parse turns a JSON array of timed pointer events into a
// script or says what is wrong, and Advance, called with rising times, returns what has fallen due
// since the call before. While the finger is down between two scripted events, a call gives one
// Move at the interpolated place. ParseOk records a failed parse without ending the test, so the
// script it returns may then be unusable.
SandboxInputScript ParseOk(const char* text) {
    SandboxInputScript s;
    std::string error;
    EXPECT_TRUE(SandboxInputScript::Parse(nlohmann::json::parse(text), "drag.json", s, error)) << error;
    return s;
}

}  // namespace

TEST(SandboxInputScript, ReplaysADragWithInterpolatedMoves) {
    SandboxInputScript s = ParseOk(R"([
        {"t": 0.1, "pointer": "down", "x": 0.5, "y": 0.5},
        {"t": 0.3, "pointer": "move", "x": 0.7, "y": 0.5},
        {"t": 0.5, "pointer": "up",   "x": 0.7, "y": 0.9}])");

    // The argument is the time since the start, not the length of a frame.
    EXPECT_TRUE(s.Advance(0.05f).empty()) << "nothing before the press";

    // The frame of the press also carries a Move, still at the pressed place because no time has
    // passed.
    auto press = s.Advance(0.1f);
    ASSERT_EQ(press.size(), 2u);
    EXPECT_EQ(press[0].kind, Kind::Down);
    EXPECT_EQ(press[1].kind, Kind::Move);
    EXPECT_FLOAT_EQ(press[1].position.x, 0.5f);

    // 0.2 is half way from 0.1 to 0.3, so x is half way from 0.5 to 0.7.
    auto mid = s.Advance(0.2f);
    ASSERT_EQ(mid.size(), 1u);
    EXPECT_NEAR(mid[0].position.x, 0.6f, 1e-5f);

    // The scripted move itself is not replayed as an extra event; the position passes it.
    auto later = s.Advance(0.4f);
    ASSERT_EQ(later.size(), 1u);
    EXPECT_NEAR(later[0].position.x, 0.7f, 1e-5f);
    // 0.4 is half way from 0.3 to 0.5, so y is half way from 0.5 to 0.9.
    EXPECT_NEAR(later[0].position.y, 0.7f, 1e-5f);

    auto release = s.Advance(0.6f);
    ASSERT_EQ(release.size(), 1u);
    EXPECT_EQ(release[0].kind, Kind::Up);
    EXPECT_TRUE(s.Advance(1.0f).empty());
}

TEST(SandboxInputScript, ATapBetweenTwoFramesStillPressesAndReleases) {
    SandboxInputScript s = ParseOk(R"([
        {"t": 0.101, "pointer": "down", "x": 0.2, "y": 0.2},
        {"t": 0.105, "pointer": "up",   "x": 0.2, "y": 0.2}])");
    EXPECT_TRUE(s.Advance(0.1f).empty());
    // Both events lie between 0.1 and 0.11. They must come out together and in order, or a quick
    // tap would be lost.
    auto frame = s.Advance(0.11f);
    ASSERT_EQ(frame.size(), 2u);
    EXPECT_EQ(frame[0].kind, Kind::Down);
    EXPECT_EQ(frame[1].kind, Kind::Up);
}

TEST(SandboxInputScript, BadScriptsSayWhichEventIsWrong) {
    struct Case {
        const char* text;
        const char* needle;
    };
    // Each text is well-formed JSON, so the complaint has to come from Parse and not from the JSON
    // library. Events are counted from 0: the second "down" is event 1.
    const Case cases[] = {
        {R"({"t": 0})", "JSON array"},
        {R"([{"t": 0, "pointer": "tap", "x": 0, "y": 0}])", "event 0: \"pointer\""},
        {R"([{"t": 0, "pointer": "move", "x": 0, "y": 0}])", "start with \"down\""},
        {R"([{"t": 0, "pointer": "down", "x": 0, "y": 0}, {"t": 1, "pointer": "down", "x": 0, "y": 0}])",
         "event 1: \"down\" while"},
        {R"([{"t": 1, "pointer": "down", "x": 0, "y": 0}, {"t": 0.5, "pointer": "up", "x": 0, "y": 0}])",
         "back in time"},
        {R"([{"t": 0, "pointer": "down", "x": "left", "y": 0}])", "\"x\" and \"y\""},
        {R"([{"t": 0, "pointer": "down", "x": 1.5, "y": 0}])", "off the screen"},
        {R"([{"pointer": "down", "x": 0, "y": 0}])", "\"t\""},
    };
    for (const Case& c : cases) {
        SandboxInputScript s;
        std::string error;
        EXPECT_FALSE(SandboxInputScript::Parse(nlohmann::json::parse(c.text), "bad.json", s, error)) << c.text;
        // The name passed to Parse must appear in the message, so a user knows which file to open.
        EXPECT_NE(error.find("bad.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.needle), std::string::npos) << error;
    }
}
