#pragma once
// Actions due after a delay in real time (unscaled, so a paused game does not hold them),
// run in the order they fall due from the owner's frame update. The advert services deliver
// their callbacks through it, never from inside the call that caused them.
#include <functional>
#include <vector>

namespace com::quivo::game {

class RealtimeQueue {
public:
    // Runs `action` at the first RunDue at least `seconds` of real time from now.
    void After(double seconds, std::function<void()> action);
    // Runs every action that is due; actions queued meanwhile wait for a later call.
    void RunDue();
    void Clear() { _pending.clear(); }
    bool empty() const { return _pending.empty(); }

private:
    struct Pending {
        double due;
        long order;
        std::function<void()> action;
    };
    std::vector<Pending> _pending;
    long _next = 0;
};

}  // namespace com::quivo::game
