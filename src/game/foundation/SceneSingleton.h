#pragma once
// One scene component per manager type, found in the active scene on first use and cached
// while it lives. Several components of the type, or none, are authoring errors: they are
// logged on every access and nothing is returned; a scene marked as a BareWorld (the ball
// sandbox) has none on purpose, and finding none there is no error.
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeName.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Scene.h"
#include "game/foundation/BareWorld.h"

template <typename T>
class SceneSingleton : public engine::Behaviour {
public:
    // The instance when the active scene has exactly one, quietly null otherwise (for code
    // that also runs in worlds built without the manager).
    static T* InstanceIfAny() {
        if (T* cached = instance.get()) return cached;
        engine::Scene* scene = engine::Scene::active();
        if (!scene) return nullptr;
        const std::vector<T*> found = scene->FindObjectsOfType<T>();
        if (found.size() != 1) return nullptr;
        instance = found.front();
        return found.front();
    }
    static T* Instance() {
        if (T* cached = instance.get()) return cached;
        engine::Scene* scene = engine::Scene::active();
        std::vector<T*> found;
        if (scene) found = scene->FindObjectsOfType<T>();
        const std::string typeName = engine::TypeName<T>();
        if (found.size() == 1) {
            instance = found.front();
            return found.front();
        }
        if (found.size() > 1) {
            engine::Log::Error("Object of type " + typeName + " is a Singleton but several (" +
                               std::to_string(found.size()) + ") were found in scene!");
            for (T* t : found)
                engine::Log::Error("Object Name - " + typeName + " --- " + t->gameObject()->name());
            return nullptr;
        }
        // A world built without the game leaves its managers out on purpose.
        if (!scene || !scene->FindObjectOfType<com::quivo::game::BareWorld>(true))
            engine::Log::Error(typeName);
        return nullptr;
    }

private:
    static inline engine::Ref<T> instance;
};
