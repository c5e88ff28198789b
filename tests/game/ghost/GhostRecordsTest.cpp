/*
 * Checks how two ghost frames blend and how runs of frames survive being written to bytes, read
 * back, damaged, loaded as an asset and saved over an older file. The tests build their runs with
 * MakeRun and damage the written bytes at computed offsets. Those offsets rest on the layout that
 * the round trip's size check states: 12 bytes at the head, then 8 bytes and bytesPerFrame per
 * frame for each run. A layout change therefore has to be followed in the size check and in the
 * offsets.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Quaternion.h"
#include "game/ghost/GhostRecords.h"
#include "game/ghost/GhostRecordsFile.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using namespace com::quivo::game;
using engine::Vector3;

namespace {

// A run of n frames: x counts the frames, the ball turns 7 degrees a frame about y, the
// trail is on for even frames.
GhostRecord MakeRun(int n, float y = 0) {
    GhostRecord r;
    for (int i = 0; i < n; ++i)
        r.ghostFrames.push_back({{static_cast<float>(i), y, -0.25f * i}, {0, 7.0f * i, 350.0f}, i % 2 == 0});
    return r;
}

// Turns are compared as rotations in degrees, because one turn has many Euler forms: 350 and -10
// about y are 360 apart as numbers but 0 apart here.
float AngleBetween(Vector3 a, Vector3 b) {
    return engine::Quaternion::Angle(engine::Quaternion::Euler(a), engine::Quaternion::Euler(b));
}

}  // namespace

TEST(GhostFrame, LerpClampsAndTurnsTheShortWay) {
    const GhostFrame a{{0, 0, 0}, {0, 350, 0}, true};
    const GhostFrame b{{10, 2, -4}, {0, 30, 0}, false};
    // At t = 0.25 the ball has moved a quarter of (10, 2, -4), and its yaw a quarter of the 40
    // degrees from 350 to 390, which is 0. The values -1 and 3 must give the end frames.
    struct Case {
        float t;
        Vector3 position;
        float yaw;
    } cases[] = {{-1, {0, 0, 0}, 350},
                 {0, {0, 0, 0}, 350},
                 {0.25f, {2.5f, 0.5f, -1}, 0},
                 {1, {10, 2, -4}, 30},
                 {3, {10, 2, -4}, 30}};
    for (const Case& c : cases) {
        const GhostFrame f = GhostFrame::Lerp(a, b, c.t);
        EXPECT_NEAR((f.position - c.position).magnitude(), 0, 1e-5f) << c.t;
        // 350 to 30 degrees passes through 0, not through 190.
        EXPECT_LT(AngleBetween(f.rotation, {0, c.yaw, 0}), 0.05f) << c.t;
        EXPECT_TRUE(f.trailFx) << "the trail flag is the first frame's";
    }
}

TEST(GhostRecordsFile, RunsComeBackAsTheyWereWritten) {
    const std::vector<GhostRecord> runs = {MakeRun(40), MakeRun(0), MakeRun(3, 5)};
    const std::string bytes = GhostRecordsFile::Write(runs);
    // The three runs hold 40 + 0 + 3 = 43 frames; the empty run still costs its 8 bytes.
    EXPECT_EQ(bytes.size(), 12u + 3 * 8 + 43 * GhostRecordsFile::bytesPerFrame);

    const GhostRecordsRead read = GhostRecordsFile::Read(bytes);
    // The streamed message is evaluated only when the check fails, so front() is never called on
    // an empty list.
    EXPECT_TRUE(read.errors.empty()) << read.errors.front();
    ASSERT_EQ(read.records.size(), runs.size());
    for (std::size_t r = 0; r < runs.size(); ++r) {
        ASSERT_EQ(read.records[r].ghostFrames.size(), runs[r].ghostFrames.size());
        for (std::size_t i = 0; i < runs[r].ghostFrames.size(); ++i) {
            const GhostFrame& want = runs[r].ghostFrames[i];
            const GhostFrame& got = read.records[r].ghostFrames[i];
            EXPECT_EQ(got.position, want.position);
            EXPECT_LT(AngleBetween(got.rotation, want.rotation), 0.01f);
            EXPECT_EQ(got.trailFx, want.trailFx);
        }
    }
}

TEST(GhostRecordsFile, DamageLosesOnlyTheRunsItTouches) {
    const std::string good = GhostRecordsFile::Write({MakeRun(10), MakeRun(20), MakeRun(30)});
    // Of a run's 8 extra bytes, 4 stand before its frames, so frame k of run 2 starts at run2 + 4
    // + k * bytesPerFrame.
    const std::size_t run2 = 12 + 8 + 10 * GhostRecordsFile::bytesPerFrame;  // where run 2 starts
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<int> kept;  // frame counts of the runs read
        std::string error;      // a piece of the one error
    };
    std::string flipped = good;
    // XOR changes the bit whatever it held, and the length stays the same, so run 3 can still be
    // found and kept.
    flipped[run2 + 4 + 5] ^= 0x40;  // a bit inside run 2's first frame
    std::string version = good;
    version[4] = 2;
    const Case cases[] = {
        {"cut in run 2",
         good.substr(0, run2 + 4 + 7 * GhostRecordsFile::bytesPerFrame + 3),
         {10},
         "cut off in run 2 of 3 after 7 of 20 frames"},
        {"cut between runs", good.substr(0, run2), {10}, "ends before run 2 of 3"},
        {"flipped bit", flipped, {10, 30}, "run 2 of 3 is damaged"},
        {"stray tail", good + "xy", {10, 20, 30}, "2 stray bytes"},
        {"other version", version, {}, "version 2"},
        {"not a ghost file", "{\"ghostRecords\": []}", {}, "not a ghost run file"},
        {"cut header", good.substr(0, 7), {}, "not a ghost run file"},
    };
    for (const Case& c : cases) {
        const GhostRecordsRead read = GhostRecordsFile::Read(c.bytes);
        std::vector<int> kept;
        for (const GhostRecord& r : read.records) kept.push_back(static_cast<int>(r.ghostFrames.size()));
        EXPECT_EQ(kept, c.kept) << c.name;
        // One fault must give one message; the assert also guards the errors[0] below.
        ASSERT_EQ(read.errors.size(), 1u) << c.name;
        EXPECT_NE(read.errors[0].find(c.error), std::string::npos) << c.name << ": " << read.errors[0];
    }
}

TEST(GhostRecordsFile, ABadFileLoadsWhatItCanAndNamesItself) {
    cirrus::test::TempDir dir;
    const std::string whole = GhostRecordsFile::Write({MakeRun(30), MakeRun(30)});
    // The missing 100 bytes come off the end of run 2, so run 1 stays whole and the load must
    // still succeed with it.
    dir.Write("ghosts/Race_3.ghost", whole.substr(0, whole.size() - 100));
    cirrus::test::LogCapture log;
    engine::AssetDatabase database(dir.path());
    auto records = database.Load<GhostRecords>("ghosts/Race_3");
    ASSERT_TRUE(records);
    ASSERT_EQ(records->ghostRecords.size(), 1u);
    EXPECT_EQ(records->ghostRecords[0].ghostFrames.size(), 30u);
    EXPECT_TRUE(log.Has(engine::LogLevel::Error,
                        {"ghosts/Race_3", dir.File("ghosts/Race_3.ghost"), "run 2 of 2", "1 run(s) kept"}));
}

TEST(GhostRecordsFile, SaveReplacesTheFileWhole) {
    cirrus::test::TempDir dir;
    std::string error;
    ASSERT_TRUE(GhostRecordsFile::Save(dir.File("ghosts/Race_1.ghost"), {MakeRun(5)}, error)) << error;
    ASSERT_TRUE(GhostRecordsFile::Save(dir.File("ghosts/Race_1.ghost"), {MakeRun(2), MakeRun(4)}, error))
        << error;
    const GhostRecordsRead read = GhostRecordsFile::Read(dir.Read("ghosts/Race_1.ghost"));
    EXPECT_TRUE(read.errors.empty());
    // Two runs, where the first save wrote one: nothing of the old file is kept or appended to.
    EXPECT_EQ(read.records.size(), 2u);
    EXPECT_FALSE(std::filesystem::exists(dir.File("ghosts/Race_1.ghost.tmp")));
}
