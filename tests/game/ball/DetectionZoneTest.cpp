/*
 * Puts the ball and loose bodies into trigger zones and checks what the game, the events and the
 * camera make of it. Most tests call the trigger callbacks directly, so no body has to travel into
 * a zone. An entry only schedules the reaction, which is why frames or simulated time pass before
 * results are read. When the wait ends, the zone treats the ball, its listed custom objects and
 * other bodies differently.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/ball/DetectionZone.h"
#include "game/camera/SmoothFollowCamera.h"
#include "game/flow/GameFixture.h"
#include "support/ZoneScene.h"

using namespace com::quivo::game;
using cirrus::test::GameFixture;

namespace {

struct ZoneFixture : cirrus::test::ZoneScene {
    engine::Rigidbody* MakeProp() {
        engine::GameObject* go = g.ctx.Create("Prop");
        // Each prop stands 100 units further along x and far below the level, so props meet
        // neither each other nor the ball, and only the direct calls put them into a zone.
        go->transform()->position({100.0f * static_cast<float>(++made), -500, 0});
        go->AddComponent<engine::BoxCollider>();
        return go->AddComponent<engine::Rigidbody>();
    }
};

TEST_F(ZoneFixture, OneTimeRewardsComeOnTheFirstEntryOnly) {
    struct Case {
        const char* kind;
        std::function<void(DetectionZone&)> author;
        std::function<int(GameManager&)> measure;
        int once;
    };
    const Case cases[] = {
        {"coin",
         [](DetectionZone& z) {
             z.coinAdd = true;
             z.coin = 5;
         },
         [](GameManager& m) { return m.coinsCollected; }, 5},
        {"key", [](DetectionZone& z) { z.keyAdd = true; }, [](GameManager& m) { return m.keyCollected; }, 1},
        {"checkpoint", [](DetectionZone& z) { z.checkPoint = true; },
         [](GameManager& m) { return m.levelDatas.level_health_up; }, 1},
        {"checkpoint before coin",
         [](DetectionZone& z) {
             z.checkPoint = true;
             // Both rewards are authored but only the checkpoint may count. The measure weights
             // coins by 100, so a result of 1 means one checkpoint and no coin.
             z.coinAdd = true;
         },
         [](GameManager& m) { return m.coinsCollected * 100 + m.levelDatas.level_health_up; }, 1},
    };
    for (const Case& c : cases) {
        DetectionZone* zone = MakeZone(c.author);
        // All cases share one game and its totals carry over, so each case compares with the count
        // before its own entry.
        const int before = c.measure(*g.game);
        int raised = 0;
        zone->ballTriggerEnter.AddListener([&] { ++raised; });
        zone->OnTriggerEnter(ballCollider);
        EXPECT_EQ(c.measure(*g.game), before) << c.kind << ": even a zero delay waits a frame";
        g.ctx.StepFrame();
        EXPECT_EQ(c.measure(*g.game) - before, c.once) << c.kind;
        Enter(zone);
        EXPECT_EQ(c.measure(*g.game) - before, c.once) << c.kind << " entered again";
        EXPECT_EQ(raised, 2) << c.kind << ": the authored event repeats";
        EXPECT_TRUE(zone->triggerEnterBall);
    }
}

TEST_F(ZoneFixture, FallZoneRestartsOnEveryEntryAndRemovesPropsAfterItsDelay) {
    DetectionZone* fall = MakeZone([](DetectionZone& z) {
        z.restartLevel = true;
        // With this delay the prop that enters at 0 s is handled at 0.5 s and removed at 1.0 s.
        // The checks at 0.3 s, 0.6 s and 1.2 s lie on either side of those moments.
        z.invokeTime = 0.5f;
    });
    engine::Rigidbody* prop = MakeProp();
    fall->OnTriggerEnter(prop->GetComponent<engine::Collider>());
    fall->OnTriggerEnter(ballCollider);
    g.ctx.Simulate(0.3);
    EXPECT_TRUE(prop->gameObject()->activeSelf());
    EXPECT_EQ(g.game->health(), 5);
    g.ctx.Simulate(0.3);
    EXPECT_EQ(g.game->health(), 4);
    EXPECT_EQ(g.game->levelDatas.level_health_down, 1);
    EXPECT_TRUE(prop->gameObject()->activeSelf()) << "the removal waits the delay once more";
    // Puts the game back into play after the lost health, so that the second fall can count.
    g.game->TapToPlay();
    fall->OnTriggerEnter(ballCollider);
    g.ctx.Simulate(0.6);
    EXPECT_EQ(g.game->health(), 3) << "falls repeat";
    EXPECT_FALSE(prop->gameObject()->activeSelf()) << "props that fall off the track are removed";
}

TEST_F(ZoneFixture, FinishWaitsThreeAndAHalfSecondsOrTheAuthoredTime) {
    struct Case {
        bool custom;
        // Simulated seconds just before and just after the finish screen is due: 3.5 s lies
        // between 3.3 and 3.7. The custom case sets no time of its own, so the zone's default has
        // to fall between 3.8 and 4.2.
        double notYet, done;
    };
    for (const Case& c : {Case{false, 3.3, 3.7}, Case{true, 3.8, 4.2}}) {
        // Completing the level ends the run, so each case needs a game of its own instead of the
        // shared one.
        GameFixture fresh;
        fresh.ctx.StepFrames(10);
        fresh.game->TapToPlay();
        engine::GameObject* go = fresh.ctx.Create("Finish", fresh.game->level->transform());
        go->transform()->position({0, 500, 0});
        auto* zone = go->AddComponent<DetectionZone>();
        zone->gameComplate = true;
        zone->useCustomGameComplateTime = c.custom;
        zone->superBonusRewardMultiply = 3;
        zone->OnTriggerEnter(fresh.ball->GetComponent<engine::Collider>());
        // The state and the bonus change with the reaction one frame after the entry; only the
        // screen, uiID 2 to 5, waits for the longer time.
        fresh.ctx.StepFrame();
        EXPECT_EQ(fresh.game->gameState(), GameState::Complete);
        EXPECT_EQ(fresh.game->superBonusRewardMultiply, 3);
        fresh.ctx.Simulate(c.notYet);
        EXPECT_EQ(fresh.game->uiID, 2) << "custom " << c.custom;
        fresh.ctx.Simulate(c.done - c.notYet);
        EXPECT_EQ(fresh.game->uiID, 5) << "custom " << c.custom;
    }
}

TEST_F(ZoneFixture, LooseBodiesRaiseEventsButTakeNoRewards) {
    engine::Rigidbody* prop = MakeProp();
    engine::Rigidbody* other = MakeProp();
    DetectionZone* all = MakeZone([](DetectionZone& z) {
        // Lets any body raise the ball's event, but it does not make the body count as the ball:
        // no coin is given and triggerEnterBall stays false.
        z.allInBallTrigger = true;
        z.coinAdd = true;
    });
    DetectionZone* custom = MakeZone([&](DetectionZone& z) {
        z.customObjects = {prop};
        z.disablecustomObjectOnTriggerEnter = true;
    });
    int ballEvents = 0, customEvents = 0, otherEvents = 0;
    all->ballTriggerEnter.AddListener([&] { ++ballEvents; });
    custom->customObjectTriggerEnter.AddListener([&] { ++customEvents; });
    custom->otherTriggerEnter.AddListener([&] { ++otherEvents; });

    all->OnTriggerEnter(prop->GetComponent<engine::Collider>());
    custom->OnTriggerEnter(prop->GetComponent<engine::Collider>());
    custom->OnTriggerEnter(other->GetComponent<engine::Collider>());
    g.ctx.StepFrames(2);
    EXPECT_EQ(ballEvents, 1);
    EXPECT_EQ(g.game->coinsCollected, 0);
    EXPECT_FALSE(all->triggerEnterBall);
    EXPECT_EQ(customEvents, 1);
    // The listed prop raises this event as well as its own, so two bodies give two other events
    // and one custom event.
    EXPECT_EQ(otherEvents, 2);
    EXPECT_FALSE(prop->gameObject()->activeSelf());
    EXPECT_TRUE(other->gameObject()->activeSelf());
}

TEST_F(ZoneFixture, IgnoredLayersDestroyedCollidersAndSwitchedOffZonesDoNothing) {
    DetectionZone* ignoring = MakeZone([](DetectionZone& z) {
        z.coinAdd = true;
        // The mask holds one bit per layer, so 1 << 9 ignores layer 9 alone. The ball is moved
        // there for one entry and then put back, because the coin checks below need it on a layer
        // that counts.
        z.collisionIgnoreLayerMask = 1 << 9;
    });
    g.ball->gameObject()->layer(9);
    Enter(ignoring);
    EXPECT_EQ(g.game->coinsCollected, 0);
    g.ball->gameObject()->layer(0);

    engine::Rigidbody* prop = MakeProp();
    DetectionZone* waiting = MakeZone([](DetectionZone& z) { z.invokeTime = 0.2f; });
    int events = 0;
    waiting->otherTriggerEnter.AddListener([&] { ++events; });
    waiting->OnTriggerEnter(prop->GetComponent<engine::Collider>());
    // Destroyed at once, inside the 0.2 s wait, so the zone is left with a pending reaction to a
    // collider that no longer exists.
    engine::DestroyImmediate(prop->gameObject());
    g.ctx.Simulate(0.3);
    EXPECT_EQ(events, 0) << "a collider gone during the wait is ignored";

    DetectionZone* coin = MakeZone([](DetectionZone& z) {
        z.coinAdd = true;
        z.invokeTime = 0.2f;
    });
    coin->OnTriggerEnter(ballCollider);
    coin->gameObject()->SetActive(false);
    // Switching the zone on again within the wait must not bring the dropped reaction back.
    coin->gameObject()->SetActive(true);
    g.ctx.Simulate(0.3);
    EXPECT_EQ(g.game->coinsCollected, 0) << "a switched-off zone drops its pending reaction";

    // A disabled collider blocks the reaction even when TriggerEnterBall is called directly,
    // without any physics contact.
    coin->GetComponent<engine::Collider>()->enabled(false);
    coin->TriggerEnterBall();
    g.ctx.Simulate(0.3);
    EXPECT_EQ(g.game->coinsCollected, 0);
    coin->GetComponent<engine::Collider>()->enabled(true);
    coin->TriggerEnterBall();
    g.ctx.Simulate(0.3);
    // This zone sets no amount, so 10 is its default. It also shows that the dropped and blocked
    // entries did not use up the one-time reward.
    EXPECT_EQ(g.game->coinsCollected, 10);
}

TEST_F(ZoneFixture, CameraLockHoldsWhileTheBallIsInsideAndLetsGoAfterTheDelay) {
    auto* camera = g.ctx.Create("Camera")->AddComponent<SmoothFollowCamera>();
    g.ball->smoothFollowCamera = camera;
    DetectionZone* lock = MakeZone([](DetectionZone& z) {
        z.cameraLockRotationY = true;
        z.invokeTime = 0.2f;
    });
    // Set to true first, so that the lock and its release both show as a change.
    camera->useRotationY = true;
    lock->OnTriggerEnter(ballCollider);
    g.ctx.Simulate(0.3);
    EXPECT_FALSE(camera->useRotationY) << "locked";
    // Leaving waits the same 0.2 s as entering: still locked after 0.1 s, free after 0.3 s.
    lock->OnTriggerExit(ballCollider);
    g.ctx.Simulate(0.1);
    EXPECT_FALSE(camera->useRotationY) << "still within the delay";
    g.ctx.Simulate(0.2);
    EXPECT_TRUE(camera->useRotationY) << "unlocked";
    // Unlike entering, staying takes effect without the delay, so no time is simulated before the
    // check.
    lock->OnTriggerStay(ballCollider);
    EXPECT_FALSE(camera->useRotationY) << "staying inside relocks at once";
}

TEST(DetectionZoneLayers, LayerMaskTest) {
    cirrus::test::SceneTestContext ctx;
    engine::GameObject* go = ctx.Create("Thing");
    go->layer(10);
    EXPECT_TRUE(DetectionZone::IsInLayerMask(go, 1 << 10));
    EXPECT_FALSE(DetectionZone::IsInLayerMask(go, (1 << 9) | (1 << 11)));
    // Every bit of ~0 is set, so the false can only come from the null object.
    EXPECT_FALSE(DetectionZone::IsInLayerMask(nullptr, ~0));
}

}  // namespace
