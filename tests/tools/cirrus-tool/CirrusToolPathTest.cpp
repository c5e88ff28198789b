// The authoring tool's commands, run in-process.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>

#include "cirrus-tool/PathCommand.h"

TEST(CirrusTool, PathPrintsOneSampleLinePerDistanceAndFailsOffThePath) {
    std::ostringstream out, err;
    EXPECT_EQ(cirrus::tool::RunPath("2,180,0,40", {0.0f, 1.0f, 1.5f}, out, err), 0);
    std::istringstream lines(out.str());
    std::string line;
    std::vector<nlohmann::json> rows;
    while (std::getline(lines, line)) rows.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(rows.size(), 3u);
    // dump() sorts the keys, so the order they were printed in does not matter, but number form
    // does: a printed 0.0 would not match 0.
    EXPECT_EQ(rows[0].dump(), R"({"distance":0,"position":[0,0,0],"roll":[0,0,0,1],"rotation":[0,0,0,1]})");
    // Half way round a half turn: heading sideways, a quarter of the bank rolled in.
    EXPECT_NEAR(rows[1]["position"][0].get<float>(), 0.6373f, 2e-4f);
    // After a quarter turn x and z are equal. An exact arc would give 2 / pi = 0.6366, which this
    // tolerance rejects.
    EXPECT_NEAR(rows[1]["position"][2].get<float>(), 0.6373f, 2e-4f);
    EXPECT_NEAR(rows[1]["rotation"][1].get<float>(), -0.7071f, 1e-4f);
    EXPECT_NEAR(rows[1]["roll"][0].get<float>(), -0.1736f, 1e-4f);  // sin(-20 deg / 2)
    EXPECT_EQ(rows[2]["distance"].get<float>(), 1.5f);

    std::ostringstream out2, err2;
    // Distances are handled in the given order: 1.0 prints, 2.5 exceeds the length of 2 and ends
    // the run, so the valid 0.5 prints nothing.
    EXPECT_NE(cirrus::tool::RunPath("2,0,0,0", {1.0f, 2.5f, 0.5f}, out2, err2), 0);
    EXPECT_EQ(err2.str(), "Length = 2 Distance = 2.5\n");
    const std::string printed = out2.str();
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1);  // the line before it

    std::ostringstream out3, err3;
    // A field that is not a number fails with a message showing the expected order of the four
    // values.
    EXPECT_NE(cirrus::tool::RunPath("2,zero,0,0", {0.0f}, out3, err3), 0);
    EXPECT_NE(err3.str().find("LENGTH,ANGLE,DIRECTION,TILT"), std::string::npos);
}
