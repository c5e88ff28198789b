/*
 * Replays a level of each type and checks when play begins: after three seconds for a race, at
 * once for the others. In all three cases the countdown's finish event fires once, and its
 * listener hands control back to the game through RaceStart. The same level is then built without
 * a replay, where the countdown must stay silent.
 */
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/flow/GameFixture.h"
#include "game/flow/RaceStart.h"

using namespace com::quivo::game;
using cirrus::test::GameFixture;

TEST(RaceStart, AReplayedRaceCountsDownThreeSecondsAndOtherLevelsStartAtOnce) {
    struct Case {
        LevelType type;
        double startsAfter;
    } cases[] = {{LevelType::NORMAL, 0.0}, {LevelType::RACE, 3.0}, {LevelType::BONUS, 0.0}};
    for (const Case& c : cases) {
        GameFixture g;
        engine::GameObject* ui = g.ctx.Create("RaceStart");
        // Hidden before the countdown is added beneath it, so that counting waits until the game
        // shows this object.
        ui->SetActive(false);
        engine::GameObject* countdownObject = g.ctx.Create("Countdown", ui->transform());
        auto* countdown = countdownObject->AddComponent<RaceStart>();
        int started = 0;
        countdown->finishEvent.AddListener([&] {
            ++started;
            g.game->RaceStart();
        });
        g.game->raceStartUI = ui;
        const int id = c.type == LevelType::NORMAL ? 0 : 1;

        g.game->RestartLevel(static_cast<int>(c.type), id, true, false);
        EXPECT_TRUE(ui->activeSelf() || c.startsAfter == 0) << static_cast<int>(c.type);
        if (c.startsAfter > 0) {
            EXPECT_EQ(g.game->gameState(), GameState::Create);
            // Checks both sides of the mark: still counting at 2.9 s, finished by 3.1 s.
            g.ctx.Simulate(c.startsAfter - 0.1);
            EXPECT_EQ(started, 0) << "still counting";
            EXPECT_EQ(g.game->gameState(), GameState::Create);
            // The level build holds the clock for a few frames behind its frozen picture.
            g.ctx.Simulate(0.2);
        }
        EXPECT_EQ(started, 1) << static_cast<int>(c.type);
        EXPECT_EQ(g.game->gameState(), GameState::Play) << static_cast<int>(c.type);
        EXPECT_FALSE(ui->activeSelf()) << "the countdown is gone";
        EXPECT_FALSE(countdownObject->activeSelf());

        g.game->RestartLevel(static_cast<int>(c.type), id, false, false);
        // Waits longer than a countdown would take, 3.2 s for the race, so a late start would show
        // up as a second event.
        g.ctx.Simulate(c.startsAfter + 0.2);
        EXPECT_EQ(started, 1) << "a level built without a replay waits for the tap";
        EXPECT_EQ(g.game->gameState(), GameState::Create);
    }
}
