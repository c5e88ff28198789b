/*
 * Checks a JSON pointer script once, then replays it against a rising clock. Load reads the file
 * and hands it to Parse, which accepts only events in time order, with a down before any move or
 * up; PositionAt and Advance rely on that. Advance moves a cursor over the events, while
 * PositionAt searches from the start and changes no state.
 */
#include "app/SandboxInputScript.h"

#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

namespace cirrus::app {

using engine::Vector2;

namespace {

// False when the key is missing, is not a number, or is too large for a float, such as 1e39, which
// turns infinite.
bool ReadNumber(const nlohmann::json& e, const char* key, float& out) {
    auto it = e.find(key);
    if (it == e.end() || !it->is_number()) return false;
    out = it->get<float>();
    return std::isfinite(out);
}

}  // namespace

bool SandboxInputScript::Parse(const nlohmann::json& doc, const std::string& source,
                               SandboxInputScript& out, std::string& error) {
    // Drops old events and rewinds the replay; after a failure out holds the events accepted
    // before the bad one.
    out = SandboxInputScript{};
    if (!doc.is_array()) {
        error = source + ": an input script is a JSON array of pointer events";
        return false;
    }
    bool held = false;
    float lastT = 0.0f;
    for (size_t i = 0; i < doc.size(); ++i) {
        const auto& e = doc[i];
        std::string where = source + ": event " + std::to_string(i) + ": ";
        if (!e.is_object()) {
            error = where + "expected an object {\"t\", \"pointer\", \"x\", \"y\"}";
            return false;
        }
        Event ev;
        if (!ReadNumber(e, "t", ev.t) || ev.t < 0.0f) {
            error = where + "\"t\" must be a number of seconds >= 0";
            return false;
        }
        // Equal times pass, so a move and an up may share a moment.
        if (ev.t < lastT) {
            error = where + "\"t\" goes back in time (" + std::to_string(ev.t) + " after " +
                    std::to_string(lastT) + "); sort the events by time";
            return false;
        }
        auto kind = e.find("pointer");
        std::string k = kind != e.end() && kind->is_string() ? kind->get<std::string>() : "";
        if (k == "down") ev.kind = Kind::Down;
        else if (k == "move") ev.kind = Kind::Move;
        else if (k == "up") ev.kind = Kind::Up;
        else {
            error = where + "\"pointer\" must be \"down\", \"move\" or \"up\"";
            return false;
        }
        if (!ReadNumber(e, "x", ev.position.x) || !ReadNumber(e, "y", ev.position.y)) {
            error = where + "\"x\" and \"y\" must be numbers (viewport units, 0 to 1)";
            return false;
        }
        if (ev.position.x < 0.0f || ev.position.x > 1.0f || ev.position.y < 0.0f ||
            ev.position.y > 1.0f) {
            error = where + "the position lies off the screen; viewport units run from 0 to 1";
            return false;
        }
        if (ev.kind == Kind::Down && held) {
            error = where + "\"down\" while the pointer is already down; add an \"up\" first";
            return false;
        }
        if (ev.kind != Kind::Down && !held) {
            error = where + "\"" + k + "\" while the pointer is up; start with \"down\"";
            return false;
        }
        // A script may end with the pointer still held; no closing "up" is demanded.
        held = ev.kind != Kind::Up;
        lastT = ev.t;
        out.events_.push_back(ev);
    }
    return true;
}

// When the file cannot be opened or is not JSON, out is left as it was.
bool SandboxInputScript::Load(const std::string& path, SandboxInputScript& out, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot open the input script";
        return false;
    }
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded()) {
        error = path + ": not valid JSON";
        return false;
    }
    return Parse(doc, path, out, error);
}

bool SandboxInputScript::PositionAt(float t, Vector2& position) const {
    // The last event at or before t decides whether the pointer is held.
    size_t i = events_.size();
    for (size_t k = 0; k < events_.size() && events_[k].t <= t; ++k) i = k;
    if (i == events_.size() || events_[i].kind == Kind::Up) return false;
    const Event& a = events_[i];
    // Held past the last event, the pointer rests at that event's position.
    if (i + 1 == events_.size()) {
        position = a.position;
        return true;
    }
    const Event& b = events_[i + 1];
    float span = b.t - a.t;
    // With a down at 1.0 s and x 0.2, then an event at 2.0 s and x 0.6, t = 1.25 gives f = 0.25
    // and x = 0.3. The next event may be an up, so the drag runs on to the point of release.
    float f = span > 0.0f ? (t - a.t) / span : 1.0f;
    position = Vector2::Lerp(a.position, b.position, f);
    return true;
}

std::vector<SandboxInputScript::Event> SandboxInputScript::Advance(float t) {
    std::vector<Event> out;
    for (; next_ < events_.size() && events_[next_].t <= t; ++next_) {
        // Scripted moves are passed over, since the one move below stands for them. A down at 0.00
        // and an up at 0.01 both come out at t = 0.016, with no move after them because the
        // pointer is up again.
        if (events_[next_].kind != Kind::Move) out.push_back(events_[next_]);
    }
    Vector2 p;
    if (PositionAt(t, p)) out.push_back(Event{t, Kind::Move, p});
    return out;
}

}  // namespace cirrus::app
