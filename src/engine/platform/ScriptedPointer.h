#pragma once
// A finger played from a script, for tests, the sandbox and the autoplayer.
// Keys are timed presses, moves and releases in viewport units (0..1, origin lower left);
// while the pointer is held, its position is interpolated between consecutive keys, so a
// script of a few keys gives a smooth drag.
#include <string>
#include <vector>

#include "engine/core/Vector.h"

namespace engine {

class ScriptedPointer {
public:
    struct Key {
        enum class Kind { Down, Move, Up };
        float t = 0.0f;  // seconds since the script started
        Kind kind = Kind::Move;
        Vector2 viewport;
    };

    ScriptedPointer() = default;
    explicit ScriptedPointer(std::vector<Key> keys);
    // Parses a JSON array of {"t":s,"pointer":"down"|"move"|"up","x":…,"y":…}.
    // Returns false and sets error on bad input.
    static bool Parse(const std::string& json, ScriptedPointer& out, std::string& error);

    // Pushes the events due at time t (seconds since the script started) into Input, using
    // the current screen size. Call once per frame before Input::BeginFrame.
    void Feed(float t);
    bool finished() const { return next_ >= keys_.size(); }
    const std::vector<Key>& keys() const { return keys_; }

private:
    std::vector<Key> keys_;
    size_t next_ = 0;
    bool held_ = false;
};

}  // namespace engine
