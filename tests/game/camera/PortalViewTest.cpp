/*
 * Checks how the follow camera prepares, draws and passes through portals to other worlds.
 * PortalRig extends the camera fixture with a level, a game link and two extra cameras; AddPortal
 * fills the level with zones. PortalSetup then has the zones register their surfaces and chooses a
 * sky and a ball skin per world, which the tests read from the rig's lists, from the global skybox
 * or from what the cameras draw.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "CameraRigFixture.h"
#include "engine/core/Random.h"
#include "engine/platform/Input.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/RenderTexture.h"
#include "game/camera/PortalLinks.h"
#include "support/LogCapture.h"

using namespace engine;
using namespace com::quivo::game;
using cirrus::test::CameraRig;

namespace {

// A level zone with a portal to `worldId` (−1: the current world).
class TestPortalZone : public Behaviour, public PortalZone {
public:
    int worldId = -1;
    std::shared_ptr<Material> surface = std::make_shared<Material>("Unlit");
    // Asks the camera to put a world's view on this zone's surface, then hands over the object
    // together with that surface, which is what lets the rig count portals and order them by
    // distance.
    bool RegisterPortal(SmoothFollowCamera& camera) override {
        if (worldId < 0)
            camera.PortalCameraActiveCurrent(surface);
        else
            camera.PortalCameraActive(surface, worldId);
        camera.PortalGo(gameObject(), surface);
        return true;
    }
};

// Plays the game's part for the camera: it supplies the level and the skin numbers, and records
// the last skin asked for in shown, where -1 means none yet. Clearing levelRoot makes level()
// return null.
class TestGame : public Behaviour, public PortalGameLink {
public:
    Ref<GameObject> levelRoot;
    int skins = 6, current = 0, shown = -1;
    GameObject* level() override { return levelRoot.get(); }
    int ballSkinCount() override { return skins; }
    int currentBallSkin() override { return current; }
    void ShowBallSkin(int index) override { shown = index; }
};

class PortalRig : public CameraRig {
protected:
    void SetUp() override {
        CameraRig::SetUp();
        // Portal textures take their size from the screen, so this fixes the 540 by 960 that the
        // texture test expects.
        Input::SetScreenSize(540, 960);
        level = ctx.Create("Level");
        game = ctx.Create("Game")->AddComponent<TestGame>();
        game->levelRoot = level;
        rig->portalGameLink = game;
        portalCamera = ctx.Create("Portal Camera")->AddComponent<Camera>();
        // Both extra cameras stay disabled, yet they still draw when the main camera renders, as
        // the pre-render hook test shows.
        portalCamera->enabled(false);
        skyCamera = ctx.Create("Sky Camera")->AddComponent<Camera>();
        skyCamera->enabled(false);
        rig->portalCamera = portalCamera;
        rig->skyCamera = skyCamera;
    }
    // Portals hang under the level in the order of the calls, and that order decides their index
    // in the rig's world lists.
    TestPortalZone* AddPortal(int worldId, Vector3 at) {
        auto* go = ctx.Create("Portal", level->transform());
        go->transform()->position(at);
        auto* zone = go->AddComponent<TestPortalZone>();
        zone->worldId = worldId;
        return zone;
    }
    GameObject* level = nullptr;
    TestGame* game = nullptr;
    Camera* portalCamera = nullptr;
    Camera* skyCamera = nullptr;
};

}  // namespace

TEST_F(PortalRig, PortalsOfOneWorldShareOneTexture) {
    themes->levelThemeSkyHDRCurrrent(4);  // rebuilds the portal view
    auto* a = AddPortal(7, {0, 0, 10});
    auto* b = AddPortal(7, {0, 0, 20});
    auto* c = AddPortal(9, {0, 0, 30});
    rig->PortalSetup();

    ASSERT_TRUE(rig->usePortal);
    // Ids are kept once each, in order of first appearance: portals to 7, 7 and 9 give {7, 9} and
    // two materials, while gos still holds all three portal objects.
    EXPECT_EQ(rig->worldIdsOrj, (std::vector<int>{7, 9}));
    ASSERT_EQ(rig->portalMaterials.size(), 2u);
    ASSERT_NE(a->surface->mainTexture(), nullptr);
    EXPECT_EQ(a->surface->mainTexture(), b->surface->mainTexture());
    EXPECT_NE(a->surface->mainTexture(), c->surface->mainTexture());
    auto texture = std::dynamic_pointer_cast<RenderTexture>(a->surface->mainTexture());
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), 540);
    EXPECT_EQ(texture->height(), 960);
    EXPECT_EQ(texture->depth(), 0);
    EXPECT_EQ(rig->gos.size(), 3u);
    // Every sky skin indexes the world materials, and the sky camera paints the background.
    EXPECT_EQ(rig->worldMaterials.size(), 12u);
    EXPECT_EQ(camera->clearFlags(), CameraClearFlags::Depth);
}

TEST_F(PortalRig, OtherWorldsNeverShowTheCurrentSky) {
    // The current skies fall inside the ranges that other worlds draw from, 11 in 7 to 11, and 3
    // and 2 in 2 to 5, so each pass would expose a draw that forgets to leave the current one out.
    for (int current : {11, 3, 2}) {
        themes->levelThemeSkyHDRCurrrent(current);
        const auto children = level->transform()->children();
        // The portals of the previous pass must be gone at once, or PortalSetup would find more
        // than five worlds. The loop walks a copy of the child list, which destroying the children
        // cannot disturb.
        for (auto* child : children) DestroyImmediate(child->gameObject());
        AddPortal(20, {0, 0, 5});
        AddPortal(21, {0, 0, 6});
        AddPortal(-1, {0, 0, 7});  // the current world keeps its sky
        AddPortal(22, {0, 0, 8});
        AddPortal(23, {0, 0, 9});
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            SCOPED_TRACE(testing::Message() << "current " << current << " seed " << seed);
            // Seeding before each setup makes a failing draw repeatable from the seed in the
            // trace.
            Random::InitState(seed);
            rig->PortalSetup();
            ASSERT_EQ(rig->worldIds.size(), 5u);
            EXPECT_EQ(rig->worldIds[2], current);
            std::set<int> drawn;
            for (std::size_t i = 0; i < rig->worldIds.size(); ++i) {
                if (i == 2) continue;
                const int sky = rig->worldIds[i];
                EXPECT_NE(sky, current);
                // The range depends on the portal's position: slots 0 and 4 draw from skies 2 to
                // 5, slots 1 and 3 from 7 to 11. Slot 2 is the current world and was checked
                // above.
                if (i % 2 == 0)
                    EXPECT_TRUE(sky >= 2 && sky <= 5) << sky;
                else
                    EXPECT_TRUE(sky >= 7 && sky <= 11) << sky;
                EXPECT_TRUE(drawn.insert(sky).second) << "sky " << sky << " drawn twice";
            }
            // Ball skins: distinct, never the player's own.
            std::set<int> balls(rig->ballIds.begin(), rig->ballIds.end());
            // Six skins less the player's own skin 0 leave exactly 1 to 5, so five portals must
            // use up every one of them.
            EXPECT_EQ(balls.size(), 5u);
            EXPECT_EQ(balls.count(game->current), 0u);
        }
    }
}

TEST_F(PortalRig, NoPortalsOrNoLevelLeaveTheSkyToTheMainCamera) {
    rig->PortalSetup();
    EXPECT_FALSE(rig->usePortal);
    EXPECT_EQ(camera->clearFlags(), CameraClearFlags::Skybox);
    AddPortal(7, {0, 0, 5});
    // The portal object still exists, but without a level from the game link the rig has nowhere
    // to look for zones and ends with no worlds.
    game->levelRoot = nullptr;
    rig->PortalSetup();
    EXPECT_TRUE(rig->worldIds.empty());
}

TEST_F(PortalRig, PassingAPortalSwitchesSkyAndBallAndBack) {
    themes->levelThemeSkyHDRCurrrent(4);
    game->current = 2;
    AddPortal(30, {0, 0, 5});
    rig->PortalSetup();
    const int sky = rig->worldIds[0];
    // The argument is the world id given to the portal, not a sky id; the rig looks up the sky and
    // the ball skin it chose for that world.
    rig->PortalChangeSkybox(30);
    EXPECT_EQ(RenderSettings::skybox, SkyMaterial(sky));
    EXPECT_EQ(game->shown, rig->ballIds[0]);

    rig->PortalChangeSkyboxCurrent();
    EXPECT_EQ(RenderSettings::skybox, SkyMaterial(4));
    EXPECT_EQ(game->shown, 2);

    cirrus::test::LogCapture log;
    // An unknown world is reported as an error and changes nothing, so the sky stays at 4.
    rig->PortalChangeSkybox(99);
    EXPECT_TRUE(log.Contains("no portal leads to world 99", LogLevel::Error));
    EXPECT_EQ(RenderSettings::skybox, SkyMaterial(4));
}

TEST_F(PortalRig, BeforeTheMainCameraDrawsEachWorldIsRenderedAndSurfacesSortByDistance) {
    themes->levelThemeSkyHDRCurrrent(4);
    auto* far = AddPortal(7, {0, 0, 40});
    auto* nearer = AddPortal(8, {0, 0, 10});
    auto* middle = AddPortal(7, {0, 0, 20});
    rig->PortalSetup();
    rig->cameraTransform->position(Vector3::zero());
    camera->fieldOfView(47.0f);

    std::vector<std::string> drawn;
    // The hook notes the skybox in force as each camera starts to draw. It captures locals by
    // reference, so it has to be removed before the test ends.
    int hook = Camera::AddGlobalPreRenderHook([&](Camera& cam) {
        if (&cam == portalCamera)
            drawn.push_back("portal " + RenderSettings::skybox->name +
                            (cam.targetTexture() ? " into texture" : ""));
        if (&cam == skyCamera) drawn.push_back("sky " + RenderSettings::skybox->name);
    });
    camera->Render();
    Camera::RemoveGlobalPreRenderHook(hook);

    const std::string first = "Sky_" + std::to_string(rig->worldIds[0]);
    const std::string second = "Sky_" + std::to_string(rig->worldIds[1]);
    // Three portals lead to only two worlds, so there are two texture passes, in the order of
    // worldIds, and the current sky is drawn last.
    EXPECT_EQ(drawn, (std::vector<std::string>{"portal " + first + " into texture",
                                               "portal " + second + " into texture", "sky Sky_4"}));
    // The passes swap the global skybox and the portal camera's target, and both must be back in
    // place once the main camera has rendered.
    EXPECT_EQ(RenderSettings::skybox, SkyMaterial(4));
    EXPECT_EQ(portalCamera->targetTexture(), nullptr);
    EXPECT_FLOAT_EQ(portalCamera->fieldOfView(), 47.0f);
    EXPECT_FLOAT_EQ(skyCamera->farClipPlane(), camera->farClipPlane());
    // With the camera at the origin the distances are 10, 20 and 40, and the queue counts up from
    // 1000, nearest first, whichever world a portal leads to.
    EXPECT_EQ(nearer->surface->renderQueue(), 1000);
    EXPECT_EQ(middle->surface->renderQueue(), 1001);
    EXPECT_EQ(far->surface->renderQueue(), 1002);
}
