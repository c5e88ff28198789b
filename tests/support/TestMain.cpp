// Test entry point: quiet engine log on stderr unless CIRRUS_TEST_LOG is set.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/RunState.h"
#include "engine/platform/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/services/AdSettings.h"

namespace {

// Every test starts as a fresh process would: a fresh run (clock, input, the game's event
// handlers, caches), no overrides, and empty preferences in memory, so no test touches the
// player's real file and nothing leaks from one test into the next. Tests that need a file
// open their own.
void FreshProcess() {
    engine::PlayerPrefs::Reset();  // unsaved: the last test's folder may be gone
    engine::RunState::EndRun();
    engine::Application::Reset();
    engine::PlayerPrefs::Reset();
}

class FreshRun : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { FreshProcess(); }
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (!std::getenv("CIRRUS_TEST_LOG")) engine::Log::SetStderr(false);
    FreshProcess();
    // Adverts in tests come from the scripted double: instant, no overlay, never waiting.
    com::quivo::game::AdSettings::Override("scripted");
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshRun);
    return RUN_ALL_TESTS();
}
