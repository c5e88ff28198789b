// Wearing skins: the player's ball puts on copies of catalogue balls and trails, and the
// menu displays (BallsUpdater, TrailsUpdater) follow the player's selection.
#include <gtest/gtest.h>

#include "engine/render/ParticleSystem.h"
#include "engine/scene/Transform.h"
#include "game/ball/MovingBall.h"
#include "game/skins/BallsUpdater.h"
#include "game/skins/Character.h"
#include "game/skins/CharacterManager.h"
#include "game/skins/TrailsUpdater.h"
#include "support/SceneTestContext.h"

using namespace com::quivo::game;
using cirrus::test::SceneTestContext;
using engine::GameObject;
using engine::Vector3;

namespace {

// The player starts with a worn ball and a worn trail under their holders. The skins to put on are
// built in an inactive catalogue, so a worn copy has to become active by itself and cannot take
// that from its template.
struct Wear : ::testing::Test {
    SceneTestContext ctx;
    GameObject* catalogue = ctx.Create("Catalogue");
    GameObject* player = ctx.Create("Player");
    MovingBall* ball = nullptr;

    void SetUp() override {
        catalogue->SetActive(false);  // templates are never drawn
        // Child 0 holds the trail and child 1 the ball; Worn and the lines below rely on this
        // order.
        ctx.Create("TrailHolder", player->transform());
        ctx.Create("BallHolder", player->transform());
        GameObject* skin = ctx.Create("Ball", player->transform()->GetChild(1));
        // Scale and offset differ from the defaults, so a copy that failed to take them over from
        // the worn ball would be noticed.
        skin->transform()->localScale({0.7f, 0.7f, 0.7f});
        skin->transform()->localPosition({0, 0.1f, 0});
        GameObject* trail = ctx.Create("Trail", player->transform()->GetChild(0));
        trail->transform()->localPosition({0, -0.3f, 0});
        ball = player->AddComponent<MovingBall>();
        ball->ball = skin;
        ball->trail = trail;
    }
    GameObject* BallSkin(const std::string& name, bool freeRotation) {
        GameObject* go = ctx.Create(name, catalogue->transform());
        auto* c = go->AddComponent<Character>();
        c->characterName = name;
        c->freeRotation = freeRotation;
        return go;
    }
    // Without withEffect the skin has no ParticleSystem, the case in which the ball has nothing to
    // drive.
    GameObject* TrailSkin(const std::string& name, bool useAir, bool withEffect = true) {
        GameObject* go = ctx.Create(name, catalogue->transform());
        auto* c = go->AddComponent<CharacterTrail>();
        c->characterName = name;
        c->useAir = useAir;
        if (withEffect) go->AddComponent<engine::ParticleSystem>();
        return go;
    }
    GameObject* Worn(int holder) { return player->transform()->GetChild(holder)->GetChild(0)->gameObject(); }
};

// The second round replaces the copy made by the first, so a skin put on by SetBall can itself be
// replaced. The child count is read without stepping a frame: the old ball must leave the holder
// during the call, or Worn would still find it as child 0.
TEST_F(Wear, ABallSkinReplacesTheWornOneInPlaceAndSetsTheRoll) {
    for (bool freeRotation : {true, false}) {
        GameObject* before = Worn(1);
        // Taken as a value before the change, since the old ball is gone afterwards.
        const Vector3 position = before->transform()->position();
        GameObject* templ = BallSkin(freeRotation ? "BALL_FREE" : "BALL_ALIGNED", freeRotation);
        ball->SetBall(templ);
        GameObject* worn = Worn(1);
        ASSERT_NE(worn, before);
        EXPECT_EQ(player->transform()->GetChild(1)->childCount(), 1) << "the old skin is gone at once";
        EXPECT_EQ(ball->ball.get(), worn);
        EXPECT_EQ(worn->name(), "Ball");
        EXPECT_TRUE(worn->activeInHierarchy());
        EXPECT_EQ(worn->transform()->localScale(), (Vector3{0.7f, 0.7f, 0.7f}));
        EXPECT_EQ(worn->transform()->position(), position);
        EXPECT_EQ(ball->freeRotarion, freeRotation);
        ASSERT_NE(worn->GetComponent<Character>(), nullptr);
        EXPECT_EQ(worn->GetComponent<Character>()->characterName,
                  templ->GetComponent<Character>()->characterName);
    }
}

// The worn object is compared by address, so making a fresh copy of the same ball would fail even
// if it looked identical. A null template keeps the current ball on.
TEST_F(Wear, TheSameBallOrNoTemplateChangesNothing) {
    GameObject* templ = BallSkin("BALL_A", true);
    ball->SetBall(templ);
    GameObject* worn = Worn(1);
    ball->SetBall(templ);
    EXPECT_EQ(Worn(1), worn);
    ball->SetBall(nullptr);
    EXPECT_EQ(Worn(1), worn);
}

// A worn ball keeps its Character, but a worn trail loses it, and only the copy may lose it. The
// template is checked last, because removing the entry there would spoil the catalogue for later
// selections.
TEST_F(Wear, ATrailSkinIsACopyWithoutItsEntryThatTheBallDrives) {
    for (bool useAir : {false, true}) {
        GameObject* templ = TrailSkin(useAir ? "TRAIL_AIR" : "TRAIL_GROUND", useAir);
        ball->SetTrail(templ);
        GameObject* worn = Worn(0);
        EXPECT_EQ(player->transform()->GetChild(0)->childCount(), 1);
        EXPECT_EQ(worn->name(), "Trail");
        EXPECT_FLOAT_EQ(worn->transform()->localPosition().y, -0.3f);
        EXPECT_EQ(worn->GetComponent<Character>(), nullptr) << "a worn trail is not a catalogue entry";
        EXPECT_EQ(ball->trail.get(), worn);
        EXPECT_EQ(ball->useTrailAir, useAir);
        EXPECT_TRUE(worn->GetComponent<engine::ParticleSystem>()->isPlaying());
        EXPECT_NE(templ->GetComponent<Character>(), nullptr) << "the catalogue keeps its entry";
    }
    // A trail without an effect stays behind the ball, but the ball no longer drives it.
    ball->SetTrail(TrailSkin("TRAIL_NONE", true, false));
    EXPECT_EQ(Worn(0)->GetComponent<engine::ParticleSystem>(), nullptr);
    // The new trail hangs under the holder, yet the ball's own reference is empty because there is
    // no effect to control.
    EXPECT_FALSE(ball->trail);
}

TEST_F(Wear, MenuDisplaysFollowTheSelectionWhileEnabled) {
    auto* manager = ctx.Create("Characters")->AddComponent<CharacterManager>();
    GameObject* balls = ctx.Create("Balls");
    GameObject* trails = ctx.Create("Trails");
    for (int i = 0; i < 3; ++i) {
        // Moves the skins out of the inactive catalogue into the two lists that the manager
        // selects from, keeping their order so that index i matches the name.
        BallSkin("BALL_" + std::to_string(i), true)->transform()->SetParent(balls->transform());
        TrailSkin("TRAIL_" + std::to_string(i), true)->transform()->SetParent(trails->transform());
    }
    manager->charactersPrefab = balls;
    manager->trailsPrefab = trails;
    manager->currentCharacterIndex(0);
    manager->currentTrailIndex(0);

    GameObject* menuBall = ctx.Create("MenuBall");
    GameObject* shown = ctx.Create("Shown", menuBall->transform());
    // An unusual layer and an inactive state let the test see that a replacement takes both from
    // the object it replaces.
    shown->layer(5);
    shown->SetActive(false);
    menuBall->AddComponent<BallsUpdater>();
    GameObject* menuTrail = ctx.Create("MenuTrail");
    ctx.Create("Shown", menuTrail->transform());
    menuTrail->AddComponent<TrailsUpdater>();
    // Reads the name from the first child and gives a marker text when there is no Character, as
    // with the plain object that was there at first.
    auto nameOf = [](GameObject* display) {
        auto* c = display->transform()->GetChild(0)->gameObject()->GetComponent<Character>();
        return c ? c->characterName : std::string("<none>");
    };

    // Enabled: the current skins at once, each later selection as it happens.
    EXPECT_EQ(nameOf(menuBall), "BALL_0");
    manager->currentCharacterIndex(2);
    manager->currentTrailIndex(1);
    // Kept so that selecting ball 2 again can be checked to leave this very object in place.
    GameObject* display = menuBall->transform()->GetChild(0)->gameObject();
    EXPECT_EQ(nameOf(menuBall), "BALL_2");
    EXPECT_EQ(display->layer(), 5);
    EXPECT_FALSE(display->activeSelf()) << "keeps the shown ball's active state";
    EXPECT_EQ(menuBall->transform()->childCount(), 1);
    GameObject* trailShown = menuTrail->transform()->GetChild(0)->gameObject();
    EXPECT_EQ(trailShown->GetComponent<Character>(), nullptr);
    EXPECT_TRUE(trailShown->activeSelf());
    EXPECT_EQ(menuTrail->transform()->childCount(), 1);

    // The same ball again keeps the display; a hidden display stops following.
    manager->currentCharacterIndex(2);
    EXPECT_EQ(menuBall->transform()->GetChild(0)->gameObject(), display);
    // While the display is inactive the selection of ball 1 must not reach it, so it still shows
    // BALL_2. Activating it reads the current selection again, as the first activation did.
    menuBall->SetActive(false);
    manager->currentCharacterIndex(1);
    EXPECT_EQ(nameOf(menuBall), "BALL_2");
    menuBall->SetActive(true);
    EXPECT_EQ(nameOf(menuBall), "BALL_1") << "catches up when shown again";
}

}  // namespace
