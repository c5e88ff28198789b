// Test entry point: quiet engine log on stderr unless CIRRUS_TEST_LOG is set.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/services/AdSettings.h"

namespace {

// Every test starts with empty preferences in memory: no test touches the player's real
// file, and no value leaks from one test into the next. Tests that need a file open their own.
class FreshPreferences : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { engine::PlayerPrefs::Reset(); }
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (!std::getenv("CIRRUS_TEST_LOG")) engine::Log::SetStderr(false);
    engine::PlayerPrefs::Reset();
    // Adverts in tests come from the scripted double: instant, no overlay, never waiting.
    com::quivo::game::AdSettings::Override("scripted");
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshPreferences);
    return RUN_ALL_TESTS();
}
