#pragma once
// Components whose Update sleeps (Scene::SleepUpdate) until something happens to the owner of
// this list: a renderer is drawn, a subtree's content changes. Each is listed once and woken
// once.
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class Component;

class UpdateSleepers {
public:
    void Add(Component* sleeper);
    bool empty() const { return _sleepers.empty(); }
    // Wakes every listed component still in its scene (Scene::WakeUpdate) and forgets them all.
    void WakeAll();

private:
    std::vector<Ref<Component>> _sleepers;
};

}  // namespace engine
