// Sprite and font names come from content (Image.sprite, Text.font) and are checked like
// every other asset path: nothing outside the asset root is opened through them.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/platform/Application.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiSprites.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

using namespace engine;
using cirrus::test::LogCapture;
using cirrus::test::TempDir;
namespace fs = std::filesystem;

namespace {

// An asset root with a picture and a font inside it, and the same files just outside.
struct Root {
    TempDir dir;
    std::string root = dir.File("assets");
    Root() {
        const fs::path shipped(CIRRUS_TEST_ASSETS);
        fs::create_directories(root + "/pics");
        fs::copy_file(shipped / "ui/hud/key_slot.png", root + "/pics/inside.png");
        fs::copy_file(shipped / "ui/hud/key_slot.png", dir.File("outside.png"));
        fs::copy_file(shipped / "fonts/DejaVuSans.ttf", dir.File("Outside.ttf"));
        Application::SetAssetRootOverride(root);
    }
    ~Root() { Application::SetAssetRootOverride(""); }
};

TEST(ContentPaths, SpriteNamesThatLeaveTheAssetRootAreRefused) {
    Root r;
    struct Case {
        std::string name;
        bool loads;
    };
    const Case cases[] = {
        {"pics/inside", true},         {"./pics//inside", true},       {"../outside", false},
        {"pics/../../outside", false}, {r.dir.File("outside"), false},  // absolute
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        EXPECT_EQ(UiSprites::Make(c.name) != nullptr, c.loads);
        if (!c.loads) {
            EXPECT_TRUE(log.Has(LogLevel::Error, {c.name, "refused"}));
        }
    }
}

TEST(ContentPaths, FontNamesThatLeaveTheAssetRootFallBackToTheDefaultFont) {
    Root r;
    std::shared_ptr<Font> fallback = Font::Get(Font::DefaultName());
    ASSERT_TRUE(fallback);
    for (const std::string& name : {std::string("../Outside"), r.dir.File("Outside.ttf")}) {
        SCOPED_TRACE(name);
        LogCapture log;
        EXPECT_EQ(Font::Get(name), fallback);
        EXPECT_TRUE(log.Has(LogLevel::Error, {name, "refused"}));
    }
}

}  // namespace
