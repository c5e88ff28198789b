#pragma once
// Event<Args...>: a code-level event. Handlers run in the order they were added. A handler
// removed while the event is raised is not called afterwards; one added while raising waits
// for the next raise; a handler may even destroy the event's owner. Main thread only.
//
//   engine::Event<int> LevelUpdated;
//   auto id = LevelUpdated.Add([](int level) { ... });     // remove with Remove(id)
//   LevelUpdated.Add(this, &LevelLabel::OnLevel);          // remove with Remove(this, &LevelLabel::OnLevel)
//   LevelUpdated.Raise(7);                                 // or LevelUpdated(7)
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/RunState.h"

namespace engine {

// Tells a running raise that its event was destroyed by one of the handlers (a component
// whose event destroys the component itself), so it stops instead of touching freed memory.
// Copies get a token of their own.
class LifeToken {
public:
    LifeToken() = default;
    LifeToken(const LifeToken&) : LifeToken() {}
    // Assigning keeps this token: it belongs to the event object, not to its value.
    LifeToken& operator=(const LifeToken&) { return *this; }  // NOLINT(bugprone-unhandled-self-assignment)
    ~LifeToken() { *_alive = false; }
    std::shared_ptr<const bool> Watch() const { return _alive; }

private:
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using Id = std::uint64_t;

    Event() = default;
    // Created with one handler (e.g. an empty one), like the game's change events.
    explicit Event(Handler initial) { Add(std::move(initial)); }

    Id Add(Handler h) {
        Id id = _nextId++;
        _entries.push_back({id, std::move(h), nullptr, {}});
        return id;
    }

    // Member-function handler, removable by (object, method).
    template <class T>
    Id Add(T* object, void (T::*method)(Args...)) {
        Id id = Add([object, method](Args... a) { (object->*method)(a...); });
        Entry& e = _entries.back();
        e.owner = object;
        e.method = KeyOf(method);
        return id;
    }

    void Remove(Id id) {
        for (auto& e : _entries)
            if (e.id == id) Drop(e);
        Compact();
    }

    template <class T>
    void Remove(T* object, void (T::*method)(Args...)) {
        MethodKey key = KeyOf(method);
        for (auto& e : _entries)
            if (e.id && e.owner == object && e.method == key) {
                Drop(e);
                break;  // one registration per Remove, like -=
            }
        Compact();
    }

    void Clear() {
        for (auto& e : _entries) Drop(e);
        Compact();
    }

    void Raise(Args... args) {
        std::shared_ptr<const bool> alive = _life.Watch();
        ++_raising;
        std::size_t n = _entries.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (!_entries[i].id) continue;
            Handler h = _entries[i].handler;  // a handler may remove itself while running
            h(args...);
            if (!*alive) return;  // a handler destroyed this event
        }
        --_raising;
        Compact();
    }
    void operator()(Args... args) { Raise(std::forward<Args>(args)...); }

    std::size_t count() const {
        std::size_t n = 0;
        for (const auto& e : _entries) n += e.id ? 1 : 0;
        return n;
    }

protected:
    // Drops every handler added after the one with this id (ids count up from 1).
    void RemoveAddedAfter(Id last) {
        for (auto& e : _entries)
            if (e.id > last) Drop(e);
        Compact();
    }
    Id lastId() const { return _nextId - 1; }

private:
    using MethodKey = std::vector<unsigned char>;
    struct Entry {
        Id id;
        Handler handler;
        const void* owner;
        MethodKey method;
    };
    template <class M>
    static MethodKey KeyOf(M m) {
        MethodKey k(sizeof(M));
        std::memcpy(k.data(), &m, sizeof(M));
        return k;
    }
    void Drop(Entry& e) {
        e.id = 0;
        e.owner = nullptr;
    }
    void Compact() {
        if (_raising) return;
        std::erase_if(_entries, [](const Entry& e) { return e.id == 0; });
    }

    std::vector<Entry> _entries;
    Id _nextId = 1;
    int _raising = 0;
    LifeToken _life;
};

// A static change event of the game, made with its initial handler:
//   static inline engine::RunEvent<int> CoinsUpdated{[](int) {}};
// Handlers added during a run are dropped when the run ends (RunState), so none leaks into
// the next run; the handlers it was made with stay.
template <class... Args>
class RunEvent : public Event<Args...> {
public:
    using typename Event<Args...>::Handler;
    RunEvent() : _reset(Register()) {}
    explicit RunEvent(Handler initial) : Event<Args...>(std::move(initial)), _reset(Register()) {}
    ~RunEvent() { RunState::Unregister(_reset); }
    RunEvent(const RunEvent&) = delete;
    RunEvent& operator=(const RunEvent&) = delete;

private:
    int Register() {
        const typename Event<Args...>::Id kept = this->lastId();
        return RunState::Register(RunOrder::Default, [this, kept] { this->RemoveAddedAfter(kept); });
    }
    int _reset;
};

}  // namespace engine
