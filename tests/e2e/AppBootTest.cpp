/*
 * Runs the whole program in-process through RunGame with the harness modes and judges it by its
 * exit code, its log and the files it leaves in temporary folders. The later tests call only
 * ParseAppOptions and check the options it fills or the code it returns. The log file and the
 * preferences store are process-wide, so tests that point them at a temporary folder have to let
 * go of them before the next run.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/GameApp.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/services/JsonLinesAnalytics.h"
#include "harness/HarnessModes.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using cirrus::AppOptions;
using cirrus::test::LogCapture;
using cirrus::test::TempDir;

namespace {

struct AppBoot : ::testing::Test {
    TempDir data;
    // TearDown runs before the fixture's members are destroyed, so the log lets go of its file
    // while the temporary folder still exists.
    void TearDown() override { engine::Log::SetFile(""); }
};

TEST_F(AppBoot, HeadlessRunBootsTheGameSceneAndRunsTheAskedFrames) {
    AppOptions o;
    o.headless = true;
    o.frames = 90;
    o.dataDir = data.File("fresh/cirrus");  // a data folder that does not exist yet
    LogCapture log;
    EXPECT_EQ(cirrus::RunGame(o, cirrus::HarnessModes()), 0);
    EXPECT_TRUE(log.Contains("ran 90 frames"));
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
    EXPECT_TRUE(std::filesystem::exists(data.File("fresh/cirrus/cirrus.log")));
}

// The bot pays real coins and moves real progress: without --data-dir it must not play in
// the player's own save.
TEST_F(AppBoot, AnAutoplayRunWithoutADataFolderLeavesThePlayersSaveAlone) {
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied because setenv may invalidate the pointer getenv returned; after this, old only tells
    // whether the variable was set.
    const std::string saved = old ? old : "";
    // The default data folder now falls inside the temporary one, so a run that wrote to the
    // player's save would leave a "cirrus" entry there, which the check below looks for.
    setenv("XDG_DATA_HOME", data.path().c_str(), 1);
    AppOptions o;
    o.headless = true;
    o.autoplay = true;
    o.autoplayType = "normal";
    o.autoplayLevel = 1;
    EXPECT_EQ(cirrus::RunGame(o, cirrus::HarnessModes()), 0);
    EXPECT_FALSE(std::filesystem::exists(data.File("cirrus"))) << "the player's data folder was written";
    // An unset variable is not the same as an empty one, so it is removed again if it was not
    // there before.
    if (old)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

TEST_F(AppBoot, AMissingSceneIsAClearErrorNotACrash) {
    AppOptions o;
    o.headless = true;
    o.frames = 1;
    o.dataDir = data.path();
    o.scene = "scenes/NoSuchScene";
    LogCapture log;
    EXPECT_EQ(cirrus::RunGame(o, cirrus::HarnessModes()), 1);
    EXPECT_TRUE(log.Has(engine::LogLevel::Error, {"scenes/NoSuchScene", "could not be loaded"}));
}

// The data folder is the player's and may hold anything where the game's files go; the
// game starts all the same, says what is wrong, and never blocks on a FIFO or reads a device.
TEST_F(AppBoot, AFifoOrDeviceInPlaceOfTheGamesFilesStartsTheGameWithAClearError) {
    struct Case {
        const char* what;
        const char* file;
        bool fifo;  // else a symlink to /dev/zero
        const char* error;
    };
    const Case cases[] = {
        {"preferences are a FIFO", "prefs.json", true, "prefs.json is not a regular file"},
        {"preferences are /dev/zero", "prefs.json", false, "prefs.json is not a regular file"},
        {"the log is a FIFO", "cirrus.log", true, "cirrus.log is not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has its own folder, so the FIFO or link of one case cannot affect the next.
        TempDir dir;
        const std::string path = dir.File(c.file);
        // The unbraced assertion is fine before else: the gtest macros are built so that this else
        // still belongs to the if on c.fifo.
        if (c.fifo)
            ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
        else
            std::filesystem::create_symlink("/dev/zero", path);
        AppOptions o;
        o.headless = true;
        o.frames = 30;
        o.dataDir = dir.path();
        LogCapture log;
        testing::internal::CaptureStderr();
        // Returning at all is part of the check. Opening a FIFO normally blocks until something
        // opens its other end, which nothing here does, and /dev/zero has no end to read up to.
        EXPECT_EQ(cirrus::RunGame(o, cirrus::HarnessModes()), 0);
        const std::string said = testing::internal::GetCapturedStderr();
        // Either route counts, the captured log or plain stderr, since one of the cases breaks the
        // log file itself.
        EXPECT_TRUE(log.Contains(c.error, engine::LogLevel::Error) || said.find(c.error) != std::string::npos)
            << said;
        // Both globals are detached from this case's folder before dir goes out of scope at the
        // end of the pass.
        engine::Log::SetFile("");
        engine::PlayerPrefs::UseMemoryStore();
    }
    // The analytics file is opened at the first event.
    TempDir dir;
    const std::string events = dir.File("analytics.jsonl");
    ASSERT_EQ(mkfifo(events.c_str(), 0600), 0);
    com::quivo::game::JsonLinesAnalytics analytics(events);
    LogCapture log;
    // Two events but one error expected below: the refusal is reported once, not for each event.
    // The capture starts after the constructor and still sees it, because the file is opened only
    // here.
    analytics.ReportEvent({"level_start", {{"level_number", 1}}});
    analytics.ReportEvent({"level_finish", {{"level_number", 1}}});
    EXPECT_EQ(log.Count("analytics.jsonl is not a regular file", engine::LogLevel::Error), 1);
}

TEST_F(AppBoot, TheSandboxOptionRunsTheBallSandbox) {
    // The level holds a checkpoint at height 2 and no platform, so the telemetry must contain a
    // sample with the ball off the ground.
    data.Write("level.json",
               R"({"name": "Level", "children": [{"name": "CheckPoint_0", "position": [0, 2, 0]}]})");
    AppOptions o;
    o.headless = true;
    o.dataDir = data.path();
    o.sandbox = data.File("level.json");
    o.sandboxTelemetry = data.File("out.jsonl");
    o.sandboxSeconds = 0.5f;
    EXPECT_EQ(cirrus::RunGame(o, cirrus::HarnessModes()), 0);
    EXPECT_NE(data.Read("out.jsonl").find("\"onGround\":false"), std::string::npos) << "nothing to stand on";
    // The same options are used again with only the level path changed, so the exit code 1 comes
    // from the missing file.
    o.sandbox = data.File("missing.json");
    EXPECT_EQ(cirrus::RunGame(o, cirrus::HarnessModes()), 1);
}

TEST(AppOptions, CommandLineReadsEveryOption) {
    const char* argv[] = {"cirrus",  "--headless", "--frames",    "12",      "--data-dir", "/tmp/x",
                          "--seed",  "7",          "--log-level", "warning", "--assets",   "/tmp/a",
                          "--width", "1080",       "--height",    "1920"};
    AppOptions o;
    // -1 means the options were read and the program should go on; main returns any code from 0 up
    // as the exit code. The const_cast only matches main's char** signature.
    EXPECT_EQ(cirrus::ParseAppOptions(static_cast<int>(std::size(argv)), const_cast<char**>(argv), o), -1);
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 12);
    EXPECT_EQ(o.dataDir, "/tmp/x");
    EXPECT_TRUE(o.seedGiven);
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.logLevel, "warning");
    EXPECT_EQ(o.assetsDir, "/tmp/a");
    EXPECT_EQ(o.width, 1080);
    const char* bad[] = {"cirrus", "--log-level", "loud"};
    AppOptions o2;
    // The code must be above 0, because 0 would also end the program but report success.
    EXPECT_GT(cirrus::ParseAppOptions(3, const_cast<char**>(bad), o2), 0);
}

TEST(AppOptions, ValuesTheProgramCannotHonourAreRefusedWithANonZeroExit) {
    // Each row breaks one rule: 5-2 runs backwards, 1-x does not end in a number, 0-3 starts below
    // level 1, and 99999999999 does not fit a 32-bit int. 1e30 is a finite number, so a test for
    // nan and infinity alone would let it through.
    const std::vector<std::vector<const char*>> cases = {
        {"--frames", "-5"},
        {"--headless", "--seconds", "1e30"},
        {"--seconds", "nan"},
        {"--seconds", "-1"},
        {"--level", "0"},
        {"--level", "99999999999"},
        {"--autoplay", "--levels", "5-2"},
        {"--autoplay", "--levels", "1-x"},
        {"--autoplay", "--levels", "0-3"},
        {"--levels", "1-3"},  // without --autoplay
        {"--autoplay", "--levels", "1-3", "--loops", "0"},
        {"--autoplay", "--levels", "1-3", "--soak-seconds", "inf"},
        {"--width", "99999"},
    };
    for (const auto& c : cases) {
        // The program name takes the first place, as in a real command line, and line collects the
        // same arguments as text to name the case in a failure.
        std::vector<const char*> argv = {"cirrus"};
        std::string line;
        for (const char* a : c) {
            argv.push_back(a);
            line.append(" ").append(a);
        }
        SCOPED_TRACE(line);
        AppOptions o;
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        const int code =
            cirrus::ParseAppOptions(static_cast<int>(argv.size()), const_cast<char**>(argv.data()), o);
        // Fetching the text also ends both captures, so the results of the checks below are
        // printed normally. The two streams are joined because the test does not care which one
        // carries the message.
        const std::string said =
            testing::internal::GetCapturedStderr() + testing::internal::GetCapturedStdout();
        EXPECT_GT(code, 0);
        EXPECT_FALSE(said.empty()) << "the refusal says why";
    }
    // A range together with --autoplay selects the soak mode: "1-40" is split into first level 1
    // and last level 40, and --loops gives the 3 rounds.
    const char* soak[] = {"cirrus", "--autoplay", "--levels", "1-40", "--loops", "3"};
    AppOptions o;
    ASSERT_EQ(cirrus::ParseAppOptions(6, const_cast<char**>(soak), o), -1);
    EXPECT_TRUE(o.soak);
    EXPECT_EQ(o.soakFirst, 1);
    EXPECT_EQ(o.soakLast, 40);
    EXPECT_EQ(o.soakLoops, 3);
}

}  // namespace
