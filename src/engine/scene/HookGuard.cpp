#include "engine/scene/HookGuard.h"

#include <string>
#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace engine {

void ReportHookException(const Component* component, const char* hook, const char* what) noexcept {
    try {
        std::string type = component ? DemangledTypeName(typeid(*component)) : "Component";
        std::string object = component && component->gameObject() ? component->gameObject()->name() : "?";
        Log::Error("Exception in " + type + "." + hook + " on '" + object + "': " + what);
    } catch (...) {
        // Nothing more can be said when even the report cannot be made.
    }
}

}  // namespace engine
