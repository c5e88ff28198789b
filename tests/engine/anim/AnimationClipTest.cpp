/*
 * Checks animation clips from JSON text to sampled values: how keys blend, how property names
 * split into target and channel, what a rejected file reports, and how play time folds onto the
 * clip. The curve and bad-file tests load text through one shared helper, while the property and
 * wrap tests call the engine directly. Each test walks a table of cases, so a new rule is usually
 * covered by adding a row.
 */
#include <gtest/gtest.h>

#include "engine/anim/AnimationClip.h"

using namespace engine;
using Json = nlohmann::json;

namespace {

// The text must be well-formed JSON, because Json::parse throws on a syntax error before FromJson
// can report anything. A refused clip comes back null, with the reason in errorOut if the caller
// passed one.
std::shared_ptr<AnimationClip> Parse(const char* text, std::string* errorOut = nullptr) {
    std::string error;
    auto clip = AnimationClip::FromJson(Json::parse(text), "anim/Test.json", error);
    if (errorOut) *errorOut = error;
    return clip;
}

}  // namespace

TEST(AnimationClip, KeyPairsFollowTheirInterpolation) {
    auto clip = Parse(R"({ "curves": [
        { "property": "position.y", "keys": [[0, 0], [1, 10], [2, 0]] },
        { "property": "position.y", "keys": [[0, 0], [1, 10], [2, 0]], "interpolation": "smooth" },
        { "property": "position.y", "keys": [[0, 0], [1, 10]], "interpolation": "constant" },
        { "property": "active", "keys": [[0, 1], [1, 0]], "interpolation": "linear" },
        { "property": "scale.x", "keys": [{ "time": 0, "value": 0, "inTangent": 0, "outTangent": 0 },
                                          { "time": 1, "value": 1, "inTangent": 3, "outTangent": 0 }] }
    ] })");
    // Stops here on a refused clip, since the loop below dereferences it.
    ASSERT_TRUE(clip);
    struct Case {
        // Index into clip->curves, in the order the curves stand in the JSON above.
        int curve;
        float time, value;
    } cases[] = {
        {0, 0.25f, 2.5f},
        {0, 1.5f, 5.0f},
        {0, 3.0f, 0.0f},
        // Flat at the ends, so the first span eases: 10·(3t² − 2t³) at t = 0.25.
        {1, 0.25f, 1.5625f},
        {1, 1.0f, 10.0f},
        {2, 0.99f, 0.0f},
        {2, 1.0f, 10.0f},
        // Flags never blend, whatever the file asks.
        {3, 0.5f, 1.0f},
        {3, 1.0f, 0.0f},
        // Explicit tangents are kept: (3t² − 2t³) + 3(t³ − t²) with the arriving slope 3.
        {4, 0.5f, 0.125f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(clip->curves[c.curve].curve.Evaluate(c.time), c.value, 1e-5f)
            << "curve " << c.curve << " at " << c.time;
    // The JSON gives no length, so it comes from the latest key of all curves: 2, although the
    // last three end at 1.
    EXPECT_FLOAT_EQ(clip->length, 2.0f);
}

TEST(AnimationClip, PropertiesParseToTheirKindAndChannel) {
    struct Case {
        const char* text;
        bool ok;
        AnimatedProperty::Kind kind;
        // x, y, z count from 0 and a colour's alpha is 3; -1 means the field is animated whole, as
        // in AutoAnimation.speed.
        int channel;
        const char* component;
        const char* field;
    } cases[] = {
        {"position.z", true, AnimatedProperty::Kind::Position, 2, "", ""},
        {"rotation.x", true, AnimatedProperty::Kind::Rotation, 0, "", ""},
        {"scale.y", true, AnimatedProperty::Kind::Scale, 1, "", ""},
        {"active", true, AnimatedProperty::Kind::Active, 0, "", ""},
        {"Image.color.a", true, AnimatedProperty::Kind::Field, 3, "Image", "color"},
        {"AutoAnimation.speed", true, AnimatedProperty::Kind::Field, -1, "AutoAnimation", "speed"},
        {"position.w", false, {}, 0, "", ""},
        {"positon.x", false, {}, 0, "", ""},
        {"Image.color.q", false, {}, 0, "", ""},
        {"color", false, {}, 0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        AnimatedProperty p;
        std::string error;
        ASSERT_EQ(AnimatedProperty::Parse(c.text, p, error), c.ok) << error;
        if (!c.ok) {
            // A refusal must quote the offending text. The row's remaining columns are only
            // fillers, so they are skipped.
            EXPECT_NE(error.find(c.text), std::string::npos) << error;
            continue;
        }
        EXPECT_EQ(p.kind, c.kind);
        EXPECT_EQ(p.channel, c.channel);
        EXPECT_EQ(p.component, c.component);
        EXPECT_EQ(p.field, c.field);
    }
}

TEST(AnimationClip, BadFilesSayWhereAndWhat) {
    struct Case {
        const char* json;
        // Location the message must give right after the file name. Two keys at time 0 blame the
        // second, keys[1]; with two bad curves the first is the one named.
        const char* where;
    } cases[] = {
        {R"({ "curves": [ { "property": "position.x", "keys": [[0, 0], [0, 1]] } ] })", "curves[0].keys[1]"},
        {R"({ "curves": [ { "property": "position.x", "keys": [] } ] })", "curves[0].keys"},
        {R"({ "curves": [ {}, { "property": "spin", "keys": [[0, 0]] } ] })", "curves[0].property"},
        {R"({ "curves": [ { "property": "scale.x", "keys": [[0, "big"]] } ] })", "curves[0].keys[0]"},
        {R"({ "wrapMode": "Forever", "curves": [] })", "wrapMode"},
        {R"({ "curves": [], "length": -1 })", "length"},
        {R"([1, 2])", "top level"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Parse(c.json, &error)) << c.json;
        EXPECT_NE(error.find("anim/Test.json: " + std::string(c.where)), std::string::npos) << error;
    }
}

TEST(AnimationClip, WrapModesMapPlayTimeOntoTheClip) {
    struct Case {
        AnimationWrap wrap;
        float time, clipTime;
    } cases[] = {
        {AnimationWrap::Once, 0.5f, 0.5f},         {AnimationWrap::Once, 3.0f, 2.0f},
        {AnimationWrap::ClampForever, 9.0f, 2.0f}, {AnimationWrap::Loop, 2.5f, 0.5f},
        {AnimationWrap::Loop, 4.0f, 0.0f},         {AnimationWrap::PingPong, 2.5f, 1.5f},
        {AnimationWrap::PingPong, 4.5f, 0.5f},
    };
    AnimationClip clip;
    // Set by hand, as this clip has no curves to take a length from.
    clip.length = 2.0f;
    for (const Case& c : cases) {
        clip.wrapMode = c.wrap;
        EXPECT_NEAR(clip.WrapTime(c.time), c.clipTime, 1e-5f) << int(c.wrap) << " at " << c.time;
    }
}
