// Every shipped material, sky and texture recipe loads through the asset database, and a
// broken one is a clear error naming its file and field.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <tuple>

#include "engine/assets/AssetDatabase.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "support/TestPaths.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Gives asset paths as the database takes them: relative to the asset root and without ".json".
// Subfolders are not searched. The result is sorted because a directory iterator has no set order.
std::vector<std::string> AssetsUnder(const std::string& folder) {
    std::vector<std::string> paths;
    for (const auto& entry : fs::directory_iterator(fs::path(CIRRUS_TEST_ASSETS) / folder))
        if (entry.path().extension() == ".json") paths.push_back(folder + "/" + entry.path().stem().string());
    std::sort(paths.begin(), paths.end());
    return paths;
}

}  // namespace

TEST(RenderAssets, EveryShippedMaterialSkyAndTextureLoads) {
    AssetDatabase db(CIRRUS_TEST_ASSETS);
    for (std::string folder : {"materials", "skies"}) {
        for (const std::string& path : AssetsUnder(folder)) {
            std::string error;
            auto material = db.Load<Material>(path, &error);
            ASSERT_TRUE(material) << path << ": " << error;
            if (folder == "skies") {
                EXPECT_EQ(material->shader(), "Sky") << path;
                // The sky colours are checked by name, so renaming one in the shader means
                // changing the sky files and this list together.
                for (const char* c : {"_SkyTop", "_SkyHorizon", "_SkyBottom", "_CloudColor", "_SunColor"})
                    EXPECT_TRUE(material->HasProperty(c)) << path << " lacks " << c;
            }
        }
    }
    // Sky ids 0..11 at least, each its own look.
    std::set<std::tuple<float, float, float>> tops;
    // The colours go in as tuples, which std::set can order. Two skies sharing a top colour would
    // leave fewer than 12 entries.
    for (int id = 0; id < 12; ++id) {
        auto sky = db.Load<Material>("skies/Sky_" + std::to_string(id));
        ASSERT_TRUE(sky) << id;
        Color top = sky->GetColor("_SkyTop");
        tops.insert({top.r, top.g, top.b});
    }
    EXPECT_EQ(tops.size(), 12u);

    auto platform = db.Load<Material>("materials/Platform1");
    ASSERT_TRUE(platform);
    // The cast gives null when the main texture is of another kind, so the next check also covers
    // the type.
    auto tiles = std::dynamic_pointer_cast<Texture2D>(platform->mainTexture());
    ASSERT_TRUE(tiles) << "the platform's tiles come from a texture recipe";
    EXPECT_EQ(tiles->width(), 128);
    EXPECT_NE(tiles->GetPixel(0, 0), tiles->GetPixel(40, 40)) << "tile lines differ from the tile";
}

TEST(RenderAssets, BrokenMaterialsAndRecipesNameTheFileAndField) {
    fs::path root = fs::temp_directory_path() / "cirrus_render_assets";
    // Clears what an interrupted earlier run may have left, so that only the files written below
    // are loaded.
    fs::remove_all(root);
    fs::create_directories(root / "materials");
    fs::create_directories(root / "textures");
    // The path is used both as the file to write and as text the error must contain; mentions is
    // the field the error must name besides it.
    struct Case {
        const char* path;
        const char* json;
        const char* mentions;
    } cases[] = {
        {"materials/BadColor", R"({"shader": "Lit", "colors": {"_Color": "#12"}})", "colors._Color"},
        {"materials/Unknown", R"({"shader": "Lit", "colour": {}})", "colour"},
        {"materials/NoTexture", R"({"textures": {"_MainTex": "textures/Missing"}})", "textures._MainTex"},
        {"textures/BadRecipe", R"({"recipe": "plasma"})", "recipe"},
    };
    // Each stream is a temporary that closes at the end of its statement, so the file is complete
    // on disk before the database reads it.
    for (const Case& c : cases) std::ofstream(root / (std::string(c.path) + ".json")) << c.json;
    AssetDatabase db(root.string());
    for (const Case& c : cases) {
        std::string error;
        // True when the path starts with "textures/". Load takes the asset type as a template
        // argument, so the type has to be picked here for each case.
        bool texture = std::string(c.path).rfind("textures/", 0) == 0;
        bool loaded = texture ? static_cast<bool>(db.Load<Texture2D>(c.path, &error))
                              : static_cast<bool>(db.Load<Material>(c.path, &error));
        EXPECT_FALSE(loaded) << c.path;
        EXPECT_NE(error.find(c.path), std::string::npos) << error;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
    fs::remove_all(root);
}

TEST(RenderAssets, PngTexturesDecodeWhenFirstAskedAndComeBackAfterRelease) {
    // A 3×2 picture, each pixel its own colour, as the asset database reads it.
    const fs::path dir = fs::temp_directory_path() / "cirrus_png_lazy";
    fs::create_directories(dir / "ui");
    std::vector<uint8_t> rgba;
    // Red climbs from 0 to 200 and green falls from 255 to 55, so all values fit a byte and no two
    // pixels are alike.
    for (int i = 0; i < 6; ++i) rgba.insert(rgba.end(), {uint8_t(40 * i), uint8_t(255 - 40 * i), 7, 255});
    ASSERT_TRUE(Texture2D(3, 2, rgba).EncodeToPNG((dir / "ui/Tiles.png").string()));

    AssetDatabase db(dir.string());  // no GPU in tests: nothing decodes at load
    auto texture = db.Load<Texture2D>("ui/Tiles");
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width(), 3);
    EXPECT_EQ(texture->height(), 2);
    EXPECT_FALSE(texture->pixelsInMemory()) << "loading reads the size only";
    // Asking for the pixels is what decodes them. PNG loses nothing, so the bytes match exactly.
    EXPECT_EQ(texture->pixels(), rgba);

    texture->ReleasePixels();  // as after an upload to the GPU
    EXPECT_FALSE(texture->pixelsInMemory());
    EXPECT_EQ(texture->GetPixel(2, 1), Texture2D(3, 2, rgba).GetPixel(2, 1)) << "decoded again from the file";

    // The pixels are in memory again after the GetPixel above. Once one differs from the file,
    // decoding could no longer restore it, so the release that follows must leave them in place.
    texture->SetPixel(0, 0, Color{0, 0, 0, 1});
    texture->ReleasePixels();  // changed pixels no longer match the file: they stay
    EXPECT_TRUE(texture->pixelsInMemory());
    EXPECT_EQ(texture->GetPixel(0, 0), (Color{0, 0, 0, 1}));
    fs::remove_all(dir);
}

TEST(RenderAssets, WithAGpuOnlyBackgroundLoadsDecodePicturesAhead) {
    // The boot loads synchronously: it decodes only what it draws, at the first draw. A
    // background load decodes on the loading thread, so its first draw does not wait.
    std::string error;
    // Opened before the database loads anything, because decoding ahead depends on a GPU being
    // there. It stays open until the test ends.
    auto context = GraphicsContext::Open({.width = 16, .height = 16, .offscreen = true}, &error);
    if (!context) GTEST_SKIP() << "no offscreen GL context on this machine: " << error;
    const fs::path dir = fs::temp_directory_path() / "cirrus_png_ahead";
    fs::create_directories(dir / "ui");
    std::vector<uint8_t> rgba;
    for (int i = 0; i < 4; ++i) rgba.insert(rgba.end(), {uint8_t(60 * i), 9, uint8_t(200 - 50 * i), 255});
    for (const char* name : {"ui/Now.png", "ui/Later.png"})
        ASSERT_TRUE(Texture2D(2, 2, rgba).EncodeToPNG((dir / name).string()));

    AssetDatabase db(dir.string());
    auto now = db.Load<Texture2D>("ui/Now");
    ASSERT_TRUE(now);
    EXPECT_FALSE(now->pixelsInMemory()) << "a synchronous load leaves the picture encoded";
    // Declared out here because the callback writes to it by reference, so it must outlive the
    // load.
    AssetHandle<Texture2D> later;
    db.LoadAsync<Texture2D>("ui/Later", [&](AssetHandle<Texture2D> t) { later = std::move(t); });
    // Blocks until the background load is done and its callback has run. Without it later could
    // still be empty at the next check.
    db.WaitForAll();
    ASSERT_TRUE(later);
    EXPECT_TRUE(later->pixelsInMemory()) << "a background load decodes on the loading thread";
    // This one is decoded only now, on request and without a draw. Both ways of loading must end
    // with the same pixels.
    EXPECT_EQ(now->pixels(), rgba);
    EXPECT_EQ(later->pixels(), rgba);
    fs::remove_all(dir);
}
