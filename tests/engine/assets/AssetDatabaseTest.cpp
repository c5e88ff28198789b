/*
 * Loads small files from a temporary folder and checks how the database finds, shares, refuses and
 * releases them. A typed load goes from a path to a registered kind, whose create function builds
 * the asset and may pull in others by reference; the result is cached per path and type.
 * Background loads read and prepare on another thread, then finish on the thread that calls Poll
 * or WaitForAll, which is where callbacks run. Two asset kinds defined here make dependencies,
 * cycles and threads visible to the tests.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/assets/DataAsset.h"
#include "engine/platform/Application.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using namespace engine;
using cirrus::test::LogCapture;
using cirrus::test::TempDir;

namespace {

// A cross-section-like record with a dependency, read through JsonReader.
struct TestShape : Asset {
    std::vector<Vector2> points;
    bool isFence = false;
    AssetHandle<DataAsset> material;
    AssetHandle<TestShape> base;  // another shape this one extends
};

// A byte-file kind whose prepare step records the thread it ran on.
struct TestBlob : Asset {
    std::string bytes;
    std::thread::id preparedOn, createdOn;
};

// Registered once for the whole process and not per test, so every database opened here knows both
// kinds.
const AssetKindRegistrar kTestKinds{[] {
    AssetRegistry::RegisterJson<TestShape>("TestShape", [](const JsonReader& json, AssetLoadContext& ctx) {
        auto shape = std::make_shared<TestShape>();
        // The points are required: a file without them fails the load with an error naming the
        // field. The other fields are optional and are looked for first or given a default.
        for (auto& p : json["points"].Elements()) shape->points.push_back(p.As<Vector2>());
        shape->isFence = json.Get<bool>("isFence", false);
        if (json.Has("material"))
            shape->material = ctx.Dependency<DataAsset>(json.Require<std::string>("material"));
        // A shape may load another shape from inside its own creation, which is how a chain of
        // bases can come back to where it began.
        if (json.Has("base")) shape->base = ctx.Dependency<TestShape>(json.Require<std::string>("base"));
        return shape;
    });
    AssetKind blob;
    blob.name = "TestBlob";
    blob.type = typeid(TestBlob);
    blob.extensions = {".blob", ".bin"};
    // The thread id travels to the create step inside a std::any. The cast there must name exactly
    // the type stored here, or it throws.
    blob.prepare = [](AssetSource& source) { source.prepared = std::this_thread::get_id(); };
    blob.create = [](AssetLoadContext& ctx) -> std::shared_ptr<Asset> {
        auto b = std::make_shared<TestBlob>();
        b->bytes = ctx.source().bytes;
        b->preparedOn = std::any_cast<std::thread::id>(ctx.source().prepared);
        b->createdOn = std::this_thread::get_id();
        return b;
    };
    AssetRegistry::Register(blob);
}};

class AssetDatabaseTest : public ::testing::Test {
protected:
    // The members are initialised in the order tmp, root, db, since each needs the one before. The
    // database opens before the files exist, so it has to look at the disk when a load asks.
    AssetDatabaseTest() : root(tmp.File("assets")), db(root) {
        tmp.Write("assets/Levels/Normal/Level_3.json", R"({"levelId": 3})");
        tmp.Write("assets/materials/Platform1.json", R"({"color": [1, 0.5, 0]})");
        tmp.Write("assets/shapes/Top.json",
                  R"({"points": [[0, 0], [1, 0]], "material": "asset:materials/Platform1"})");
        tmp.Write("assets/shapes/Fence.json", R"({"points": [[0, 1]], "isFence": true})");
        tmp.Write("assets/sounds/Coin.bin", "RIFF....WAVE");
        // Lies beside the asset root and really exists, so a path that climbs out is stopped by
        // the path rules and not by a missing file.
        tmp.Write("secret.json", R"({"outside": true})");
    }
    TempDir tmp;
    std::string root;
    AssetDatabase db;
};

}  // namespace

TEST_F(AssetDatabaseTest, LoadsByPathWithoutExtensionAndSharesOneCopy) {
    auto level = db.Load<DataAsset>("Levels/Normal/Level_3");
    ASSERT_TRUE(level);
    EXPECT_EQ(level->reader().Require<int>("levelId"), 3);
    EXPECT_EQ(level->path(), "Levels/Normal/Level_3");
    EXPECT_EQ(level->kind(), "DataAsset");
    EXPECT_EQ(level->file(), root + "/Levels/Normal/Level_3.json");
    // Spellings of the same path reach the same cached object.
    for (const char* same :
         {"Levels/Normal/Level_3", "./Levels//Normal/Level_3/", "Levels/Normal/Level_3.json"})
        EXPECT_EQ(db.Load<DataAsset>(same).get(), level.get()) << same;
    EXPECT_TRUE(db.IsLoaded<DataAsset>("Levels/Normal/Level_3"));

    // Kinds with several extensions, and typed loads with dependencies.
    auto sound = db.Load<TestBlob>("sounds/Coin");
    // The file ends in .bin, the second of the two extensions, and the path names neither.
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->bytes, "RIFF....WAVE");
    auto top = db.Load<TestShape>("shapes/Top");
    ASSERT_TRUE(top);
    EXPECT_EQ(top->points.size(), 2u);
    EXPECT_FALSE(top->isFence);
    ASSERT_TRUE(top->material);
    // The dependency came through the same cache, so loading the material directly gives the very
    // object the shape holds.
    EXPECT_EQ(top->material.get(), db.Load<DataAsset>("materials/Platform1").get());
    // The same file read as another type is a separate asset.
    EXPECT_NE(static_cast<Asset*>(db.Load<DataAsset>("shapes/Top").get()), static_cast<Asset*>(top.get()));
}

TEST_F(AssetDatabaseTest, UnloadUnusedReleasesOnlyWhatNothingHolds) {
    auto level = db.Load<DataAsset>("Levels/Normal/Level_3");
    // Weak pointers watch the assets without keeping them loaded; a strong one here would change
    // what the unload may release.
    std::weak_ptr<TestShape> top = db.Load<TestShape>("shapes/Top").shared();  // handle dropped at once
    std::weak_ptr<DataAsset> material = db.Load<TestShape>("shapes/Top")->material.shared();
    // The three are the level, the shape and its material. Only the level has a handle outside the
    // cache, so one call must release the other two, although the material becomes free only once
    // the shape is gone.
    ASSERT_EQ(db.loadedCount(), 3u);
    // The shape goes, and with it the material only the shape held.
    EXPECT_EQ(db.UnloadUnusedAssets(), 2);
    EXPECT_TRUE(top.expired());
    EXPECT_TRUE(material.expired());
    EXPECT_TRUE(db.IsLoaded<DataAsset>("Levels/Normal/Level_3"));
    EXPECT_EQ(db.Load<DataAsset>("Levels/Normal/Level_3").get(), level.get());

    // Two handles now share the level, so resetting the first is not enough to release it.
    AssetHandle<DataAsset> copy = level;
    level.Reset();
    EXPECT_EQ(db.UnloadUnusedAssets(), 0) << "a copied handle still holds it";
    copy.Reset();
    EXPECT_EQ(db.UnloadUnusedAssets(), 1);
    EXPECT_EQ(db.loadedCount(), 0u);
    EXPECT_TRUE(db.Load<DataAsset>("Levels/Normal/Level_3"));
}

TEST_F(AssetDatabaseTest, PathsThatLeaveTheAssetRootAreRefused) {
    // The list covers climbing with "..", absolute paths, a drive letter, backslashes, a control
    // character and the "asset:" prefix, which belongs to references and not to paths. "Levels/.."
    // would only reach the root itself and is refused all the same.
    const char* refused[] = {
        "../secret",
        "Levels/../../secret",
        "Levels/..",
        "/etc/passwd",
        "//etc/passwd",
        "C:/Windows/win",
        "Levels\\Normal\\Level_3",
        "asset:Levels/Normal/Level_3",
        "",
        ".",
        "Levels/\x01x",
    };
    for (const char* path : refused) {
        LogCapture log;
        std::string error;
        EXPECT_FALSE(db.Load<DataAsset>(path, &error)) << path;
        EXPECT_NE(error.find("refused"), std::string::npos) << error;
        EXPECT_NE(error.find(std::string("'") + path + "'"), std::string::npos)
            << "names the path: " << error;
        // The log is fresh for each path, so a refusal must report exactly one error, not one per
        // layer it passes through.
        EXPECT_EQ(log.errors().size(), 1u);
    }
    // A refused path must not leave an entry behind in the cache.
    EXPECT_EQ(db.loadedCount(), 0u);
}

TEST_F(AssetDatabaseTest, BrokenOrMissingContentIsAnErrorNamingPathFileAndPlace) {
    // The comma after [1, 0] is missing, so the parser first stumbles over "isFence" on the fourth
    // line, which is the line the error must give.
    tmp.Write("assets/shapes/Syntax.json", "{\n  \"points\": [[0, 0],\n  [1, 0]\n  \"isFence\": true\n}");
    tmp.Write("assets/shapes/WrongType.json", R"({"points": [[0, 0], [1, "up"]]})");
    tmp.Write("assets/shapes/NoPoints.json", R"({"isFence": true})");
    tmp.Write("assets/shapes/BadMaterial.json", R"({"points": [], "material": "asset:materials/Missing"})");
    // A reference inside a file obeys the same path rules as a path given in code.
    tmp.Write("assets/shapes/Escapes.json", R"({"points": [], "material": "asset:../secret"})");
    // Self and Loop name each other as base. Without a check for this, loading either one would go
    // round without end.
    tmp.Write("assets/shapes/Self.json", R"({"points": [], "base": "asset:shapes/Loop"})");
    tmp.Write("assets/shapes/Loop.json", R"({"points": [], "base": "asset:shapes/Self"})");
    tmp.Write("assets/Levels/Empty.json", "");
    struct Case {
        const char* path;
        std::vector<std::string> mentions;  // pieces the error line must contain
        bool asShape = true;
    };
    const Case cases[] = {
        {"Levels/Normal/Level_99",
         {"'Levels/Normal/Level_99'", "not found", "Levels/Normal/Level_99.json"},
         false},
        {"shapes/Syntax", {"'shapes/Syntax'", "Syntax.json", "line 4"}},
        {"Levels/Empty", {"'Levels/Empty'", "Empty.json", "JSON syntax error"}, false},
        {"shapes/WrongType",
         {"'shapes/WrongType'", "field 'points[1][1]'", "expected a number, found string"}},
        {"shapes/NoPoints", {"'shapes/NoPoints'", "missing required field 'points'"}},
        {"shapes/BadMaterial", {"'shapes/BadMaterial'", "materials/Missing", "not found"}},
        {"shapes/Escapes", {"'shapes/Escapes'", "../secret", "refused"}},
        {"shapes/Self", {"'shapes/Self'", "refers to itself"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        LogCapture log;
        std::string error;
        // The asset type is a template argument, so it can't come from the table; the flag picks
        // one of two calls instead.
        bool loaded =
            c.asShape ? bool(db.Load<TestShape>(c.path, &error)) : bool(db.Load<DataAsset>(c.path, &error));
        EXPECT_FALSE(loaded);
        for (auto& piece : c.mentions)
            EXPECT_NE(error.find(piece), std::string::npos) << piece << " in: " << error;
        // The log names the path that was asked for, even where the fault lies in a dependency
        // such as the missing material.
        EXPECT_TRUE(log.Has(LogLevel::Error, {std::string("'") + c.path + "'"}));
    }
    // The content was at fault, not the database: good assets still load afterwards.
    EXPECT_TRUE(db.Load<TestShape>("shapes/Fence"));

    // The file is good and has just loaded as a TestShape, so the error can only come from the
    // type, for which nothing was registered.
    struct Unregistered : Asset {};
    std::string error;
    EXPECT_FALSE(db.Load<Unregistered>("shapes/Fence", &error));
    EXPECT_NE(error.find("no asset kind is registered"), std::string::npos) << error;
}

TEST_F(AssetDatabaseTest, BackgroundLoadCompletesOnTheMainThreadWithProgressReachingOne) {
    const auto mainThread = std::this_thread::get_id();
    std::vector<float> progress;
    int done = 0;
    AssetHandle<TestBlob> sound;
    // The callbacks capture locals by reference, which holds because WaitForAll below delivers
    // them before the test returns.
    auto request = db.LoadAsync<TestBlob>(
        "sounds/Coin",
        [&](AssetHandle<TestBlob> h) {
            EXPECT_EQ(std::this_thread::get_id(), mainThread);
            ++done;
            sound = h;
        },
        [&](float p) { progress.push_back(p); });
    // A second request for the same asset joins the first.
    AssetHandle<TestBlob> again;
    auto second = db.LoadAsync<TestBlob>("sounds/Coin", [&](AssetHandle<TestBlob> h) { again = h; });
    // Not done even if the worker has already finished reading, because completion happens only
    // when this thread asks for it.
    EXPECT_FALSE(request->isDone());
    EXPECT_EQ(done, 0) << "nothing is delivered outside Poll";
    db.WaitForAll();

    // Joining the second request to the first must not call the first one's callback again.
    EXPECT_EQ(done, 1);
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound.get(), again.get());
    EXPECT_TRUE(request->isDone());
    EXPECT_FALSE(request->failed());
    EXPECT_EQ(request->asset().get(), sound.get());
    EXPECT_NE(sound->preparedOn, mainThread) << "reading and preparing run on the worker";
    EXPECT_EQ(sound->createdOn, mainThread);
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), 1.0f);
    // Each report must be strictly higher than the last, so progress neither falls back nor
    // repeats a value.
    for (size_t i = 1; i < progress.size(); ++i) EXPECT_GT(progress[i], progress[i - 1]);
    EXPECT_EQ(db.Load<TestBlob>("sounds/Coin").get(), sound.get()) << "the background load fills the cache";

    // Cached assets and refusals are answered through Poll as well.
    int answers = 0;
    // The asset is cached by now, yet the callback still waits for Poll, so callers see the same
    // order of events whether or not it was loaded. Poll returns the number of requests it
    // delivered.
    db.LoadAsync<TestBlob>("sounds/Coin", [&](AssetHandle<TestBlob> h) { answers += h ? 1 : 0; });
    EXPECT_EQ(answers, 0);
    EXPECT_EQ(db.Poll(), 1);
    EXPECT_EQ(answers, 1);
}

TEST_F(AssetDatabaseTest, FailedBackgroundLoadsFinishWithAnErrorAndEmptyHandle) {
    tmp.Write("assets/shapes/Broken.json", "{\"points\": [[0, 0]");
    struct Case {
        const char* path;
        const char* mention;
    };
    for (const Case& c : {Case{"shapes/Broken", "line 1"}, Case{"shapes/Missing", "not found"},
                          Case{"../secret", "refused"}}) {
        SCOPED_TRACE(c.path);
        LogCapture log;
        bool called = false;
        float last = 0.0f;
        // The flag becomes true only if the callback runs and gets an empty handle; a callback
        // that never came would leave it false. Progress still reaches 1 on failure, so something
        // waiting for it doesn't hang.
        auto request = db.LoadAsync<TestShape>(
            c.path, [&](AssetHandle<TestShape> h) { called = !h; }, [&](float p) { last = p; });
        db.WaitForAll();
        EXPECT_TRUE(called);
        EXPECT_TRUE(request->failed());
        EXPECT_EQ(last, 1.0f);
        EXPECT_NE(request->error().find(c.mention), std::string::npos) << request->error();
        EXPECT_EQ(log.errors().size(), 1u);
    }
}

TEST(AssetHandle, ReferencesResolveThroughTheMainDatabase) {
    TempDir tmp;
    tmp.Write("themes/Themes.json", R"({"themes": [{"name": "Blue", "fog": [0.2, 0.3, 0.9]}]})");
    // The override comes first, so that the main database opened after the reset uses the
    // temporary folder.
    Application::SetAssetRootOverride(tmp.path());
    AssetDatabase::ResetMain();
    // Making a handle from a reference only stores the path; nothing is read until Resolve.
    auto handle = AssetHandle<DataAsset>::FromReference("asset:themes/Themes");
    EXPECT_EQ(handle.path(), "themes/Themes");
    EXPECT_EQ(handle.reference(), "asset:themes/Themes");
    EXPECT_FALSE(handle.resolved());
    ASSERT_TRUE(handle.Resolve());
    // The file gives three numbers for the colour, so alpha takes its default of 1.
    Color fog = handle->reader()["themes"].At(0).Require<Color>("fog");
    EXPECT_FLOAT_EQ(fog.b, 0.9f);
    EXPECT_FLOAT_EQ(fog.a, 1.0f);
    // The list has one entry, so reading index 3 fails inside the function, and ReadOr turns that
    // failure into the fallback value.
    EXPECT_EQ(
        handle->ReadOr([](const JsonReader& r) { return r["themes"].At(3).Require<std::string>("name"); },
                       std::string("Default")),
        "Default");

    auto missing = AssetHandle<DataAsset>::FromReference("asset:themes/Nope");
    LogCapture log;
    EXPECT_FALSE(missing.Resolve());
    EXPECT_EQ(log.errors().size(), 1u);
    // Drops the main database that used this folder before the folder is removed.
    AssetDatabase::ResetMain();
}

TEST_F(AssetDatabaseTest, ManyBackgroundLoadsMixWithSynchronousOnesAndCloseCleanly) {
    constexpr int kLevels = 40;
    for (int i = 0; i < kLevels; ++i)
        tmp.Write("assets/Levels/Bonus/Level_" + std::to_string(i) + ".json",
                  "{\"levelId\": " + std::to_string(i) + "}");
    // Sized before the requests start, so each callback can write to its own slot in whatever
    // order the loads finish.
    std::vector<AssetHandle<DataAsset>> got(kLevels);
    // The index is captured by value because the loop is over by the time the callbacks run; the
    // check on levelId below would show a mix-up.
    for (int i = 0; i < kLevels; ++i)
        db.LoadAsync<DataAsset>("Levels/Bonus/Level_" + std::to_string(i),
                                [&got, i](AssetHandle<DataAsset> h) { got[i] = h; });
    // A synchronous load of one that is still in flight wins; the background one reuses it.
    auto seventh = db.Load<DataAsset>("Levels/Bonus/Level_7");
    db.WaitForAll();
    for (int i = 0; i < kLevels; ++i) {
        ASSERT_TRUE(got[i]) << i;
        EXPECT_EQ(got[i]->reader().Require<int>("levelId"), i);
    }
    EXPECT_EQ(got[7].get(), seventh.get());

    // Closing a database with loads still queued neither hangs nor calls back.
    bool called = false;
    {
        // The requests are still waiting when this scope ends, as nothing polls this database. Its
        // destructor has to stop the work and drop the callbacks.
        AssetDatabase other(root);
        for (int i = 0; i < kLevels; ++i)
            other.LoadAsync<DataAsset>("Levels/Bonus/Level_" + std::to_string(i),
                                       [&](AssetHandle<DataAsset>) { called = true; });
    }
    EXPECT_FALSE(called);
}
