/*
 * Checks how the theme manager picks a theme and a sky, stores both choices, and puts them on the
 * sun, fog, cameras and shared materials. The fixture builds a small manager by hand, with twelve
 * skies and five themes that can be told apart. Its tests set a value through the manager, then
 * read the result from PlayerPrefs, RenderSettings and the materials. The final tests load shipped
 * or broken asset files, to show that real data fits the same rules and that bad data is reported.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Prefab.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "game/presentation/LevelThemeManager.h"
#include "game/skins/CharacterSky.h"
#include "support/SceneTestContext.h"
#include "support/TempDir.h"

using namespace engine;
using namespace com::quivo::game;

namespace {

// Each call makes a new texture, so comparing pointers shows which theme a material took its
// texture from.
std::shared_ptr<Texture2D> Tex() { return std::make_shared<Texture2D>(2, 2); }

// Fills only the fields the fixture's tests look at; the others keep their defaults.
LevelTheme Theme(Color fog) {
    LevelTheme t;
    t.fogColor = fog;
    t.sunColor = fog;
    t.sunRotation = Vector3(40, 10, 0);
    t.platformTexture1 = Tex();
    t.fenceTexture2 = Tex();
    t.finishBannerTexture1 = Tex();
    t.arrow1Color = Color(1, 0, 0, 1);
    t.tabToPlayColor = Color(0, 1, 0, 1);
    return t;
}

// Owns a scene with one camera, one sun and one material for each kind of surface. The raw
// pointers refer to components in ctx and are good only while it lives.
class Themes : public ::testing::Test {
protected:
    void SetUp() override {
        auto* skies = ctx.Create("Skies");
        // The ids run from 0 to 11, which makes 12 the first one out of range in the sky tests.
        for (int id = 0; id < 12; ++id) {
            auto* sky =
                ctx.Create("Sky_" + std::to_string(id), skies->transform())->AddComponent<CharacterSky>();
            sky->material = std::make_shared<Material>("Sky");
        }
        manager = ctx.Create("LevelThemeManager")->AddComponent<LevelThemeManager>();
        manager->skiesPrefab = skies;
        manager->levelThemeContainer = std::make_shared<LevelThemeContainer>();
        // Only the red part of the fog differs, from 0.0 to 0.4 in steps of 0.1, and five themes
        // set where the index wraps.
        for (int i = 0; i < 5; ++i)
            manager->levelThemeContainer->levelThemes.push_back(
                Theme(Color(0.1f * static_cast<float>(i), 0.5f, 0.9f, 1.0f)));
        auto* camObject = ctx.Create("Main Camera");
        camObject->tag("MainCamera");
        camera = camObject->AddComponent<Camera>();
        manager->cameras.push_back(camera);
        sun = ctx.Create("Sun")->AddComponent<Light>();
        manager->sun = sun->gameObject();
        platform = std::make_shared<Material>("Lit");
        fence = std::make_shared<Material>("Lit");
        finish = std::make_shared<Material>("Lit");
        arrow = std::make_shared<Material>("Lit");
        // The numbered lists match the numbered theme fields: platformMaterials1 takes
        // platformTexture1, and fenceMaterials2 takes fenceTexture2.
        manager->platformMaterials1 = {platform};
        manager->fenceMaterials2 = {fence};
        manager->finishBannerMaterials1 = {finish};
        manager->arrowMaterials1 = {arrow};
    }
    // The id is used directly as an index with no range check, so callers pass the normalised id,
    // not the one they set.
    std::shared_ptr<Material> Sky(int id) {
        return manager->characterSkies()[static_cast<std::size_t>(id)]->material;
    }

    cirrus::test::SceneTestContext ctx;
    LevelThemeManager* manager = nullptr;
    Camera* camera = nullptr;
    Light* sun = nullptr;
    std::shared_ptr<Material> platform, fence, finish, arrow;
};

}  // namespace

TEST_F(Themes, ProgressPicksAThemeEveryFourLevelsAndWrapsAroundTheList) {
    // Progress 19 gives 4.75, so the last theme, 4. Progress 23 gives 5.75, so 5, which wraps to
    // 0. Progress 47 gives 11.75, so 11, and 11 mod 5 is 1.
    struct Case {
        int progress, theme;
    } cases[] = {{0, 0}, {3, 0}, {4, 1}, {9, 2}, {19, 4}, {23, 0}, {47, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progress);
        // No theme has the index -1, so a setter that raises nothing is caught.
        int raised = -1;
        // The event is static and outlives this loop turn, while the listener holds a reference to
        // raised, so it has to be removed before raised goes out of scope.
        auto id = LevelThemeManager::LevelThemeUpdated.Add([&](int v) { raised = v; });
        manager->levelTheme(static_cast<int>(std::floor(static_cast<float>(c.progress) * 0.25f)));
        LevelThemeManager::LevelThemeUpdated.Remove(id);
        EXPECT_EQ(manager->levelTheme(), c.theme);
        EXPECT_EQ(PlayerPrefs::GetInt("LEVELTHEME", -1), c.theme);
        EXPECT_EQ(raised, c.theme);
    }
    // A negative index becomes 0 instead of wrapping from the end, which would give 2.
    manager->levelTheme(-3);
    EXPECT_EQ(manager->levelTheme(), 0);
}

TEST_F(Themes, SkyIdsNormaliseToTheFallbackOne) {
    // Ids 1 to 11 are kept as they are. Zero, negative ids and ids from 12 up become 1, so sky 0
    // exists but cannot be chosen through this setter.
    struct Case {
        int set, stored;
    } cases[] = {{0, 1}, {1, 1}, {-4, 1}, {2, 2}, {11, 11}, {12, 1}, {40, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        manager->levelThemeSkyHDRCurrrent(c.set);
        EXPECT_EQ(manager->levelThemeSkyHDRCurrrent(), c.stored);
        EXPECT_EQ(PlayerPrefs::GetInt("LEVELTHEME_SKY_HDR", -1), c.stored);
        EXPECT_EQ(manager->levelThemeSkyHDRSelect(), c.stored);
        // The setter shows the sky at once; no frame has to pass.
        EXPECT_EQ(RenderSettings::skybox, Sky(c.stored));
    }
    // The far plane lies 10 beyond the end of the fog, so things have faded out before the camera
    // cuts them off.
    EXPECT_FLOAT_EQ(camera->farClipPlane(), 410.0f);
    EXPECT_FLOAT_EQ(RenderSettings::fogStartDistance, -25.0f);
    EXPECT_FLOAT_EQ(RenderSettings::fogEndDistance, 400.0f);
}

TEST_F(Themes, StoredValuesReadBackWithTheirRules) {
    // An old save holding sky 0 reads as 2 and is rewritten.
    PlayerPrefs::SetInt("LEVELTHEME_SKY_HDR", 0);
    // Reading has a different rule from setting: the setter turns 0 into 1, the getter turns a
    // stored 0 into 2. That is why the 0 is put straight into PlayerPrefs.
    EXPECT_EQ(manager->levelThemeSkyHDRCurrrent(), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("LEVELTHEME_SKY_HDR", -1), 2);

    EXPECT_EQ(manager->cameraAngle(), 1);  // nothing stored: the initial angle
    // Negative angles are raised to 0 before they are stored.
    manager->cameraAngle(-3);
    EXPECT_EQ(manager->cameraAngle(), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("CAMERA_ANGLE_1", -1), 0);
}

TEST_F(Themes, ApplyingAThemeSetsSunFogCamerasAndSharedMaterials) {
    auto* button = ctx.Create("TapToPlay")->AddComponent<Image>();
    // The button has to be listed before the theme is set, because the setter applies the theme
    // right away.
    manager->tabToPlayButtons.push_back(button);
    manager->levelTheme(2);
    const LevelTheme& t = manager->levelThemes()[2];
    EXPECT_EQ(sun->color, t.sunColor);
    EXPECT_FLOAT_EQ(sun->shadowStrength, 0.75f);
    EXPECT_EQ(RenderSettings::fogColor, t.fogColor);
    EXPECT_EQ(camera->backgroundColor(), t.fogColor);
    EXPECT_EQ(platform->mainTexture(), t.platformTexture1);
    EXPECT_EQ(fence->mainTexture(), t.fenceTexture2);
    EXPECT_EQ(finish->mainTexture(), t.finishBannerTexture1);
    EXPECT_EQ(arrow->color(), t.arrow1Color);
    EXPECT_EQ(button->color, t.tabToPlayColor);
    // Applying a theme shows the saved sky.
    EXPECT_EQ(RenderSettings::skybox, Sky(manager->levelThemeSkyHDRCurrrent()));
}

TEST_F(Themes, ExtraLevelEntryOverridesSkyAndThemeUntilCleared) {
    auto* entry = ctx.Create("PortalLook")->AddComponent<CharacterSky>();
    entry->material = std::make_shared<Material>("Sky");
    // This fog colour is in none of the five normal themes, so the checks below cannot pass on a
    // leftover.
    entry->levelThemes.push_back(Theme(Color(0.9f, 0.2f, 0.3f, 1.0f)));
    manager->levelThemeExtraLevels.push_back(entry);
    // Sky 7 and theme 1 are not the defaults, so going back to them later proves that the saved
    // choice was used.
    manager->levelThemeSkyHDRCurrrent(7);
    manager->levelTheme(1);

    manager->SetLevelThemeExtraLevel(0);
    EXPECT_EQ(RenderSettings::skybox, entry->material);
    // Compares addresses: the manager points into the entry's own list, so that list must not grow
    // while the entry is in use.
    EXPECT_EQ(manager->currentLevelTheme(), &entry->levelThemes.front());
    EXPECT_EQ(RenderSettings::fogColor, entry->levelThemes.front().fogColor);
    EXPECT_EQ(platform->mainTexture(), entry->levelThemes.front().platformTexture1);
    EXPECT_EQ(manager->levelThemeSkyHDRCurrrent(), 7);  // the saved sky is untouched

    // The value -1 means no entry; the saved sky and theme are applied again without being set
    // anew.
    manager->SetLevelThemeExtraLevel(-1);
    EXPECT_EQ(RenderSettings::skybox, Sky(7));
    EXPECT_EQ(platform->mainTexture(), manager->levelThemes()[1].platformTexture1);
}

TEST_F(Themes, ShippedThemeListLoadsWithItsTextures) {
    auto container = AssetDatabase::Main().Load<LevelThemeContainer>("themes/LevelThemes");
    ASSERT_TRUE(container);
    ASSERT_GE(container->levelThemes.size(), 4u);
    for (const LevelTheme& t : container->levelThemes) {
        EXPECT_NE(t.platformTexture1, nullptr);
        EXPECT_NE(t.fenceTexture1, nullptr);
        EXPECT_NE(t.finishBannerTexture1, nullptr);
    }
    // Two different colours show that the values came from the file and are not both the default.
    EXPECT_NE(container->levelThemes[0].fogColor, container->levelThemes[1].fogColor);
}

TEST_F(Themes, BadThemeFilesFailWithTheField) {
    cirrus::test::TempDir dir;
    // One file has a word where a colour belongs, the other names a texture that does not exist.
    // Both must fail the whole load and name the list entry, so that the faulty theme can be
    // found.
    dir.Write("themes/Bad.json", R"({"levelThemes": [ {"fogColor": "blue"} ]})");
    dir.Write("themes/Missing.json", R"({"levelThemes": [ {"platformTexture1": "asset:textures/Nope"} ]})");
    AssetDatabase db(dir.path());
    for (const char* path : {"themes/Bad", "themes/Missing"}) {
        SCOPED_TRACE(path);
        std::string error;
        auto container = db.Load<LevelThemeContainer>(path, &error);
        EXPECT_FALSE(container);
        EXPECT_NE(error.find("levelThemes[0]"), std::string::npos) << error;
    }
}

TEST(ThemePrefab, ShippedManagerHoldsTwelveSkiesAndThemesTheSharedTrackMaterials) {
    cirrus::test::SceneTestContext ctx;
    auto prefab = AssetDatabase::Main().Load<Prefab>("themes/LevelThemeManager");
    ASSERT_TRUE(prefab);
    // The prefab is instantiated into this test's own scene, so the lists checked below are those
    // wired in the asset, not the fixture's.
    auto* manager = prefab->Instantiate(ctx.scene())->GetComponent<LevelThemeManager>();
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->skyCount(), 12);
    ASSERT_GE(manager->levelThemeCount(), 4);
    for (CharacterSky* sky : manager->characterSkies()) {
        ASSERT_NE(sky->material, nullptr) << sky->characterName;
        EXPECT_EQ(sky->material->shader(), "Sky");
    }
    // With nothing stored, the getter gives the same 2 as for an old save holding 0.
    EXPECT_EQ(manager->levelThemeSkyHDRCurrrent(), 2);  // a fresh install
    // The same shared material object that the prefab refers to, so a texture set by the manager
    // can be seen through this handle.
    auto deck = AssetDatabase::Main().Load<Material>("materials/Platform1");
    manager->levelThemeSkyHDRCurrrent(11);
    manager->levelTheme(1);
    EXPECT_EQ(deck->mainTexture(), manager->levelThemes()[1].platformTexture1);
    EXPECT_EQ(RenderSettings::skybox, AssetDatabase::Main().Load<Material>("skies/Sky_11").shared());

    // Challenge and extra levels use entry 0, races entry 1: each its own sky and theme.
    ASSERT_EQ(manager->levelThemeExtraLevels.size(), 2u);
    // Entry 1 is set straight over entry 0 without clearing in between, so one override must fully
    // replace another.
    for (int entry : {0, 1}) {
        SCOPED_TRACE(entry);
        CharacterSky* look = manager->levelThemeExtraLevels[static_cast<std::size_t>(entry)].get();
        ASSERT_NE(look, nullptr);
        ASSERT_EQ(look->levelThemes.size(), 1u);
        manager->SetLevelThemeExtraLevel(entry);
        EXPECT_EQ(RenderSettings::skybox, look->material);
        EXPECT_EQ(deck->mainTexture(), look->levelThemes[0].platformTexture1);
    }
    EXPECT_NE(manager->levelThemeExtraLevels[0]->material, manager->levelThemeExtraLevels[1]->material);
    // The overrides did not touch the saved id, so clearing them brings back sky 11.
    manager->SetLevelThemeExtraLevel(-1);
    EXPECT_EQ(RenderSettings::skybox, AssetDatabase::Main().Load<Material>("skies/Sky_11").shared());
}
