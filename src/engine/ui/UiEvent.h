#pragma once
// Code-level listeners of an interface control (a button's click, a slider's value). The
// listeners authored in screen files are the control's AuthoredEvent beside it; the control
// raises both. Listeners may add or remove listeners while being called.
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;
    // Returns an id for RemoveListener.
    int AddListener(Listener fn) {
        listeners.push_back({++lastId, std::move(fn)});
        return lastId;
    }
    void RemoveListener(int id) {
        for (auto& l : listeners)
            if (l.first == id) l.second = nullptr;
    }
    void RemoveAllListeners() {
        for (auto& l : listeners) l.second = nullptr;
    }
    int listenerCount() const {
        int n = 0;
        for (const auto& l : listeners) n += l.second ? 1 : 0;
        return n;
    }
    void Invoke(Args... args) {
        // Copy, so listeners added while raising wait for the next raise.
        auto current = listeners;
        for (auto& l : current)
            if (l.second && IsLive(l.first)) l.second(args...);
        Compact();
    }

private:
    bool IsLive(int id) const {
        for (const auto& l : listeners)
            if (l.first == id) return static_cast<bool>(l.second);
        return false;
    }
    void Compact() {
        std::erase_if(listeners, [](const auto& l) { return !l.second; });
    }
    std::vector<std::pair<int, Listener>> listeners;
    int lastId = 0;
};

}  // namespace engine
