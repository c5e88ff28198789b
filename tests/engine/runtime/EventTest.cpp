// Code-level events: order, removal while raising, member handlers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/Event.h"

namespace {

struct Listener {
    std::vector<int> got;
    void On(int v) { got.push_back(v); }
};

TEST(Event, HandlersRunInOrderAndRemovalTakesEffectMidRaise) {
    engine::Event<int> e{[](int) {}};
    std::vector<std::string> log;
    engine::Event<int>::Id second = 0;
    e.Add([&](int v) {
        log.push_back("first " + std::to_string(v));
        e.Remove(second);                             // removed before its turn: not called
        e.Add([&](int) { log.push_back("added"); });  // waits for the next raise
    });
    second = e.Add([&](int) { log.push_back("second"); });
    e.Raise(1);
    EXPECT_EQ(log, (std::vector<std::string>{"first 1"}));
    log.clear();
    e(2);
    EXPECT_EQ(log, (std::vector<std::string>{"first 2", "added"}));
}

TEST(Event, MemberHandlersAreRemovedByObjectAndMethod) {
    engine::Event<int> e;
    Listener a, b;
    e.Add(&a, &Listener::On);
    e.Add(&b, &Listener::On);
    e.Raise(1);
    e.Remove(&a, &Listener::On);
    e.Remove(&a, &Listener::On);  // already gone: nothing happens
    e.Raise(2);
    EXPECT_EQ(a.got, (std::vector<int>{1}));
    EXPECT_EQ(b.got, (std::vector<int>{1, 2}));
    EXPECT_EQ(e.count(), 1u);
}

TEST(Event, AHandlerMayDestroyTheEventsOwner) {
    struct Owner {
        engine::Event<> clicked;
    };
    auto owner = std::make_unique<Owner>();
    int calls = 0;
    owner->clicked.Add([&] {
        ++calls;
        owner.reset();  // e.g. a button whose click closes its own screen
    });
    owner->clicked.Add([&] { ++calls; });  // gone with its event: never runs
    owner->clicked.Raise();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(owner, nullptr);
}

}  // namespace
