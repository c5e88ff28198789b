#pragma once
// Raises a control's event from a copy of its listeners, so a listener may destroy the
// control itself (a close button that removes its popup at once) without the raise
// reading the freed event.
#include "engine/runtime/AuthoredEvent.h"

namespace engine {

template <class... Args>
void RaiseDetached(const AuthoredEvent<Args...>& event, Args... args) {
    AuthoredEvent<Args...> copy = event;  // NOLINT(performance-unnecessary-copy-initialization)
    copy.Invoke(args...);
}

}  // namespace engine
