// Race levels in the shipped game scene: what each ships with, and what a race pays for
// the place the player finishes in.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "e2e/InterfaceFixture.h"
#include "engine/scene/Transform.h"
#include "game/ball/MovingBall.h"
#include "game/ball/WayPoint.h"
#include "game/economy/CoinManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/MenuId.h"
#include "game/flow/levelExtraManager.h"
#include "game/ghost/GhostBall.h"
#include "game/ghost/GhostController.h"
#include "game/ghost/GhostRecordsFile.h"
#include "support/TestPaths.h"

using namespace com::quivo::game;
namespace fs = std::filesystem;

namespace {

// Opens a race in the booted game and reads the complete screen through its child positions. The
// race pointer belongs to the level opened last, so OpenRace fetches it again after each restart.
struct RaceScene : cirrus::test::InterfaceFixture {
    GhostController* race = nullptr;

    // The race as the chooser opens it (the game scene booted first).
    void OpenRace(int number) {
        // A failed ASSERT in this helper leaves only the helper; the calling test goes on,
        // possibly with race still null.
        auto* races = LevelManager::Instance()->ExtraManager(LevelType::RACE);
        ASSERT_NE(races, nullptr);
        races->LevelOpen(number);
        game->RestartLevel(static_cast<int>(LevelType::RACE), number, false, false);
        ctx.Simulate(1.0);
        ASSERT_TRUE(game->level);
        race = game->level->GetComponent<GhostController>();
        ASSERT_NE(race, nullptr);
    }
    // The complete screen's title (0/2/1/0) and the medal shown in its row (0/2/1/3).
    engine::Transform* Card() const {
        // The child indexes follow the screen's hierarchy, so adding or reordering objects there
        // means changing this path and the indexes in Title and Medal.
        return game->completeUI->transform()->GetChild(0)->GetChild(2)->GetChild(1);
    }
    std::string Title() const {
        auto* text = Card()->GetChild(0)->gameObject()->GetComponentInChildren<engine::Text>(true);
        return text ? text->text() : "<no title>";
    }
    // Gives the index of the first active child of the medal row, or -1 when the row is hidden or
    // none of its children is active.
    int Medal() const {
        engine::Transform* row = Card()->GetChild(3);
        if (!row->gameObject()->activeSelf()) return -1;
        for (int i = 0; i < row->childCount(); ++i)
            if (row->GetChild(i)->gameObject()->activeSelf()) return i;
        return -1;
    }
};

}  // namespace

TEST(ShippedRaces, EveryRaceLevelHasItsRunsItsCourseAndACatalogueEntry) {
    const fs::path root = fs::path(CIRRUS_TEST_ASSETS);
    int races = 0;
    // Levels are counted up from 1 until a number has no file, so the numbering must have no gaps:
    // with Level_1, Level_2 and Level_4 the loop ends at 2.
    for (int n = 1; fs::exists(root / "Levels/Race" / ("Level_" + std::to_string(n) + ".json")); ++n) {
        races = n;
        std::ifstream in(root / "Levels/Race" / ("Level_" + std::to_string(n) + ".json"));
        const auto level = nlohmann::json::parse(in);
        // Stays -1 when the level has no GhostController, which the assert below catches; a
        // controller without the field counts as 2 ghosts.
        int ghosts = -1;
        for (const auto& c : level["components"])
            if (c.value("type", "") == "GhostController") ghosts = c.value("ghostBallCount", 2);
        ASSERT_GT(ghosts, 0) << "race " << n;
        // Starting at -1 lets the first way point stand at distance 0. Each later one must be
        // strictly farther, so two at the same distance fail.
        float last = -1;
        int wayPoints = 0;
        for (const auto& child : level["children"])
            for (const auto& c : child.value("components", nlohmann::json::array()))
                if (c.value("type", "") == "WayPoint") {
                    EXPECT_GT(c.value("distance", 0.0f), last) << "race " << n << ": the course runs forward";
                    last = c.value("distance", 0.0f);
                    ++wayPoints;
                }
        EXPECT_GE(wayPoints, 10) << "race " << n;

        std::ifstream ghostFile(root / "ghosts" / ("Race_" + std::to_string(n) + ".ghost"), std::ios::binary);
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        const std::string bytes((std::istreambuf_iterator<char>(ghostFile)),
                                std::istreambuf_iterator<char>());
        const GhostRecordsRead runs = GhostRecordsFile::Read(bytes);
        EXPECT_TRUE(runs.errors.empty()) << "race " << n;
        // Strictly more: a level with 2 ghosts needs at least 3 recorded runs.
        EXPECT_GT(static_cast<int>(runs.records.size()), ghosts) << "race " << n << ": more runs than ghosts";
        for (const GhostRecord& run : runs.records)
            EXPECT_GT(run.ghostFrames.size(), 20u * 10) << "race " << n;
    }
    EXPECT_GE(races, 5);
    std::ifstream in(root / "scenes/Game.json");
    // The scene is searched as plain text, so the field must be written with exactly one space
    // after the colon.
    EXPECT_NE(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>())
                  .find("\"levelRaceCount\": " + std::to_string(races)),
              std::string::npos)
        << "the scene's catalogue counts every race level";
}

TEST_F(RaceScene, TheGhostsRaceFromTheFirstFrameOfPlayWithTheirLabels) {
    BootAt(0);
    OpenRace(1);
    ASSERT_EQ(race->ghostBalls.size(), 3u);
    for (auto& ghost : race->ghostBalls)
        EXPECT_FALSE(ghost->gameObject()->activeSelf()) << "hidden until play";
    TapToStart();
    ctx.Simulate(2.0);
    for (auto& ghost : race->ghostBalls) {
        EXPECT_TRUE(ghost->gameObject()->activeInHierarchy());
        EXPECT_TRUE(ghost->isReplaying);
        EXPECT_EQ(ghost->text->text(), std::to_string(ghost->ghostPosition.ballPosition));
    }
    EXPECT_EQ(race->text->text(), std::to_string(race->ghostPositionMovingBall.ballPosition));
    // Three ghosts and the player make four places, so the ball that never moved is last.
    EXPECT_EQ(race->ghostPositionMovingBall.ballPosition, 4) << "the resting ball is passed by every ghost";
}

TEST_F(RaceScene, TheFinishPaysByPlace) {
    struct Case {
        int place;
        int prize;
        std::string title;
        // The medal's index in its row is the place less one.
        int medal;
    } cases[] = {{1, 500, "1st prize", 0}, {2, 450, "2st prize", 1}, {3, 400, "3st prize", 2}};
    // The game is booted once and the race reopened for each case, so coins carry over and only
    // the difference in the wallet can be checked.
    BootAt(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        OpenRace(1);
        TapToStart();
        ctx.StepFrames(2);
        // The first place-1 ghosts far down the course, the others behind the ball at the start.
        const auto& course = race->waypoints;
        // The ghosts meant to lead are put on way point 8, so the course needs at least nine.
        ASSERT_GT(course.size(), 8u);
        // For place 3, ghosts 0 and 1 satisfy k < 2 and go ahead while ghost 2 goes to way point
        // 0; for place 1 none goes ahead.
        for (std::size_t k = 0; k < race->ghostBalls.size(); ++k) {
            GhostBall* ghost = race->ghostBalls[k].get();
            // The replay is stopped first, so that it does not carry the ghost away from the point
            // it is put on.
            ghost->Stop();
            ghost->positionGO->position(course[static_cast<int>(k) < c.place - 1 ? 8 : 0]->position());
        }
        // Places are worked out while frames run, so a few must pass before the place is checked
        // and the race is completed.
        ctx.StepFrames(12);
        ASSERT_EQ(race->ghostPositionMovingBall.ballPosition, c.place);
        // Read just before the race is completed, so that coins from earlier cases stay out of the
        // sum.
        const int wallet = CoinManager::Instance()->coins();
        game->GameComplete(0.0f);
        ctx.Simulate(1.5);
        ASSERT_EQ(game->uiID, MenuId::Complete);
        // The prize and the few coins the ball picked up on its way (the counter on the
        // screen counts down as they fly).
        const int paid = CoinManager::Instance()->coins() - wallet;
        // The prizes lie 50 apart, so a window of less than 50 above the prize still tells the
        // places apart: 450 to 499 can only be second place.
        EXPECT_GE(paid, c.prize);
        EXPECT_LT(paid, c.prize + 50);
        EXPECT_EQ(Title(), c.title);
        EXPECT_EQ(Medal(), c.medal);
    }
}
