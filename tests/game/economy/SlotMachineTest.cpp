/*
 * Plays the pointer clip over a hand-built offer screen and checks the multiplier that SlotMachine
 * reads from it. Simulated time moves the pointer, and both the multiplier and the label's amount
 * follow. Stopping, resuming and reopening the screen are then checked on the same setup.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/economy/SlotMachine.h"
#include "support/SceneTestContext.h"

using namespace com::quivo::game;

namespace {

// The shipped "SlotMachine" clip on a pointer over the strip, with the claim's label.
struct Slot {
    cirrus::test::SceneTestContext ctx;
    SlotMachine* slot = nullptr;
    engine::Text* label = nullptr;

    Slot() {
        engine::GameObject* offer = ctx.Create("Offer");
        // Kept hidden while it is wired, because activation starts the swing: the animation, label
        // and coin amount must be in place before SetActive(true) at the end.
        offer->SetActive(false);
        offer->AddComponent<engine::RectTransform>();
        ctx.Create("Pointer", offer->transform())->AddComponent<engine::RectTransform>();
        auto* anim = offer->AddComponent<engine::Animation>();
        anim->playAutomatically = false;
        auto clip = engine::AssetDatabase::Main().Load<engine::AnimationClip>("ui/anim/SlotMachine");
        EXPECT_TRUE(clip);
        anim->AddClip(clip.shared());
        label = ctx.Create("Amount", offer->transform())->AddComponent<engine::Text>();
        slot = offer->AddComponent<SlotMachine>();
        slot->anim = anim;
        slot->levelComplateCollectedText = label;
        slot->coinscollected = 40;
        offer->SetActive(true);
    }
};

}  // namespace

// The pointer sweeps x2 x3 x5 x3 x2 in one second and back in the next.
TEST(SlotMachine, TheMultiplierFollowsThePointerBackAndForth) {
    struct Stop {
        double at;  // seconds since the screen opened
        int multiply;
    };
    Slot s;
    EXPECT_FLOAT_EQ(s.slot->animLength, 1.0f);
    EXPECT_TRUE(s.slot->isSpin);
    double now = 0;
    // Past one second the pointer runs backwards: 1.3 s stands where 0.7 s did, giving x3, and
    // 2.45 s is 0.45 s into a new forward sweep, giving x5.
    for (const Stop& stop : {Stop{0.1, 2}, Stop{0.3, 3}, Stop{0.5, 5}, Stop{0.7, 3}, Stop{0.9, 2},
                             Stop{1.3, 3}, Stop{1.5, 5}, Stop{1.9, 2}, Stop{2.45, 5}}) {
        // Simulate takes a duration, so only the gap since the previous stop is passed.
        s.ctx.Simulate(stop.at - now);
        now = stop.at;
        EXPECT_EQ(s.slot->rewardMultiply, stop.multiply) << "at " << stop.at << " s";
        EXPECT_EQ(s.label->text(), std::to_string(40 * stop.multiply));
    }
}

TEST(SlotMachine, TheClaimStopsThePointerAndOnlyAForcedStopKeepsItStill) {
    Slot s;
    s.ctx.Simulate(0.5);
    s.slot->GetResult();  // no video placement: stops only
    const int held = s.slot->rewardMultiply;
    s.ctx.Simulate(0.3);
    EXPECT_EQ(s.slot->rewardMultiply, held) << "stopped at the tap";
    // After an ordinary stop OnSpin resumes the swing, but after ForceStop the same call has no
    // effect.
    s.slot->OnSpin();  // the video closed without reward: swing again
    s.ctx.Simulate(0.3);
    EXPECT_TRUE(s.slot->isSpin);
    s.slot->ForceStop();
    s.slot->OnSpin();
    EXPECT_FALSE(s.slot->isSpin) << "stopped for good";
    // Hiding and showing the screen lifts the forced stop and restarts the time from zero.
    s.slot->gameObject()->SetActive(false);
    s.slot->gameObject()->SetActive(true);
    EXPECT_TRUE(s.slot->isSpin) << "a new complete screen swings again";
    EXPECT_FLOAT_EQ(s.slot->time, 0.0f);
}
