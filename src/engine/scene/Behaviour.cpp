/*
 * Keeps the enabled flag here and leaves the rest to the scene: refreshing the component, and
 * running routines in its scheduler under this behaviour as owner.
 */
#include "engine/scene/Behaviour.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

void Behaviour::enabled(bool v) {
    if (_enabled == v) return;
    _enabled = v;
    if (Scene* s = scene()) s->RefreshComponent(this);
}

Coroutine Behaviour::StartCoroutine(Routine routine) {
    Scene* s = scene();
    // scene() is null without a GameObject, so testing it first makes the gameObject() dereference
    // valid; name() below works either way.
    if (!s || !gameObject()->activeInHierarchy()) {
        Log::Error("Coroutine couldn't be started because the game object '" + name() + "' is inactive!");
        return {};
    }
    return s->routines().Start(this, std::move(routine));
}

void Behaviour::StopCoroutine(Coroutine handle) {
    if (Scene* s = scene()) s->routines().Stop(handle);
}

bool Behaviour::IsRunning(Coroutine handle) const {
    Scene* s = scene();
    return s && s->routines().IsRunning(handle);
}

void Behaviour::StopAllCoroutines() {
    if (Scene* s = scene()) s->routines().StopAll(this);
}

}  // namespace engine
