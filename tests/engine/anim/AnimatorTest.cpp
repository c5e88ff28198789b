/*
 * Drives an animator through a chest's state machine and checks the state and height it ends up
 * with. Controllers are parsed from JSON, with clip paths looked up in a fixed table of clips
 * built in code instead of files. Parameters set by a test take effect when the next frame is
 * stepped, whereas Play and Rebind change state and pose at once. The last test feeds in faulty
 * controllers and checks that the error names the place.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"
#include "support/LogCapture.h"
#include "support/SceneTestContext.h"

using namespace engine;
using Json = nlohmann::json;

namespace {

// Builds a clip one second long that moves y in a straight line, so normalised time and seconds
// are the same number: Rise(0, 2) at 0.25 gives y = 0.5.
std::shared_ptr<AnimationClip> Rise(float from, float to, AnimationWrap wrap) {
    auto c = std::make_shared<AnimationClip>();
    c->length = 1.0f;
    c->wrapMode = wrap;
    AnimationBinding b;
    b.propertyName = "position.y";
    std::string error;
    AnimatedProperty::Parse("position.y", b.property, error);
    b.curve = AnimationCurve::Linear(0, from, 1, to);
    c->curves.push_back(b);
    return c;
}

const std::map<std::string, std::shared_ptr<AnimationClip>> kClips = {
    {"anim/Closed", Rise(0, 0, AnimationWrap::ClampForever)},
    {"anim/Opening", Rise(0, 2, AnimationWrap::Once)},
    {"anim/Open", Rise(2, 2, AnimationWrap::ClampForever)},
};

// A path outside the table makes the lookup return null, which the parser reports as a fault of
// that state's clip. Callers that expect a failure pass errorOut to read the message.
std::shared_ptr<AnimatorController> Controller(const char* json, std::string* errorOut = nullptr) {
    std::string error;
    auto c = AnimatorController::FromJson(
        Json::parse(json), "anim/Chest.json",
        [](const std::string& path) {
            auto it = kClips.find(path);
            return it == kClips.end() ? nullptr : it->second;
        },
        error);
    if (errorOut) *errorOut = error;
    return c;
}

// All conditions of a transition must hold together, so the Open trigger alone can't pass while
// Locked keeps its default of true. Rattle has no clip, which is allowed. The transition from Any
// applies in whichever state the animator is.
const char* kChest = R"({
    "defaultState": "Closed",
    "parameters": [ { "name": "Open", "type": "Trigger" }, { "name": "Locked", "type": "Bool", "default": true },
                    { "name": "Shake", "type": "Float" }, { "name": "Hits", "type": "Int" } ],
    "states": [ { "name": "Closed", "clip": "anim/Closed" }, { "name": "Opening", "clip": "anim/Opening" },
                { "name": "Open", "clip": "anim/Open" }, { "name": "Rattle" } ],
    "transitions": [
        { "from": "Closed", "to": "Opening", "conditions": [ { "parameter": "Open" },
                                                            { "parameter": "Locked", "mode": "IfNot" } ] },
        { "from": "Opening", "to": "Open", "exitTime": 1 },
        { "from": "Closed", "to": "Rattle", "conditions": [ { "parameter": "Shake", "mode": "Greater", "threshold": 0.5 } ] },
        { "from": "Any", "to": "Closed", "conditions": [ { "parameter": "Hits", "mode": "Equals", "threshold": 3 } ] }
    ] })";

class ChestAnimator : public ::testing::Test {
protected:
    void SetUp() override {
        chest = ctx.Create("Chest");
        animator = chest->AddComponent<Animator>();
        animator->controller = Controller(kChest);
        ASSERT_TRUE(animator->controller);
        // One frame lets the animator enter its default state before a test sets parameters.
        ctx.StepFrame();
    }
    float Y() const { return chest->transform()->localPosition().y; }
    cirrus::test::SceneTestContext ctx;
    GameObject* chest;
    Animator* animator;
};

}  // namespace

TEST_F(ChestAnimator, ATriggerOpensTheChestWhenItIsUnlockedAndTheClipRunsToItsEnd) {
    EXPECT_TRUE(animator->IsInState("Closed"));
    animator->SetTrigger("Open");
    ctx.StepFrame();
    EXPECT_TRUE(animator->IsInState("Closed"));  // still locked: the trigger waits

    animator->SetBool("Locked", false);
    ctx.StepFrame();
    EXPECT_TRUE(animator->IsInState("Opening"));
    ctx.Simulate(0.5);
    // Opening rises from 0 to 2, so the height is twice the normalised time; reading both after
    // the same frame avoids guessing where the frames landed.
    EXPECT_NEAR(Y(), 2.0f * animator->normalizedTime(), 1e-4f);
    // Brings the total to about 1.1 seconds, past exitTime 1, so the animator moves on to Open
    // without any parameter being set.
    ctx.Simulate(0.6);
    EXPECT_TRUE(animator->IsInState("Open"));
    EXPECT_FLOAT_EQ(Y(), 2.0f);

    // The trigger was used up: back in Closed nothing fires until it is set again.
    animator->Play("Closed");
    // Locked is still false here, so a trigger that had not been used up would open the chest
    // again within these frames.
    ctx.StepFrames(3);
    EXPECT_TRUE(animator->IsInState("Closed"));
}

TEST_F(ChestAnimator, PlayJumpsToAStateAtANormalisedTimeAndShowsThePoseAtOnce) {
    ASSERT_TRUE(animator->Play("Opening", 0.25f));
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.25f);
    EXPECT_FLOAT_EQ(Y(), 0.5f);
    // This overload takes a layer before the time. The rise of 2 at 0.75 gives y = 1.5, with no
    // frame stepped in between.
    ASSERT_TRUE(animator->Play("Base Layer.Opening", -1, 0.75f));  // with its layer, as authors write it
    EXPECT_FLOAT_EQ(Y(), 1.5f);
    animator->Rebind();
    EXPECT_TRUE(animator->IsInState("Closed"));
    EXPECT_FLOAT_EQ(Y(), 0.0f);
    // Leaves the default state first, so the last check can tell that the failed calls below
    // didn't change the state.
    animator->Play("Opening", 0.25f);

    cirrus::test::LogCapture log;
    EXPECT_FALSE(animator->Play("Exploded"));
    animator->SetFloat("Open", 1.0f);  // a trigger, not a float
    EXPECT_EQ(log.At(LogLevel::Warning),
              (std::vector<std::string>{"Animator Chest: no state named 'Exploded'",
                                        "Animator Chest: no float parameter named 'Open'"}));
    EXPECT_TRUE(animator->IsInState("Opening"));
}

TEST_F(ChestAnimator, NumberConditionsCompareWithTheirThreshold) {
    // Greater is strict: 0.5 stays in Closed and 0.6 moves to Rattle. Equals wants exactly 3, so 2
    // hits do nothing, and the last two rows show the transition from Any firing out of two
    // different states.
    struct Case {
        float shake;
        int hits;
        const char* from;
        const char* state;
    } cases[] = {
        {0.5f, 0, "Closed", "Closed"}, {0.6f, 0, "Closed", "Rattle"}, {0.0f, 2, "Open", "Open"},
        {0.0f, 3, "Open", "Closed"},   {0.0f, 3, "Rattle", "Closed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.shake << " " << c.hits << " from " << c.from);
        // Sets the starting state directly, so no case depends on where the one before it ended.
        animator->Play(c.from);
        animator->SetFloat("Shake", c.shake);
        animator->SetInteger("Hits", c.hits);
        ctx.StepFrame();
        EXPECT_EQ(animator->currentState(), c.state);
        animator->SetInteger("Hits", 0);
        animator->SetFloat("Shake", 0);
    }
    EXPECT_EQ(animator->GetInteger("Hits"), 0);
    EXPECT_TRUE(animator->GetBool("Locked"));
}

// Each controller has one fault, and the error must lead with the file and the JSON place. Besides
// unknown names and duplicates, a transition with neither a condition nor an exitTime is refused,
// as nothing would hold it back.
TEST(AnimatorController, BadControllersSayWhereAndWhat) {
    struct Case {
        const char* json;
        const char* where;
    } cases[] = {
        {R"({ "states": [] })", "states"},
        {R"({ "states": [ { "name": "A", "clip": "anim/Missing" } ] })", "states[0].clip"},
        {R"({ "states": [ { "name": "A" }, { "name": "A" } ] })", "states[1].name"},
        {R"({ "states": [ { "name": "A" } ], "defaultState": "B" })", "defaultState"},
        {R"({ "states": [ { "name": "A" } ], "transitions": [ { "from": "A", "to": "B", "exitTime": 1 } ] })",
         "transitions[0].to"},
        {R"({ "states": [ { "name": "A" } ], "transitions": [ { "from": "Any", "to": "A" } ] })",
         "transitions[0]"},
        {R"({ "states": [ { "name": "A" } ], "transitions": [ { "from": "A", "to": "A",
              "conditions": [ { "parameter": "Go" } ] } ] })",
         "transitions[0].conditions[0].parameter"},
        {R"({ "parameters": [ { "name": "Go", "type": "Number" } ], "states": [ { "name": "A" } ] })",
         "parameters[0].type"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Controller(c.json, &error)) << c.json;
        // The colon after the place makes the match exact: an error at "transitions[0].to" would
        // not pass for one at "transitions[0]".
        EXPECT_NE(error.find("anim/Chest.json: " + std::string(c.where) + ":"), std::string::npos) << error;
    }
}
