#pragma once
// Checked reads of the integers the game keeps in the preference store. A save can hold
// anything (an old version, a hand edit, a damaged disk): a value outside the range the
// game can play on is logged once per read as an error naming the key, and the nearest
// valid value is used instead. Reading never writes the store.
#include <climits>
#include <string>

namespace com::quivo::game {

// The stored value under key (defaultValue when absent), clamped to [lo, hi] with an error
// line when it lay outside.
int ReadStoredInt(const std::string& key, int defaultValue, int lo, int hi);

// a + b, held at INT_MIN / INT_MAX instead of wrapping.
constexpr int SaturatingAdd(int a, int b) {
    if (b > 0 && a > INT_MAX - b) return INT_MAX;
    if (b < 0 && a < INT_MIN - b) return INT_MIN;
    return a + b;
}

}  // namespace com::quivo::game
