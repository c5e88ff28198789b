#pragma once
// Coin amounts as the counters and banners show them.
#include <string>

namespace com::quivo::game {

// "+N" (built by appending: GCC 12 warns falsely on "+" + std::to_string).
inline std::string Plus(int n) {
    std::string s = std::to_string(n);
    s.insert(s.begin(), '+');
    return s;
}

}  // namespace com::quivo::game
