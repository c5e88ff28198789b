// Test entry point: quiet engine log on stderr unless CIRRUS_TEST_LOG is set.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Log.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (!std::getenv("CIRRUS_TEST_LOG")) engine::Log::SetStderr(false);
    return RUN_ALL_TESTS();
}
