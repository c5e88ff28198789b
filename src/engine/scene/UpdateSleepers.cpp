#include "engine/scene/UpdateSleepers.h"

#include <algorithm>

#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"

namespace engine {

void UpdateSleepers::Add(Component* sleeper) {
    if (sleeper && std::find(_sleepers.begin(), _sleepers.end(), Ref<Component>(sleeper)) == _sleepers.end())
        _sleepers.emplace_back(sleeper);
}

void UpdateSleepers::WakeAll() {
    // Moved out first: a woken component may ask to sleep here again.
    auto sleepers = std::move(_sleepers);
    _sleepers.clear();
    for (const Ref<Component>& ref : sleepers)
        if (Component* c = ref.get())
            if (Scene* s = c->scene()) s->WakeUpdate(c);
}

}  // namespace engine
