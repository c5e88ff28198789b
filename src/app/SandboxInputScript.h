#pragma once
// A scripted finger for the sandbox: a list of pointer events in viewport units (0..1 from
// the lower left), replayed frame by frame. While the pointer is held, its position between
// two events is interpolated linearly, so a script of a few points gives a smooth drag.
//
// File format: a JSON array of {"t": seconds, "pointer": "down"|"move"|"up", "x": .., "y": ..}
// with non-decreasing times; "move" and "up" only while the pointer is down.
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Vector.h"

namespace cirrus::app {

class SandboxInputScript {
public:
    enum class Kind { Down, Move, Up };
    struct Event {
        float t = 0.0f;  // seconds from the start of the run
        Kind kind = Kind::Move;
        engine::Vector2 position;  // viewport units
    };

    // Parses a script; on failure returns false and says which event is wrong and why.
    // `source` names the script in the message (a file path).
    static bool Parse(const nlohmann::json& doc, const std::string& source, SandboxInputScript& out,
                      std::string& error);
    static bool Load(const std::string& path, SandboxInputScript& out, std::string& error);

    const std::vector<Event>& events() const { return events_; }

    // The pointer events for the frame at time t (seconds): every scripted down and up not
    // yet replayed with time <= t, in order, then, while the pointer is held, one move to the
    // interpolated position at t. Call with non-decreasing t.
    std::vector<Event> Advance(float t);

    // Interpolated position of a held pointer at time t; false when it is up at t.
    bool PositionAt(float t, engine::Vector2& position) const;

private:
    std::vector<Event> events_;
    size_t next_ = 0;  // first event not yet replayed
};

}  // namespace cirrus::app
