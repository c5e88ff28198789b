// The skin shop on the shipped game scene, through its real buttons on a 540x960 screen.
#include <gtest/gtest.h>

#include "../../../e2e/InterfaceFixture.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Transform.h"
#include "game/ball/MovingBall.h"
#include "game/camera/SmoothFollowCamera.h"
#include "game/economy/CoinManager.h"
#include "game/skins/Character.h"
#include "game/skins/CharacterManager.h"
#include "game/skins/CharacterScrollerSky.h"
#include "game/skins/CharacterScrollerTrail.h"

using namespace com::quivo::game;
using engine::GameObject;

namespace {

// Adds to the interface fixture one reading of the scene: which ball the player's moving ball
// wears at this moment.
struct Shop : cirrus::test::InterfaceFixture {
    std::string WornBall() {
        GameObject* skin = game->movingBall->ball.get();
        auto* c = skin ? skin->GetComponent<Character>() : nullptr;
        return c ? c->characterName : "<none>";
    }
};

TEST_F(Shop, TheTrailTabRollsADummyWearingTheWornBallAndTrail) {
    BootAt(3);
    Tap("MainUI/SkinsButton", 1.0);
    Tap("SkinsPanel/Window/TabTrails", 1.0);
    auto* preview = ctx.scene().FindObjectOfType<CharacterScrollerTrail>(true);
    ASSERT_NE(preview, nullptr);
    GameObject* dummy = preview->movingBallDummy.get();
    ASSERT_TRUE(dummy && dummy->activeInHierarchy());
    // The dummy's child order matters here: the ball model hangs under child 1 and the trail under
    // child 0. Reordering those children breaks this test before any expectation is reached.
    GameObject* model = dummy->transform()->GetChild(1)->GetChild(0)->gameObject();
    ASSERT_NE(model->GetComponent<Character>(), nullptr);
    EXPECT_EQ(model->GetComponent<Character>()->characterName, WornBall());
    EXPECT_NE(model->GetComponent<engine::MeshRenderer>(), nullptr);
    auto cam = game->movingBall->smoothFollowCamera->transform();
    const engine::Vector3 toDummy = dummy->transform()->position() - cam->position();
    // Both vectors have unit length, so the dot product is the cosine of the angle between them.
    // Above 0.5 means that the dummy lies less than 60 degrees off the camera's forward axis.
    EXPECT_GT(engine::Vector3::Dot(toDummy.normalized(), cam->forward()), 0.5f)
        << "the camera looks at the dummy";
    GameObject* trailShown = dummy->transform()->GetChild(0)->GetChild(0)->gameObject();
    ASSERT_NE(trailShown->GetComponent<engine::ParticleSystem>(), nullptr);
    EXPECT_TRUE(trailShown->GetComponent<engine::ParticleSystem>()->isPlaying());
    EXPECT_FALSE(game->movingBall->transform()->GetChild(1)->gameObject()->activeSelf())
        << "the player's ball hides while the dummy shows the trail";
}

// The video buttons pay through their advert placements (the test advert service shows and
// rewards every video).
TEST_F(Shop, VideoButtonsUnlockARandomBallAndTryASky) {
    BootAt(3);
    ctx.Simulate(12.0);  // the first adverts load 10 s after the service starts
    Tap("MainUI/SkinsButton", 1.0);
    // Counts afresh at each call by adding the IsUnlocked results as 0 or 1, so calls before and
    // after the video can be compared. Each child of the balls prefab must carry a Character,
    // because the component is used without a null check.
    auto owned = [] {
        GameObject* balls = CharacterManager::Instance()->charactersPrefab.get();
        int n = 0;
        for (int i = 0; i < balls->transform()->childCount(); ++i)
            n += balls->transform()->GetChild(i)->gameObject()->GetComponent<Character>()->IsUnlocked();
        return n;
    };
    const int coins = CoinManager::Instance()->coins();
    const int before = owned();
    Tap("SkinsPanel/Window/BallsTab/Video", 3.0);
    EXPECT_EQ(owned(), before + 1);
    EXPECT_EQ(CoinManager::Instance()->coins(), coins) << "a video pays, not coins";

    Tap("SkinsPanel/Window/TabSkies", 1.0);
    Tap("SkinsPanel/Window/SkiesTab/Next", 0.5);
    ASSERT_TRUE(Shown("SkinsPanel/Window/SkiesTab/TryAds"));
    auto* sky = ctx.scene().FindObjectOfType<CharacterScrollerSky>();
    Tap("SkinsPanel/Window/SkiesTab/TryAds", 1.0);
    // The id under trial must be the index the scroller stands on after one step of Next, which
    // ties the reward to the sky in view.
    EXPECT_EQ(sky->tryCharacterId, sky->currentCharacterIndex);
    EXPECT_FALSE(Shown("SkinsPanel/Window/SkiesTab/TryAds")) << "the sky is being tried";
}

}  // namespace
