#include "engine/core/RunState.h"

#include <map>
#include <utility>

namespace engine {

namespace {

struct Registry {
    int nextId = 1;
    std::map<std::pair<int, int>, std::function<void()>> resets;  // (order, id): call order
};

// Never destroyed: static events unregister from their destructors at process exit.
Registry& Resets() {
    static Registry* registry = new Registry();
    return *registry;
}

}  // namespace

int RunState::Register(int order, std::function<void()> reset) {
    Registry& r = Resets();
    const int id = r.nextId++;
    r.resets.emplace(std::make_pair(order, id), std::move(reset));
    return id;
}

void RunState::Unregister(int id) {
    auto& resets = Resets().resets;
    for (auto it = resets.begin(); it != resets.end(); ++it)
        if (it->first.second == id) {
            resets.erase(it);
            return;
        }
}

void RunState::EndRun() {
    // A copy: a reset may register or unregister others.
    const auto resets = Resets().resets;
    for (const auto& [key, reset] : resets) reset();
}

}  // namespace engine
