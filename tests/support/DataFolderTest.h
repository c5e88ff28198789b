#pragma once
// A test whose player data lives in a folder on disk, as the program's does: the preferences
// are opened on it for the test (and go back to a store in memory after), and Restart() is
// the program killed and started again on the same folder.
#include <gtest/gtest.h>

#include "engine/prefs/PlayerPrefs.h"
#include "support/TempDir.h"

namespace cirrus::test {

struct DataFolderTest : ::testing::Test {
    TempDir data;
    void SetUp() override { engine::PlayerPrefs::Open(data.path()); }
    void TearDown() override { engine::PlayerPrefs::UseMemoryStore(); }
    // The next process: whatever is not on disk is gone, the store is read from the folder.
    void Restart() {
        engine::PlayerPrefs::Reset();
        engine::PlayerPrefs::Open(data.path());
    }
};

}  // namespace cirrus::test
