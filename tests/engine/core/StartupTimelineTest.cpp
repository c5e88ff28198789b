// The start's phase marks: in order, and bounded for runs that never report a first frame
// (per-frame marks must not grow with every frame of a long run).
#include <gtest/gtest.h>

#include "engine/core/StartupTimeline.h"

using namespace engine;

TEST(StartupTimeline, MarksInOrderAndStopsRecordingInsteadOfGrowingWithEveryFrame) {
    if (!StartupTimeline::open()) GTEST_SKIP() << "another test in this program closed the timeline";
    StartupTimeline::Mark("window");
    StartupTimeline::Mark("scene");
    const std::string first = StartupTimeline::Summary();
    const auto window = first.find("window "), scene = first.find("scene ");
    ASSERT_NE(window, std::string::npos) << first;
    ASSERT_NE(scene, std::string::npos) << first;
    EXPECT_LT(window, scene) << first;
    EXPECT_NE(first.find("(total "), std::string::npos) << first;

    for (int frame = 0; frame < 100000; ++frame) StartupTimeline::Mark("render");
    EXPECT_FALSE(StartupTimeline::open());
    EXPECT_LT(StartupTimeline::Summary().size(), 2000u) << "a long run keeps a bounded record";
}
