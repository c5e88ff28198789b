#include "game/services/RealtimeQueue.h"

#include "engine/time/Time.h"

namespace com::quivo::game {

void RealtimeQueue::After(double seconds, std::function<void()> action) {
    _pending.push_back({engine::Time::realtimeAsDouble() + seconds, _next++, std::move(action)});
}

void RealtimeQueue::RunDue() {
    const double now = engine::Time::realtimeAsDouble();
    const long queuedBefore = _next;
    while (true) {
        // The earliest due action queued before this call; ties keep their queue order.
        auto best = _pending.end();
        for (auto it = _pending.begin(); it != _pending.end(); ++it) {
            if (it->due > now || it->order >= queuedBefore) continue;
            if (best == _pending.end() || it->due < best->due ||
                (it->due == best->due && it->order < best->order))
                best = it;
        }
        if (best == _pending.end()) return;
        std::function<void()> action = std::move(best->action);
        _pending.erase(best);
        action();  // may queue more, or clear the queue
    }
}

}  // namespace com::quivo::game
