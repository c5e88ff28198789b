#pragma once
// Runs one lifecycle or physics hook of a component. An exception escaping it is logged with
// the component, its object and the hook, and the frame goes on: one faulty component (or a
// bad content file it reads) never takes the whole game down.
#include <exception>

namespace engine {

class Component;

void ReportHookException(const Component* component, const char* hook, const char* what) noexcept;

template <class F>
void RunHook(const Component* component, const char* hook, F&& f) noexcept {
    try {
        f();
    } catch (const std::exception& e) {
        ReportHookException(component, hook, e.what());
    } catch (...) {
        ReportHookException(component, hook, "unknown exception");
    }
}

}  // namespace engine
