// The portal view on the offscreen GL path: a portal surface shows its world's sky while
// the rest of the screen shows the current sky, painted by the sky camera behind a main
// camera that clears only depth.
#include <gtest/gtest.h>

#include "engine/mesh/MeshFilter.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/camera/PortalLinks.h"
#include "game/camera/SmoothFollowCamera.h"
#include "game/presentation/LevelThemeManager.h"
#include "game/skins/CharacterSky.h"
#include "support/SceneTestContext.h"

using namespace engine;
using namespace com::quivo::game;

namespace {

constexpr int kSize = 128;
constexpr int kPortalLayer = 8;
// The two colours lie far apart in red (0.85 against 0.2) and green (0.25 against 0.75), so with a
// tolerance of 0.04 no pixel can pass for both.
const Color kCurrentSky{0.85f, 0.25f, 0.2f}, kOtherSky{0.2f, 0.75f, 0.35f};

// A flat sky of one colour: no clouds, sun, stars or fog band.
std::shared_ptr<Material> FlatSky(Color c) {
    auto sky = std::make_shared<Material>("Sky");
    // With top, horizon and bottom equal, the colour does not depend on the view direction, so a
    // pixel can be compared with c wherever it is sampled.
    for (const char* band : {"_SkyTop", "_SkyHorizon", "_SkyBottom"}) sky->SetColor(band, c);
    for (const char* off : {"_GlowColor", "_CloudColor", "_SunColor"}) sky->SetColor(off, Color(0, 0, 0, 0));
    for (const char* zero : {"_CloudCover", "_CloudSea", "_SunGlow", "_Stars", "_FogBlend", "_CloudSpeed"})
        sky->SetFloat(zero, 0.0f);
    sky->SetFloat("_Exponent", 1.0f);
    sky->renderQueue(1000);
    return sky;
}

// Registers itself with the camera in two steps, activation first and then the link to this
// object. Both get the same material that the mesh renderer draws with, so the view the rig puts
// into it appears on the portal's surface.
class Portal : public Behaviour, public PortalZone {
public:
    std::shared_ptr<Material> surface = std::make_shared<Material>("Unlit");
    bool RegisterPortal(SmoothFollowCamera& camera) override {
        camera.PortalCameraActive(surface, 20);
        camera.PortalGo(gameObject(), surface);
        return true;
    }
};

// Gives the rig the level object that holds the portal, and fixed answers about ball skins, with
// requests to show a skin ignored.
class Game : public Behaviour, public PortalGameLink {
public:
    Ref<GameObject> root;
    GameObject* level() override { return root.get(); }
    int ballSkinCount() override { return 3; }
    int currentBallSkin() override { return 0; }
    void ShowBallSkin(int) override {}
};

// A tolerance of 0.04 is about ten steps on a 0 to 255 scale, enough for rounding when the picture
// is read back. Alpha is not compared.
void ExpectColor(Color got, Color want, const char* what) {
    EXPECT_NEAR(got.r, want.r, 0.04f) << what << ": " << got;
    EXPECT_NEAR(got.g, want.g, 0.04f) << what << ": " << got;
    EXPECT_NEAR(got.b, want.b, 0.04f) << what << ": " << got;
}

}  // namespace

TEST(PortalViewRender, APortalShowsTheOtherWorldsSkyInItsSurface) {
    std::string error;
    auto context = GraphicsContext::Open({.width = kSize, .height = kSize, .offscreen = true}, &error);
    // A machine that can't open an offscreen context skips the test, since nothing could be drawn
    // there.
    if (!context) GTEST_SKIP() << "no offscreen GL context on this machine: " << error;
    // Fog is a global setting and would shift the colours being compared.
    RenderSettings::fog = false;
    {
        // The scene lives in this inner block, so it is torn down before the graphics context goes
        // out of scope.
        cirrus::test::SceneTestContext ctx;
        // Sky 3 is the player's; every sky a portal can draw is the other colour.
        auto* skies = ctx.Create("Skies");
        // The loop counter is both the child position and the sky's id, so id 3 is the child with
        // the current colour.
        for (int id = 0; id < 12; ++id)
            ctx.Create("Sky", skies->transform())->AddComponent<CharacterSky>()->material =
                FlatSky(id == 3 ? kCurrentSky : kOtherSky);
        auto* themes = ctx.Create("Themes")->AddComponent<LevelThemeManager>();
        themes->skiesPrefab = skies;

        auto* rigObject = ctx.Create("Main Camera");
        rigObject->tag("MainCamera");
        rigObject->transform()->position({0, 0, -5});
        auto* main = rigObject->AddComponent<Camera>();
        auto* portalCamera = ctx.Create("Portal Camera", rigObject->transform())->AddComponent<Camera>();
        portalCamera->enabled(false);
        portalCamera->cullingMask(~(1u << kPortalLayer));  // a portal never draws into itself
        auto* skyCamera = ctx.Create("Sky Camera", rigObject->transform())->AddComponent<Camera>();
        skyCamera->enabled(false);
        // A mask of 0 matches no layer, so this camera contributes its background and no objects.
        skyCamera->cullingMask(0);
        auto* rig = rigObject->AddComponent<SmoothFollowCamera>();
        rig->cameraTransform = rigObject->transform();
        rig->cameraComponent = main;
        rig->portalCamera = portalCamera;
        rig->skyCamera = skyCamera;

        auto* level = ctx.Create("Level");
        auto* portalObject = ctx.Create("Portal", level->transform());
        // Must be the layer that the portal camera's mask leaves out.
        portalObject->layer(kPortalLayer);
        portalObject->transform()->rotation(Quaternion::Euler(-90, 0, 0));  // faces the camera
        auto* portal = portalObject->AddComponent<Portal>();
        portalObject->AddComponent<MeshFilter>()->sharedMesh(Primitives::Plane(2.0f, 2.0f));
        portalObject->AddComponent<MeshRenderer>()->sharedMaterial(portal->surface);
        auto* game = ctx.Create("Game")->AddComponent<Game>();
        game->root = level;
        rig->portalGameLink = game;

        // The cameras, the game link and the level have to be in place by now, because the call
        // after this one builds the portal view from them.
        themes->smoothFollowCamera = rig;
        themes->levelThemeSkyHDRCurrrent(3);  // shows sky 3 and builds the portal view
        ASSERT_TRUE(rig->usePortal);
        // If the portal led to world 3 as well, both samples would have the same colour and prove
        // nothing.
        ASSERT_NE(rig->worldIds[0], 3);

        SceneRenderer renderer;
        renderer.Render(ctx.scene());
        auto image = context->ReadScreen();
        ASSERT_TRUE(image);
        // The portal sits at the origin, straight ahead of the camera at z = -5, so the projected
        // origin is a pixel on its surface.
        const Vector3 centre = main->WorldToScreenPoint({0, 0, 0});
        ExpectColor(image->GetPixel(static_cast<int>(centre.x), static_cast<int>(centre.y)), kOtherSky,
                    "portal surface");
        ExpectColor(image->GetPixel(3, 3), kCurrentSky, "around the portal");
        // The skybox setting is global. Drawing another world's sky for the portal must not leave
        // that sky behind in it.
        EXPECT_EQ(RenderSettings::skybox, themes->currentSky()->material);
    }
}
