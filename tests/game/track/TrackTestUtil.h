/*
 * Turns reference files with one JSON value per line into engine vectors and quaternions, and
 * compares such values within a tolerance. Rows from ReadJsonLines go through V3 and Q, and Near
 * reports both sides in its failure message.
 */
#pragma once
// Helpers shared by the track tests: reference files and tolerant comparisons.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"
#include "support/TestPaths.h"

namespace tracktest {

inline std::vector<nlohmann::json> ReadJsonLines(const std::string& file) {
    std::ifstream in(std::string(CIRRUS_REFERENCE_DIR) + "/" + file);
    // A missing file fails the test but does not stop it: the caller gets an empty list, and a
    // loop over the rows runs zero times.
    EXPECT_TRUE(in.good()) << "missing reference file " << file;
    std::vector<nlohmann::json> out;
    std::string line;
    while (std::getline(in, line))
        if (!line.empty()) out.push_back(nlohmann::json::parse(line));
    return out;
}

inline engine::Vector3 V3(const nlohmann::json& j) {
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}
inline engine::Quaternion Q(const nlohmann::json& j) {
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>()};
}

inline ::testing::AssertionResult Near(engine::Vector3 a, engine::Vector3 b, float tol) {
    // The tolerance applies to each component, not to the distance. A NaN fails, since its
    // comparison is false.
    if (std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a << " vs " << b << " (tol " << tol << ")";
}

// Quaternions up to sign: q and -q are the same rotation.
inline ::testing::AssertionResult Near(engine::Quaternion a, engine::Quaternion b, float tol) {
    // For a = (0,0,0,1) and b = (0,0,0,-1) the dot product is -1, so b is negated and w differs by
    // 0.
    float s = engine::Quaternion::Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    if (std::fabs(a.x - s * b.x) <= tol && std::fabs(a.y - s * b.y) <= tol &&
        std::fabs(a.z - s * b.z) <= tol && std::fabs(a.w - s * b.w) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a << " vs " << b << " (tol " << tol << ")";
}

}  // namespace tracktest
