#pragma once
// Behaviour: a component with an enabled flag and routines (C++20 coroutines, see
// engine/time/Routine.h). Disabling a behaviour stops its updates but not its routines;
// deactivating or destroying its object stops both.
#include "engine/scene/Component.h"
#include "engine/time/Routine.h"

namespace engine {

class Behaviour : public Component {
public:
    bool enabled() const { return _enabled; }
    void enabled(bool v);
    bool enabledSelf() const override { return _enabled; }

    // Runs the routine at once up to its first wait. Fails (empty handle, error logged) when
    // the object is not active in the hierarchy.
    Coroutine StartCoroutine(Routine routine);
    // Stops one routine of this behaviour; an empty or finished handle is ignored.
    void StopCoroutine(Coroutine handle);
    bool IsRunning(Coroutine handle) const;
    void StopAllCoroutines();

private:
    bool _enabled = true;
};

}  // namespace engine
