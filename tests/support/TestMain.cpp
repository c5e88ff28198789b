// Test entry point: quiet engine log on stderr unless CIRRUS_TEST_LOG is set.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (!std::getenv("CIRRUS_TEST_LOG")) engine::Log::SetStderr(false);
    // No test touches the player's real preferences; tests that need a file open their own.
    engine::PlayerPrefs::UseMemoryStore();
    return RUN_ALL_TESTS();
}
