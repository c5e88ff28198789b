/*
 * Plays a timed list of pointer keys into Input as if one finger made them. Parse checks the JSON
 * and builds the object, the constructor sorts the keys by time, and Feed pushes those that are
 * due. Feed must run before Input::BeginFrame for its events to count in that frame.
 */
#include "engine/platform/ScriptedPointer.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/platform/Input.h"

namespace engine {

namespace {

// Uses the screen size at the moment of the push: x 0.5 on a width of 1080 gives 540.
Vector2 ToPixels(Vector2 viewport) {
    return {viewport.x * static_cast<float>(Input::screenWidth()),
            viewport.y * static_cast<float>(Input::screenHeight())};
}

void PushAt(PointerEvent::Kind kind, Vector2 viewport) {
    PointerEvent e;
    e.kind = kind;
    e.position = ToPixels(viewport);
    e.pointerId = 0;  // one scripted finger
    Input::Push(e);
}

}  // namespace

ScriptedPointer::ScriptedPointer(std::vector<Key> keys) : keys_(std::move(keys)) {
    // The stable sort keeps keys with equal times in script order, so a down and an up at the same
    // time do not swap.
    std::stable_sort(keys_.begin(), keys_.end(), [](const Key& a, const Key& b) { return a.t < b.t; });
}

bool ScriptedPointer::Parse(const std::string& text, ScriptedPointer& out, std::string& error) {
    // With exceptions off, bad JSON comes back as a discarded value, which the next test turns
    // into an error text.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_array()) {
        error = "input script must be a JSON array of pointer keys";
        return false;
    }
    std::vector<Key> keys;
    for (size_t i = 0; i < doc.size(); ++i) {
        const auto& k = doc[i];
        std::string where = "key " + std::to_string(i);
        if (!k.is_object() || !k.contains("t") || !k["t"].is_number() || !k.contains("pointer") ||
            !k["pointer"].is_string()) {
            error = where + ": needs a number \"t\" and a string \"pointer\"";
            return false;
        }
        Key key;
        key.t = k["t"].get<float>();
        std::string kind = k["pointer"].get<std::string>();
        if (kind == "down")
            key.kind = Key::Kind::Down;
        else if (kind == "move")
            key.kind = Key::Kind::Move;
        else if (kind == "up")
            key.kind = Key::Kind::Up;
        else {
            error = where + ": \"pointer\" must be \"down\", \"move\" or \"up\", not \"" + kind + "\"";
            return false;
        }
        // A missing coordinate becomes 0.5, the middle of the screen.
        key.viewport = {k.value("x", 0.5f), k.value("y", 0.5f)};
        keys.push_back(key);
    }
    // Assigned only once every key has passed, so a failed Parse leaves out as it was.
    out = ScriptedPointer(std::move(keys));
    return true;
}

void ScriptedPointer::Feed(float t) {
    // Pushes every key passed since the last call, so a long frame loses none. next_ only moves
    // forward; going back in time replays nothing.
    while (next_ < keys_.size() && keys_[next_].t <= t) {
        const Key& k = keys_[next_++];
        switch (k.kind) {
            case Key::Kind::Down:
                PushAt(PointerEvent::Kind::Down, k.viewport);
                held_ = true;
                break;
            case Key::Kind::Move:
                PushAt(PointerEvent::Kind::Move, k.viewport);
                break;
            case Key::Kind::Up:
                PushAt(PointerEvent::Kind::Up, k.viewport);
                held_ = false;
                break;
        }
    }
    // Between keys a held finger glides towards the next key.
    if (held_ && next_ > 0 && next_ < keys_.size()) {
        const Key& a = keys_[next_ - 1];
        const Key& b = keys_[next_];
        float span = b.t - a.t;
        // With keys at t = 1 and t = 2, Feed(1.5) gives u = 0.5, halfway between the two
        // positions.
        float u = span > 0.0f ? (t - a.t) / span : 1.0f;
        PushAt(PointerEvent::Kind::Move, Vector2::Lerp(a.viewport, b.viewport, u));
    }
}

}  // namespace engine
