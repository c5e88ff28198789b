/*
 * Checks how a ghost ball plays back its recorded run: reading between frames, choosing a changing
 * replay speed, and vanishing and returning after an explosion. Started begins a replay, and each
 * Updated call moves the replay time on and places the ghost from its frames. An explosion stops
 * the replay and hides the ghost until a later Updated call starts it again. The rig lets the
 * tests call these methods directly, in that order, without a game around them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/ghost/GhostBall.h"
#include "support/SceneTestContext.h"

using com::quivo::game::GhostFrame;
using engine::Vector3;

namespace {

// A ghost with the prefab's layout built by hand: Position > Rotation > Skin, Trail and
// Explosion under Position, a label anchor beside it.
struct GhostRig {
    cirrus::test::SceneTestContext ctx;
    GhostBall* ghost = nullptr;

    GhostRig() {
        engine::GameObject* root = ctx.Create("GhostBall_0");
        ghost = root->AddComponent<GhostBall>();
        engine::Transform* position = ctx.Create("Position", root->transform())->transform();
        ghost->positionGO = position;
        ghost->rotationGo = ctx.Create("Rotation", position)->transform();
        ctx.Create("Skin", ghost->rotationGo.get());
        ghost->trailGo = ctx.Create("Trail", position)->transform();
        ghost->explodeFx = ctx.Create("Explosion", position)->transform();
        ghost->textPosition = ctx.Create("Label", root->transform())->transform();
    }

    // Frames 1/20 s apart moving one unit along x each; `trail` tells which have the trail on.
    void SetRun(int frames, const std::vector<bool>& trail = {}) {
        // Frame i stands at x = i, so at 20 frames a second the expected position at time t is
        // simply 20 * t.
        auto run = std::make_shared<std::vector<GhostFrame>>();
        for (int i = 0; i < frames; ++i)
            run->push_back({{static_cast<float>(i), 0, 0}, {}, trail.empty() || trail[i]});
        ghost->ghostFrames = run;
    }
    float X() const { return ghost->positionGO->position().x; }
};

}  // namespace

TEST(GhostBall, FramesAreReadBetweenNeighboursAndTheRunEndsOnItsLastFrame) {
    GhostRig rig;
    rig.SetRun(10);
    struct Case {
        float time;
        // Time 0.125 falls halfway between frames 2 and 3, giving 2.5. The last of the ten frames
        // is index 9, reached at 9 / 20 = 0.45 s; from there on the position holds and the replay
        // ends.
        float x;
        bool stillReplaying;
    } cases[] = {{0, 0, true}, {0.125f, 2.5f, true}, {0.449f, 8.98f, true}, {0.45f, 9, false}, {2, 9, false}};
    for (const Case& c : cases) {
        // Set again for each case, because reading at or past the end clears it.
        rig.ghost->isReplaying = true;
        EXPECT_NEAR(rig.ghost->GetGhostFrame(c.time).position.x, c.x, 1e-3f) << c.time;
        EXPECT_EQ(rig.ghost->isReplaying, c.stillReplaying) << c.time;
    }
}

TEST(GhostBall, ItRacesFasterEarlyAndCalmsDownAfterFifteenSeconds) {
    GhostRig rig;
    // 1200 frames make 60 s of run, so the loop stops at its limit of 40 s and not because the
    // frames ran out.
    rig.SetRun(20 * 60);
    // The replay speed is random; fixed seeds make a failing run repeatable.
    for (uint32_t seed : {1u, 7u, 42u}) {
        engine::Random::InitState(seed);
        rig.ghost->Restart();
        rig.ghost->Started();
        // Starts at the highest speed allowed, so that any slower late frame lowers it.
        float slowestLate = 2.0f;
        while (rig.ghost->isReplaying && rig.ghost->replayTime < 40.0f) {
            // Read before the update moves the replay time, so the frame that crosses 15 s is
            // still held to the early range.
            const bool early = rig.ghost->replayTime < 15.0f;
            rig.ctx.StepFrame();
            rig.ghost->Updated(false);
            const float speed = rig.ghost->replayTimescale;
            if (early) {
                ASSERT_GE(speed, 1.5f) << "seed " << seed << " at " << rig.ghost->replayTime;
                ASSERT_LE(speed, 2.0f) << "seed " << seed << " at " << rig.ghost->replayTime;
            } else {
                ASSERT_GE(speed, 1.0f) << "seed " << seed << " at " << rig.ghost->replayTime;
                ASSERT_LE(speed, 2.0f) << "seed " << seed << " at " << rig.ghost->replayTime;
                // The new target speed is held to 1 to 1.5, while the current speed may still be
                // on its way down from the early range and is allowed up to 2.
                ASSERT_GE(rig.ghost->replayTimescaleNew, 1.0f);
                ASSERT_LE(rig.ghost->replayTimescaleNew, 1.5f);
                slowestLate = std::min(slowestLate, speed);
            }
        }
        EXPECT_LT(slowestLate, 1.5f) << "after 15 s the ghost settles below its early speed";
        // Speed changes must not pull the ghost off its run: position and replay time have to
        // agree to within half a frame's distance.
        EXPECT_NEAR(rig.X(), 20.0f * rig.ghost->replayTime, 0.5f) << "it stands where its run says";
    }
}

TEST(GhostBall, AnExplodedGhostVanishesForASecondAndComesBackWhereItLastRolled) {
    struct Case {
        const char* name;
        float at;                 // replay time when it is hit
        std::vector<bool> trail;  // per frame, 20 per second (empty: always on)
        float back;               // replay time it comes back at
    };
    std::vector<bool> airborneLast3s(200, true);  // 10 s of run, in the air from 6 s to 9 s
    // Frames 120 to 179 are 6 s to just under 9 s at 20 frames a second. A hit at 9 s therefore
    // has to return to a moment before 6 s, while one at 0.7 s would go back to -0.3 s and is held
    // at 0.
    for (int i = 120; i < 180; ++i) airborneLast3s[i] = false;
    const std::vector<bool> neverOnTrack(200, false);
    const Case cases[] = {
        {"on track: one second back", 8.0f, {}, 7.0f},
        {"in the air: back to where it last rolled", 9.0f, airborneLast3s, 5.5f},
        {"early in the run: not before its start", 0.7f, {}, 0.0f},
        {"never on track: stays", 8.0f, neverOnTrack, 8.0f},
    };
    for (const Case& c : cases) {
        GhostRig rig;
        rig.SetRun(200, c.trail);
        rig.ghost->Started();
        // Jumps straight to the moment of the hit instead of playing up to it.
        rig.ghost->replayTime = c.at;
        rig.ghost->ExplodeBall();
        EXPECT_FALSE(rig.ghost->isReplaying) << c.name;
        EXPECT_FALSE(rig.ghost->rotationGo->gameObject()->activeSelf()) << c.name;
        EXPECT_FALSE(rig.ghost->textPosition->gameObject()->activeSelf()) << c.name;
        EXPECT_TRUE(rig.ghost->explodeFx->gameObject()->activeSelf()) << c.name;
        rig.ctx.Simulate(0.9);
        // The second hit must not restart the wait either: the ghost is due 1 s after the first,
        // and the checks below look at 1.1 s.
        rig.ghost->ExplodeBall();  // hit again while gone: nothing more happens
        EXPECT_FLOAT_EQ(rig.ghost->replayTime, c.at) << c.name;
        rig.ctx.Simulate(0.2);
        EXPECT_FLOAT_EQ(rig.ghost->replayTime, c.back) << c.name;
        // The wait only marks the ghost as ready; the replay itself begins in the next Updated
        // call.
        EXPECT_TRUE(rig.ghost->isStart) << c.name;

        rig.ghost->Updated(false);  // the next update starts it again
        EXPECT_TRUE(rig.ghost->isReplaying) << c.name;
        EXPECT_TRUE(rig.ghost->rotationGo->gameObject()->activeSelf()) << c.name;
        EXPECT_FALSE(rig.ghost->explodeFx->gameObject()->activeSelf()) << c.name;
        // The speed is drawn from the fast range again, whatever the replay time.
        EXPECT_GE(rig.ghost->replayTimescale, 1.5f) << c.name;
    }
}

TEST(GhostBall, AGhostWithoutFramesStandsStillAndSaysZero) {
    GhostRig rig;
    rig.ghost->positionGO->position({3, 4, 5});
    // Forced on by hand, as no frames were ever set; the update has to switch it off and leave the
    // position alone.
    rig.ghost->isReplaying = true;
    rig.ghost->Updated(false);
    EXPECT_FALSE(rig.ghost->isReplaying);
    EXPECT_EQ(rig.ghost->positionGO->position(), Vector3(3, 4, 5));
}

TEST(GhostBall, SetPrefabPutsACopyWhereThePlaceholderWas) {
    GhostRig rig;
    engine::GameObject* skin = rig.ctx.Create("Skin_Lava");
    rig.ctx.Create("Glow", skin->transform());
    engine::GameObject* placeholder = rig.ghost->rotationGo->GetChild(0)->gameObject();
    // Values unlike the defaults, so the checks can tell that layer, scale and position came from
    // the placeholder. The layer must reach the copy's child as well.
    placeholder->layer(9);
    placeholder->transform()->localScale({0.7f, 0.7f, 0.7f});
    placeholder->transform()->localPosition({0, 0.1f, 0});
    rig.ghost->SetPrefab(skin, rig.ghost->rotationGo.get());
    // A count of one means the placeholder was replaced, not joined by the copy.
    ASSERT_EQ(rig.ghost->rotationGo->childCount(), 1);
    engine::GameObject* copy = rig.ghost->rotationGo->GetChild(0)->gameObject();
    EXPECT_EQ(copy->name(), "Skin_Lava");
    EXPECT_EQ(copy->layer(), 9);
    EXPECT_EQ(copy->transform()->GetChild(0)->gameObject()->layer(), 9);
    EXPECT_EQ(copy->transform()->localScale(), Vector3(0.7f, 0.7f, 0.7f));
    EXPECT_NEAR((copy->transform()->localPosition() - Vector3(0, 0.1f, 0)).magnitude(), 0, 1e-5f);

    // A null prefab is accepted and adds no child.
    rig.ghost->SetPrefab(nullptr, rig.ghost->trailGo.get());
    EXPECT_EQ(rig.ghost->trailGo->childCount(), 0);
}
