#pragma once
// JSON numbers from content turned into int and float without wrapping or an undefined
// cast: 4294967297 is not 1, 1e300 is not a float, 2^64-1 is not -1.
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

namespace engine {

// A whole number (also written as 3.0) that fits an int; false otherwise.
inline bool JsonToInt(const nlohmann::json& j, int& out) {
    constexpr std::int64_t lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    if (j.is_number_unsigned()) {
        if (j.get<std::uint64_t>() > static_cast<std::uint64_t>(hi)) return false;
        out = static_cast<int>(j.get<std::uint64_t>());
        return true;
    }
    if (j.is_number_integer()) {
        const std::int64_t v = j.get<std::int64_t>();
        if (v < lo || v > hi) return false;
        out = static_cast<int>(v);
        return true;
    }
    if (j.is_number_float()) {
        const double d = j.get<double>();
        if (!(d >= static_cast<double>(lo) && d <= static_cast<double>(hi)) || d != std::floor(d))
            return false;
        out = static_cast<int>(d);
        return true;
    }
    return false;
}

// A number within the range of float; false otherwise.
inline bool JsonToFloat(const nlohmann::json& j, float& out) {
    if (!j.is_number()) return false;
    const double d = j.get<double>();
    if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max()))) return false;
    out = static_cast<float>(d);
    return true;
}

}  // namespace engine
