/*
 * Drives a key-value store against temporary folders and checks what another store opened on the
 * same folder reads back. Loading tries the main file, then the backup of the previous save, then
 * falls back to defaults, and logs what went wrong. Later tests cover how writes are grouped: by
 * nested Batch scopes, by the time-based FlushPolicy, and by pause or quit notices that reach the
 * static PlayerPrefs. The AtomicFile hook, the Application listeners and the folder PlayerPrefs
 * has open are process-wide, so tests that set them also undo that.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "engine/platform/Application.h"
#include "engine/prefs/AtomicFile.h"
#include "engine/prefs/FlushPolicy.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PreferenceStore.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using namespace engine;
using cirrus::test::LogCapture;
using cirrus::test::TempDir;
namespace fs = std::filesystem;

namespace {

// Two saves, so the backup holds LEVEL=4 and the main file LEVEL=5.
void SaveTwoGenerations(const std::string& dir) {
    PreferenceStore store(dir);
    store.SetInt("LEVEL", 4);
    // SKY is set once but must be in both generations, because a save writes the whole set of
    // values and not just the changed ones.
    store.SetString("SKY", "Sky_2");
    ASSERT_TRUE(store.Save());
    store.SetInt("LEVEL", 5);
    ASSERT_TRUE(store.Save());
}

}  // namespace

TEST(PreferenceStore, FreshFolderReadsEveryDefaultAndWritesNothingUntilChanged) {
    TempDir tmp;
    // Several levels of the path are missing, so the later save has to create the whole chain of
    // folders.
    std::string dir = tmp.File("not/yet/there");
    LogCapture log;
    PreferenceStore store(dir);
    EXPECT_EQ(store.source(), PreferenceStore::Source::Fresh);
    EXPECT_EQ(store.GetInt("LEVEL"), 0);
    EXPECT_EQ(store.GetInt("MUSIC", 1), 1);
    EXPECT_EQ(store.GetString("SKY", "Default"), "Default");
    EXPECT_FLOAT_EQ(store.GetFloat("VOLUME", 0.75f), 0.75f);
    EXPECT_FALSE(store.HasKey("LEVEL"));
    // Reading defaults does not make the store dirty, so this save succeeds without creating even
    // the folder.
    EXPECT_TRUE(store.Save());
    EXPECT_FALSE(fs::exists(dir));
    EXPECT_TRUE(log.lines().empty());

    store.SetInt("LEVEL", 1);
    EXPECT_TRUE(store.Save());
    EXPECT_TRUE(fs::exists(store.filePath()));
}

TEST(PreferenceStore, ValuesSurviveReopeningWithTheirTypes) {
    TempDir tmp;
    const std::string turkish = "Gökyüzü ışığı", russian = "Небо";
    {
        // The inner scope destroys this store before the next one opens, so the values below can
        // come only from the file.
        PreferenceStore store(tmp.path());
        store.SetInt("MIN", std::numeric_limits<int>::min());
        store.SetInt("MAX", std::numeric_limits<int>::max());
        store.SetInt("LB_STATUS_12", 3);
        store.SetFloat("VOLUME", 0.1f);
        // JSON has no number for NaN, so this value needs a form of its own in the file and must
        // still come back as NaN, not as 0 or a missing key.
        store.SetFloat("BROKEN", std::numeric_limits<float>::quiet_NaN());
        store.SetString("TR", turkish);
        store.SetString("RU", russian);
        store.SetString("EMPTY", "");
        store.SetString("QUOTES", "a\"b\\c\n{}");
        // The byte 0xff cannot occur in valid UTF-8. The save must still succeed, and only the
        // valid start, "ok", is promised on reading.
        store.SetString("BAD_UTF8", std::string("ok\xff"));
        // A key holds one type at a time: the later string replaces the int.
        store.SetInt("SWITCHED", 7);
        store.SetString("SWITCHED", "seven");
        store.SetInt("GONE", 1);
        store.DeleteKey("GONE");
        ASSERT_TRUE(store.Save());
    }
    LogCapture log;
    PreferenceStore store(tmp.path());
    EXPECT_EQ(store.source(), PreferenceStore::Source::MainFile);
    EXPECT_EQ(store.GetInt("MIN"), std::numeric_limits<int>::min());
    EXPECT_EQ(store.GetInt("MAX"), std::numeric_limits<int>::max());
    EXPECT_EQ(store.GetInt("LB_STATUS_12"), 3);
    // This is an exact comparison on purpose: the text in the file must carry enough digits to
    // give back the same float.
    EXPECT_EQ(store.GetFloat("VOLUME"), 0.1f);
    EXPECT_TRUE(std::isnan(store.GetFloat("BROKEN")));
    EXPECT_EQ(store.GetString("TR"), turkish);
    EXPECT_EQ(store.GetString("RU"), russian);
    // An empty string is a stored value and not an absent key, so the default "x" must not replace
    // it.
    EXPECT_TRUE(store.HasKey("EMPTY"));
    EXPECT_EQ(store.GetString("EMPTY", "x"), "");
    EXPECT_EQ(store.GetString("QUOTES"), "a\"b\\c\n{}");
    EXPECT_EQ(store.GetString("BAD_UTF8").substr(0, 2), "ok");
    EXPECT_EQ(store.GetString("SWITCHED"), "seven");
    // Asking for a key with the wrong type gives the default, the same as for an absent key.
    EXPECT_EQ(store.GetInt("SWITCHED", -1), -1);
    EXPECT_FALSE(store.HasKey("GONE"));
    EXPECT_TRUE(log.errors().empty());
}

TEST(PreferenceStore, DamagedMainFileFallsBackToTheLastGoodCopyWithAnError) {
    struct Case {
        const char* name;
        const char* text;
    };
    // The number cases are values that a careless cast would accept: in 32 bits 4294967296 becomes
    // 0, 2^64-1 becomes -1 and 2147483648 becomes the smallest int, while 1e300 fits a double but
    // not a float. In "damaged after good values" LEVEL 9 is readable, yet the whole file must be
    // refused, so the test expects 4 from the backup.
    const Case cases[] = {
        {"empty", ""},
        {"truncated", "{\"format\": 1, \"ints\": {\"LEVEL\": 5"},
        {"garbage", "\x01\x02 not json"},
        {"array", "[1, 2, 3]"},
        {"int out of range", "{\"ints\": {\"LEVEL\": 4294967296}}"},
        {"int 2^64-1, not -1", "{\"ints\": {\"LEVEL\": 18446744073709551615}}"},
        {"int 2^31", "{\"ints\": {\"LEVEL\": 2147483648}}"},
        {"float beyond float range", "{\"floats\": {\"VOLUME\": 1e300}}"},
        {"damaged after good values", "{\"ints\": {\"LEVEL\": 9, \"COINS\": {}}}"},
        {"int as text", "{\"ints\": {\"LEVEL\": \"5\"}}"},
        {"section not object", "{\"strings\": 3}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir tmp;
        SaveTwoGenerations(tmp.path());
        // Only the main file is overwritten, after both saves, so the backup still holds LEVEL=4.
        tmp.Write(PreferenceStore::kFileName, c.text);
        LogCapture log;
        PreferenceStore store(tmp.path());
        EXPECT_EQ(store.source(), PreferenceStore::Source::Backup);
        EXPECT_EQ(store.GetInt("LEVEL"), 4);
        EXPECT_EQ(store.GetString("SKY"), "Sky_2");
        EXPECT_TRUE(log.Has(LogLevel::Error, {store.filePath()})) << "error must name the damaged file";
        // The damaged file is kept aside; saving writes a good main file again.
        EXPECT_EQ(tmp.Read(std::string(PreferenceStore::kFileName) + ".corrupt"), c.text);
        // The store is dirty although nothing was set, because the main file does not hold the
        // values in memory. A clean store would skip the save below and leave the main file
        // unrestored.
        EXPECT_TRUE(store.dirty());
        ASSERT_TRUE(store.Save());
        EXPECT_EQ(PreferenceStore(tmp.path()).GetInt("LEVEL"), 4);
    }
}

TEST(PreferenceStore, MainFileThatIsNoRegularFileIsRefusedWithoutBlockingOrReadingIt) {
    struct Case {
        const char* name;
        void (*make)(const std::string& path);
        const char* reason;
    };
    // The kind and size of the file must be checked before its content is read: opening a FIFO for
    // reading normally waits for a writer, and /dev/zero has no end. The lambdas capture nothing,
    // so they convert to the plain function pointer in Case.
    const Case cases[] = {
        {"FIFO", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, "not a regular file"},
        {"symlink to /dev/zero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); },
         "not a regular file"},
        {"folder", [](const std::string& p) { fs::create_directory(p); }, "not a regular file"},
        {"larger than the cap",
         [](const std::string& p) {
             // Creates the empty file first, because resize_file works only on a file that exists.
             // The new size is 17 * 2^20 = 17825792 bytes.
             std::ofstream{p};
             fs::resize_file(p, 17u << 20);  // sparse: costs no disk
         },
         "larger than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir tmp;
        SaveTwoGenerations(tmp.path());
        std::string main = tmp.File(PreferenceStore::kFileName);
        // The path has to be free, since mkfifo, create_symlink and create_directory cannot
        // replace the regular file that the two saves left there.
        fs::remove(main);
        c.make(main);
        LogCapture log;
        PreferenceStore store(tmp.path());
        EXPECT_EQ(store.source(), PreferenceStore::Source::Backup);
        EXPECT_EQ(store.GetInt("LEVEL"), 4);
        EXPECT_TRUE(log.Has(LogLevel::Error, {store.filePath(), c.reason}));
        ASSERT_TRUE(store.Save());
        // symlink_status does not follow links, so a link left in place would fail here even if it
        // pointed to a regular file.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(main))) << "the next save writes a real file";
    }
}

TEST(PreferenceStore, MissingMainFileRestoresTheBackup) {
    // What a kill between the two renames of a save leaves behind.
    TempDir tmp;
    SaveTwoGenerations(tmp.path());
    fs::remove(tmp.File(PreferenceStore::kFileName));
    LogCapture log;
    PreferenceStore store(tmp.path());
    EXPECT_EQ(store.source(), PreferenceStore::Source::Backup);
    EXPECT_EQ(store.GetInt("LEVEL"), 4);
    // A missing main file is the expected trace of an interrupted save, so it gives one warning
    // and no error, unlike a damaged file.
    EXPECT_EQ(log.warnings().size(), 1u);
    EXPECT_TRUE(log.errors().empty());
}

TEST(PreferenceStore, ADamagedFileWithoutBackupLeavesNothingHalfRead) {
    TempDir tmp;
    // LEVEL is valid and stands before the bad COINS value, so a reader that stored values as it
    // went would keep it. There is no backup to hide that.
    tmp.Write(PreferenceStore::kFileName, "{\"ints\": {\"LEVEL\": 9, \"COINS\": \"lots\"}}");
    LogCapture log;
    PreferenceStore store(tmp.path());
    EXPECT_EQ(store.source(), PreferenceStore::Source::Fresh);
    EXPECT_FALSE(store.HasKey("LEVEL")) << "values before the damage are not half kept";
    EXPECT_EQ(store.size(), 0u);
}

TEST(PreferenceStore, BothCopiesDamagedStartsFromDefaultsButKeepsTheDamagedFile) {
    TempDir tmp;
    SaveTwoGenerations(tmp.path());
    tmp.Write(PreferenceStore::kFileName, "{");
    tmp.Write(std::string(PreferenceStore::kFileName) + ".bak", "}");
    LogCapture log;
    PreferenceStore store(tmp.path());
    EXPECT_EQ(store.source(), PreferenceStore::Source::Fresh);
    EXPECT_EQ(store.GetInt("LEVEL", -1), -1);
    // One error for each damaged copy, main file and backup.
    EXPECT_EQ(log.errors().size(), 2u);
    EXPECT_TRUE(fs::exists(tmp.File(std::string(PreferenceStore::kFileName) + ".corrupt")));
}

TEST(PreferenceStore, FailedSaveIsReportedAndStaysDirty) {
    TempDir tmp;
    // A regular file in place of a parent folder makes creating the folder fail for any user,
    // which removing write permission would not do for root.
    tmp.Write("occupied", "a file where the data folder should be");
    PreferenceStore store(tmp.File("occupied/cirrus"));
    store.SetInt("LEVEL", 9);
    LogCapture log;
    EXPECT_FALSE(store.Save());
    // The change must stay marked as unsaved, or a later save would skip it and the value would be
    // lost.
    EXPECT_TRUE(store.dirty());
    EXPECT_TRUE(log.Has(LogLevel::Error, {store.filePath()}));
}

TEST(PreferenceStore, SettingTheSameValueDoesNotDirty) {
    PreferenceStore store{std::string()};
    store.SetInt("LEVEL", 3);
    ASSERT_TRUE(store.Save());
    store.SetInt("LEVEL", 3);
    // Deleting a key that is not there changes nothing and must not cause a write.
    store.DeleteKey("ABSENT");
    EXPECT_FALSE(store.dirty());
    store.DeleteAll();
    EXPECT_TRUE(store.dirty());
    EXPECT_FALSE(store.HasKey("LEVEL"));
}

// Counts the files a store writes (one fsync of the temporary file per save).
struct SaveCounter {
    int saves = 0;
    SaveCounter() {
        // The hook keeps a pointer to this object, so the counter must stay where it was built,
        // and the destructor takes the hook out again. The hook is a single global slot: two
        // counters alive at once would replace each other.
        AtomicFile::SetStepHook([this](AtomicFile::Step step, const std::string&) {
            if (step == AtomicFile::Step::Fsync) ++saves;
        });
    }
    ~SaveCounter() { AtomicFile::SetStepHook(nullptr); }
};

TEST(PreferenceBatch, ChangesAndSavesInsideReachTheDiskInOneSaveAtTheOutermostClose) {
    TempDir tmp;
    PreferenceStore store(tmp.path());
    store.SetInt("LEVEL", 1);
    ASSERT_TRUE(store.Save());
    // Created after the first save, so that one is not counted.
    SaveCounter counter;
    {
        PreferenceStore::Batch outer(store);
        store.SetInt("LEVEL", 2);
        EXPECT_TRUE(store.Save()) << "a save inside a batch is deferred, not failed";
        {
            PreferenceStore::Batch inner(store);
            store.SetInt("COINS", 40);
            store.Save();
        }
        store.SetInt("KEYS", 2);
        // The inner batch has closed by now; only the outermost close may write.
        EXPECT_EQ(counter.saves, 0);
        EXPECT_EQ(PreferenceStore(tmp.path()).GetInt("LEVEL"), 1) << "nothing on disk before the close";
    }
    EXPECT_EQ(counter.saves, 1);
    EXPECT_FALSE(store.dirty());
    PreferenceStore onDisk(tmp.path());
    EXPECT_EQ(onDisk.GetInt("LEVEL"), 2);
    EXPECT_EQ(onDisk.GetInt("COINS"), 40);
    EXPECT_EQ(onDisk.GetInt("KEYS"), 2);
    { PreferenceStore::Batch unchanged(store); }
    EXPECT_EQ(counter.saves, 1) << "a batch without changes writes nothing";
}

TEST(PreferenceBatch, AFailedCloseIsReportedAndTheValuesStayUnsaved) {
    TempDir tmp;
    tmp.Write("occupied", "a file where the data folder should be");
    PreferenceStore store(tmp.File("occupied/cirrus"));
    PreferenceStore::Batch batch(store);
    store.SetInt("LEVEL", 9);
    LogCapture log;
    // Commit closes the batch early and returns the result of the save, which a destructor could
    // not report.
    EXPECT_FALSE(batch.Commit());
    EXPECT_TRUE(store.dirty());
    // The depth must drop even when the save fails, or later saves would go on being deferred.
    EXPECT_EQ(store.batchDepth(), 0);
    // This returns true although LEVEL is still unsaved: the batch is already closed, so there is
    // no second attempt.
    EXPECT_TRUE(batch.Commit()) << "closing twice does nothing";
}

TEST(PreferenceBatch, PlayerPrefsBatchHoldsBackTheFlushesOfPauseAndThePolicy) {
    TempDir tmp;
    PlayerPrefs::Open(tmp.path());
    SaveCounter counter;
    {
        PlayerPrefs::Batch batch;
        PlayerPrefs::SetInt("LEVEL", 3);
        PlayerPrefs::Save();
        Application::NotifyPause(true);
        Application::NotifyPause(false);
        PlayerPrefs::Update(1000.0);
        // Set after the held-back flushes, yet it must be part of the same single save.
        PlayerPrefs::SetInt("COINS", 70);
        EXPECT_EQ(counter.saves, 0);
    }
    EXPECT_EQ(counter.saves, 1);
    PreferenceStore onDisk(tmp.path());
    EXPECT_EQ(onDisk.GetInt("LEVEL"), 3);
    EXPECT_EQ(onDisk.GetInt("COINS"), 70);
    // Moves the static PlayerPrefs off this test's folder, so later tests do not write there.
    PlayerPrefs::UseMemoryStore();
}

TEST(FlushPolicy, FlushesAfterQuietTimeOrAtTheLatestAfterMaxTime) {
    struct Case {
        const char* name;
        std::vector<double> changes;  // times of a change
        double expectedFlush;         // first time the policy saves; <0 never
    };
    // The expected times follow from 2 seconds of quiet and a limit of 10 seconds: a change at 1.0
    // flushes at 3.0, and a burst ending at 2.5 flushes at 4.5. Changes every half second never
    // leave 2 quiet seconds, so the limit, counted from the first change at 0, forces the flush at
    // 10.0.
    const Case cases[] = {
        {"nothing changed", {}, -1},
        {"one change", {1.0}, 3.0},
        {"burst then quiet", {1.0, 1.5, 2.0, 2.5}, 4.5},
        {"changes every half second",
         {0,   0.5, 1,   1.5, 2,   2.5, 3,   3.5, 4,    4.5, 5,    5.5, 6,
          6.5, 7,   7.5, 8,   8.5, 9,   9.5, 10,  10.5, 11,  11.5, 12},
         10.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PreferenceStore store{std::string()};
        FlushPolicy policy;
        double flushedAt = -1;
        size_t next = 0;
        int value = 0;
        // Simulates up to 20 seconds at 60 frames a second and stops at the first flush. If there
        // is none, flushedAt keeps its -1, which is what the case without changes expects.
        for (int frame = 0; frame <= 20 * 60 && flushedAt < 0; ++frame) {
            double now = frame / 60.0;
            // The small margin keeps rounding from pushing a change that is due exactly on a frame
            // to the next one.
            while (next < c.changes.size() && c.changes[next] <= now + 1e-9) {
                // The value has to differ each time, because setting the same value again does not
                // make the store dirty.
                store.SetInt("COUNTER", ++value);
                ++next;
            }
            if (policy.Tick(store, now)) flushedAt = now;
        }
        // The policy can act only when it is ticked, so a flush may come up to one frame late.
        EXPECT_NEAR(flushedAt, c.expectedFlush, 1.0 / 60 + 1e-9);
    }
}

TEST(PlayerPrefs, FlushesToDiskWhenTheApplicationPausesOrQuits) {
    for (bool viaQuit : {false, true}) {
        SCOPED_TRACE(viaQuit ? "quit" : "pause");
        TempDir tmp;
        PlayerPrefs::Open(tmp.path());
        PlayerPrefs::SetInt("COINS", 120);
        EXPECT_FALSE(fs::exists(tmp.File(PreferenceStore::kFileName)));
        // Added after the store opened, as the game's own listeners are; what they write
        // while the app pauses or quits must still be flushed.
        int pauseWriter = Application::AddPauseListener([](bool p) {
            // Writes on the pause but not on the resume, so the value has to reach the disk with
            // the flush of the pause itself.
            if (p) PlayerPrefs::SetInt("PLAY_TIME_TOTAL", 7);
        });
        int quitWriter = Application::AddQuitListener([] { PlayerPrefs::SetInt("PLAY_TIME_TOTAL", 7); });
        if (viaQuit) {
            Application::NotifyQuit();
        } else {
            Application::NotifyPause(true);
            // Resumes again, so the paused state does not carry over into the next pass or test.
            Application::NotifyPause(false);
        }
        PreferenceStore onDisk(tmp.path());
        EXPECT_EQ(onDisk.GetInt("COINS"), 120);
        EXPECT_EQ(onDisk.GetInt("PLAY_TIME_TOTAL"), 7);
        // Listeners are process-wide; left in place, they would keep writing PLAY_TIME_TOTAL in
        // the second pass and in later tests.
        Application::RemoveListener(pauseWriter);
        Application::RemoveListener(quitWriter);
        PlayerPrefs::UseMemoryStore();
    }
}

TEST(PlayerPrefs, UpdateFlushesOnTheQuietPolicy) {
    TempDir tmp;
    PlayerPrefs::Open(tmp.path());
    PlayerPrefs::SetString("SKY", "Sky_3");
    // The first Update after the change starts the quiet time. At 101.0 one second has passed, too
    // little to flush; at 102.5 it is 2.5 seconds, past the 2 that are needed.
    PlayerPrefs::Update(100.0);
    PlayerPrefs::Update(101.0);
    EXPECT_FALSE(fs::exists(tmp.File(PreferenceStore::kFileName)));
    PlayerPrefs::Update(102.5);
    EXPECT_EQ(PreferenceStore(tmp.path()).GetString("SKY"), "Sky_3");
    PlayerPrefs::UseMemoryStore();
}

// The test runner gives every test empty preferences; these two run in order.
TEST(PlayerPrefs, ValuesDoNotLeakBetweenTestsA) { PlayerPrefs::SetInt("LEVEL", 12); }
TEST(PlayerPrefs, ValuesDoNotLeakBetweenTestsB) { EXPECT_FALSE(PlayerPrefs::HasKey("LEVEL")); }
