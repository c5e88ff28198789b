/*
 * Checks a race from way point numbering and ranking to explosions and the pay for a place.
 * GhostController numbers its way points at start-up, then ranks the player and the ghosts during
 * play by way point and distance, and the place held at the finish decides the coins. Course
 * builds a race by hand for the ranking tests, while the last test loads a whole level with ghost
 * file and prefab from the asset folder. The explosion tests step the clock through the one-second
 * absence and the blinking after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/ball/MovingBall.h"
#include "game/ball/WayPoint.h"
#include "game/flow/GameFixture.h"
#include "game/foundation/PoolManager.h"
#include "game/ghost/GhostBall.h"
#include "game/ghost/GhostController.h"
#include "game/ghost/GhostRecordsFile.h"
#include "support/LogCapture.h"

using namespace com::quivo::game;
using cirrus::test::GameFixture;
using engine::Vector3;

namespace {

// A race course beside the fixture's game: way points every 10 units along +z around the
// player ball, and ghosts placed by hand (each holding one frame, so it stays put).
struct Course {
    GameFixture g;
    GhostController* race = nullptr;
    Vector3 start;  // where the player ball rests

    explicit Course(std::vector<float> distances = {0, 10, 20, 30}) {
        start = g.ball->transform()->position();
        engine::GameObject* root = g.ctx.Create("Race");
        // Kept inactive until the way points exist, so that the controller's start-up finds them
        // all.
        root->SetActive(false);
        race = root->AddComponent<GhostController>();
        // No ghosts are built from records here; tests add their own with AddGhost.
        race->ghostBallCount = 0;
        for (std::size_t i = 0; i < distances.size(); ++i) {
            engine::GameObject* w = g.ctx.Create("WayPoint_" + std::to_string(i), root->transform());
            // Shifted back by 5, so with the default distances the ball rests midway between the
            // first way point at -5 and the second at +5.
            w->transform()->position(start + Vector3(0, 0, distances[i] - 5));
            auto* point = w->AddComponent<WayPoint>();
            point->distance = distances[i];
            // Ids from 100 up cannot be mistaken for the small numbers the controller gives out.
            point->id = 100 + static_cast<int>(i);
        }
        root->SetActive(true);
        // One frame lets the controller start and number the way points.
        g.ctx.StepFrame();
    }

    GhostBall* AddGhost(float ahead) {
        engine::GameObject* go = g.ctx.Create("GhostBall_" + std::to_string(race->ghostBalls.size()));
        auto* ghost = go->AddComponent<GhostBall>();
        ghost->positionGO = g.ctx.Create("Position", go->transform())->transform();
        // A single default frame is enough to count as a run.
        ghost->ghostFrames = std::make_shared<std::vector<GhostFrame>>(1);
        Place(ghost, ahead);
        race->ghostBalls.emplace_back(ghost);
        return ghost;
    }
    void Place(GhostBall* ghost, float ahead) { ghost->positionGO->position(start + Vector3(0, 0, ahead)); }
    // Ranks come in the order the ghosts were added, not in race order.
    std::vector<int> GhostRanks() const {
        std::vector<int> ranks;
        for (auto& ghost : race->ghostBalls) ranks.push_back(ghost->ghostPosition.ballPosition);
        return ranks;
    }
};

}  // namespace

TEST(GhostController, WayPointsAreNumberedAlongTheCourse) {
    // A number goes to a way point that lies further along; others keep their id and use none up.
    // In 0, 5, 3, 7 the 3 comes after 5 and stays 102, and 7 still gets 2. An equal distance is
    // not further along: the second 4 stays 101.
    struct Case {
        std::vector<float> distances;
        std::vector<int> ids;  // 100 + i: the authored id kept
    } cases[] = {
        {{0, 5, 3, 7}, {0, 1, 102, 2}},
        {{0, 10, 20, 30}, {0, 1, 2, 3}},
        {{4, 4, 9, 1}, {0, 101, 1, 103}},
        {{2}, {0}},
    };
    for (const Case& c : cases) {
        Course course(c.distances);
        std::vector<int> ids;
        for (auto& w : course.race->waypoints) ids.push_back(w->id);
        EXPECT_EQ(ids, c.ids);
    }
}

TEST(GhostController, RanksThePlayerAndTheGhostsByWayPointAndDistance) {
    struct Case {
        const char* name;
        // The ball has way points 5 units behind and 5 ahead. A ghost at 3 or -4 shares its
        // stretch and is ranked by distance alone, while one at 8 has passed the next way point. A
        // tie goes to the player.
        std::vector<float> ghosts;  // units ahead of the player along the course
        int player;
        std::vector<int> ranks;
    } cases[] = {
        {"ahead of a ghost", {-2}, 1, {2}},
        {"level with a ghost", {0}, 1, {2}},
        {"behind a ghost", {3}, 2, {1}},
        {"behind a ghost two way points on", {8}, 2, {1}},
        {"two ghosts ahead", {8, 3}, 3, {1, 2}},
        {"two ghosts ahead, listed the other way", {3, 8}, 3, {2, 1}},
        {"between two ghosts", {3, -2}, 2, {1, 3}},
        {"ahead of two ghosts", {-4, -2}, 1, {3, 2}},
        {"ahead of three ghosts", {-1, -3, -2}, 1, {2, 4, 3}},
    };
    for (const Case& c : cases) {
        Course course;
        for (float ahead : c.ghosts) course.AddGhost(ahead);
        // Called directly, so neither the game state nor the frame count plays a part.
        course.race->GhostPositionsUpdate();
        EXPECT_EQ(course.race->ghostPositionMovingBall.ballPosition, c.player) << c.name;
        EXPECT_EQ(course.GhostRanks(), c.ranks) << c.name;
    }
}

TEST(GhostController, RanksOnlyEveryTenthFrameOfPlayAndNotAfterTheFinish) {
    Course course;
    GhostBall* ghost = course.AddGhost(-2);
    course.g.ctx.StepFrames(3);
    EXPECT_FALSE(course.race->isStart) << "nothing runs before play";
    // Place 1 is what a ghost holds before any ranking, although it lies behind the ball.
    EXPECT_EQ(ghost->ghostPosition.ballPosition, 1) << "unranked yet";

    course.g.game->TapToPlay();
    // The first frame of play both starts the race and ranks at once, which sets the beat for the
    // ten frames below.
    course.g.ctx.StepFrame();
    EXPECT_TRUE(course.race->isStart);
    EXPECT_EQ(course.race->ghostPositionMovingBall.ballPosition, 1);
    EXPECT_EQ(ghost->ghostPosition.ballPosition, 2);

    course.Place(ghost, 3);  // the ghost overtakes
    // For nine frames the old places must hold although the ghost is now in front.
    for (int frame = 1; frame < 10; ++frame) {
        course.g.ctx.StepFrame();
        ASSERT_EQ(course.race->ghostPositionMovingBall.ballPosition, 1) << "frame " << frame;
    }
    course.g.ctx.StepFrame();
    EXPECT_EQ(course.race->ghostPositionMovingBall.ballPosition, 2) << "the tenth frame ranks again";
    EXPECT_EQ(ghost->ghostPosition.ballPosition, 1);

    course.g.game->GameComplete(3.5f);
    // The ghost drops behind again, so a ranking would put the player first. Twenty frames are
    // long enough for two of them.
    course.Place(ghost, -2);
    course.g.ctx.StepFrames(20);
    EXPECT_EQ(course.race->ghostPositionMovingBall.ballPosition, 2) << "the place at the finish stands";
}

TEST(GhostController, ABulletBlowsThePlayerUpOnceInThreeSeconds) {
    GameFixture g;
    // Made before the race, so that the race finds it at start-up and can register.
    auto* pools = g.ctx.Create("PoolManager")->AddComponent<PoolManager>();
    engine::Transform* ballT = g.ball->transform();
    // Made before BallHolder, so that the visible part comes after the trail among the ball's
    // children; the next test arranges the same order.
    g.ctx.Create("TrailHolder", ballT);
    engine::GameObject* visual = g.ctx.Create("BallHolder", ballT);
    engine::GameObject* root = g.ctx.Create("Race");
    auto* race = root->AddComponent<GhostController>();
    race->ghostBallCount = 0;
    engine::GameObject* boom = g.ctx.Create("Explosion", root->transform());
    boom->SetActive(false);
    race->explodeFx = boom->transform();
    g.ctx.StepFrame();
    ASSERT_EQ(pools->ghostController.get(), race) << "the race registers with the pools";
    g.game->TapToPlay();
    g.ctx.StepFrame();

    // The hit goes through the pool manager, which reaches the race through the link checked
    // above.
    pools->ExplodeBall();
    EXPECT_FALSE(g.ball->gameObject()->activeSelf());
    EXPECT_TRUE(boom->activeSelf());
    EXPECT_NEAR((boom->transform()->position() - ballT->position()).magnitude(), 0, 1e-4f);
    // Looks at both sides of the one-second absence: 0.9 s and then 1.05 s.
    g.ctx.Simulate(0.9);
    EXPECT_FALSE(g.ball->gameObject()->activeSelf()) << "gone for a second";
    g.ctx.Simulate(0.15);
    EXPECT_TRUE(g.ball->gameObject()->activeSelf()) << "back at the checkpoint";
    EXPECT_FALSE(boom->activeSelf());
    EXPECT_EQ(g.game->gameState(), GameState::Create);
    EXPECT_EQ(g.game->uiID, 1) << "the ready prompt, as after a fall";

    // Three seconds of blinking, every 0.05 s; hits meanwhile do nothing.
    int shown = 0, hidden = 0;
    // Stops short of the three seconds. At 60 frames a second, 0.05 s is three frames, so the 168
    // or so passes split about evenly and both counts clear 40 with room to spare.
    for (double t = 0; t < 2.8; t += 1.0 / 60) {
        g.ctx.StepFrame();
        (visual->activeSelf() ? shown : hidden) += 1;
        // The window is wider than one frame, so at least one pass falls into it.
        if (t > 1.0 && t < 1.02) {
            // Play has to be running again, so that the blinking and not the waiting prompt is
            // what turns the hit away.
            g.game->TapToPlay();
            pools->ExplodeBall();
            EXPECT_TRUE(g.ball->gameObject()->activeSelf()) << "no second explosion while blinking";
        }
    }
    EXPECT_GT(shown, 40);
    EXPECT_GT(hidden, 40);
    // Carries the clock past the end of the blinking, where the visible part must be left on.
    g.ctx.Simulate(0.3);
    EXPECT_TRUE(visual->activeSelf());
    EXPECT_TRUE(race->enableCollision);
    EXPECT_FLOAT_EQ(race->timer, 0.0f);

    pools->ExplodeBall();
    EXPECT_FALSE(g.ball->gameObject()->activeSelf()) << "after the blinking it can blow up again";
}

TEST(GhostController, ALevelLeftMidBlinkLeavesTheBallVisible) {
    GameFixture g;
    engine::GameObject* visual = g.ctx.Create("BallHolder", g.ball->transform());
    // Moved to the front, so that BallHolder follows the trail.
    g.ctx.Create("Trail", g.ball->transform())->transform()->SetSiblingIndex(0);
    engine::GameObject* root = g.ctx.Create("Race");
    auto* race = root->AddComponent<GhostController>();
    race->ghostBallCount = 0;
    g.ctx.StepFrame();
    g.game->TapToPlay();
    race->ExplodeBall();
    // Gets past the one-second absence and into the blinking.
    g.ctx.Simulate(1.1);
    // Steps to a moment when the ball is hidden. The limit of 60 frames turns a ball that never
    // blinks into a failed check, not an endless loop.
    for (int i = 0; i < 60 && visual->activeSelf(); ++i) g.ctx.StepFrame();
    ASSERT_FALSE(visual->activeSelf()) << "blinking";
    engine::DestroyImmediate(root);
    // Nothing would switch the ball on again once the race is gone, so the race has to do it as it
    // is destroyed.
    EXPECT_TRUE(visual->activeSelf());
}

TEST(GhostController, ARaceWithACutOffGhostFileStillPlaysWithTheGhostsItCouldRead) {
    GameFixture g;
    cirrus::test::LogCapture log;
    // Three runs of 8 s rolling along +z; the file loses the end of the second.
    std::vector<GhostRecord> runs(3);
    // Each run has 160 frames, which is 8 s at 20 a second, and moves 0.2 along z per frame, or 4
    // units a second.
    for (int r = 0; r < 3; ++r)
        for (int i = 0; i < 160; ++i)
            runs[r].ghostFrames.push_back({{1.0f * r - 1, 0.5f, 0.2f * i}, {}, true});
    const std::string bytes = GhostRecordsFile::Write(runs);
    // The first run's 160 frames take 19 bytes each, 3040 in all. With the 20 bytes before them
    // and 100 after, the cut at 3160 leaves the first run whole and falls inside the second.
    g.folder.dir.Write("ghosts/Race_1.ghost", bytes.substr(0, 12 + 8 + 160 * 19 + 100));
    // Names starting with @ refer to the children with those ids, which links the ghost to its own
    // parts.
    g.folder.dir.Write("prefabs/race/GhostBall.json", R"({"name":"GhostBall",
      "components":[{"type":"GhostBall","positionGO":"@pos","rotationGo":"@rot","trailGo":"@trail"}],
      "children":[{"id":"pos","name":"Position","children":[
        {"id":"rot","name":"Rotation","children":[{"name":"Skin"}]},
        {"id":"trail","name":"Trail","children":[{"name":"Placeholder"}]}]}]})");
    // The level asks for three ghosts and keeps their parent inactive, so they are out of sight
    // before play.
    g.folder.dir.Write("Levels/Race/Level_1.json", R"({"name":"Level_1","components":[
        {"type":"Level","levelId":1,"checkPointFirst":"@start"},
        {"type":"GhostController","ghostRecords":"asset:ghosts/Race_1",
         "ghostBallPrefab":"asset:prefabs/race/GhostBall","ghostBallsParent":"@ghosts","ghostBallCount":3}],
      "children":[
        {"id":"start","name":"Start","components":[{"type":"DetectionZone","checkPointFirst":true}]},
        {"id":"ghosts","name":"Ghosts","active":false},
        {"name":"WayPoint_0","position":[0,0,0],"components":[{"type":"WayPoint","distance":0}]},
        {"name":"WayPoint_1","position":[0,0,15],"components":[{"type":"WayPoint","distance":15}]},
        {"name":"WayPoint_2","position":[0,0,30],"components":[{"type":"WayPoint","distance":30}]}]})");
    // The files were written after the fixture was set up, so the database is reset to pick them
    // up.
    engine::AssetDatabase::ResetMain();

    g.game->ExtraLevelOpen(static_cast<int>(LevelType::RACE));
    g.ctx.StepFrame();
    auto* race = g.game->level->GetComponent<GhostController>();
    ASSERT_NE(race, nullptr);
    EXPECT_TRUE(log.Has(engine::LogLevel::Error, {"ghosts/Race_1", "Race_1.ghost", "run 2 of 3"}));
    // The third run lies behind the cut as well, so one ghost is left to race.
    EXPECT_TRUE(log.Has(engine::LogLevel::Error, {"wants 3 ghosts", "racing 1"}));
    ASSERT_EQ(race->ghostBalls.size(), 1u);
    GhostBall* ghost = race->ghostBalls[0].get();
    EXPECT_FALSE(ghost->gameObject()->activeSelf()) << "hidden until play";

    g.game->TapToPlay();
    g.ctx.Simulate(2.0);
    EXPECT_TRUE(ghost->gameObject()->activeInHierarchy());
    EXPECT_TRUE(ghost->isReplaying);
    const float z = ghost->positionGO->localPosition().z;
    // At 4 units a second, two seconds cover 8 units as recorded. Replayed at 1.5 to 2 times that
    // speed the ghost is between 12 and 16, and one unit of slack on each side gives 11 to 17.
    EXPECT_GT(z, 0.2f * 20 * 2 * 1.5f - 1) << "it replays at least 1.5 times as fast as recorded";
    EXPECT_LT(z, 0.2f * 20 * 2 * 2.0f + 1);
    EXPECT_EQ(race->ghostPositionMovingBall.ballPosition, 2) << "the ghost is ahead of the resting ball";

    g.game->GameComplete(0.0f);
    // The pay follows the place ranked during play, so the resting ball earns the reward for
    // second.
    g.ctx.StepFrames(2);
    EXPECT_EQ(g.game->coinsCollected, 450) << "second place pays 450";
}
