#pragma once
// GameObject: a named node of the scene with one Transform and an ordered list of
// components. Created by Scene::CreateGameObject (or a prefab load / Instantiate) and owned
// by its scene; destroyed with Destroy / DestroyImmediate. Hold other objects through
// Ref<GameObject>, which reads empty once the target is gone.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace engine {

class Scene;

class GameObject final : public Object {
public:
    ~GameObject() override;

    Transform* transform() const { return _transform; }
    Scene* scene() const { return _scene; }

    // Default "Untagged".
    const std::string& tag() const { return _tag; }
    void tag(std::string v) { _tag = std::move(v); }
    bool CompareTag(std::string_view t) const { return _tag == t; }
    // 0..31; out-of-range values are logged and ignored. Default 0.
    int layer() const { return _layer; }
    void layer(int v);

    bool activeSelf() const { return _activeSelf; }
    // Active itself and every ancestor active.
    bool activeInHierarchy() const;
    void SetActive(bool value);

    // Adds a component of type T (constructed with args) and, on an active object, runs its
    // Awake and OnEnable at once.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent<T>: T must derive from Component");
        static_assert(!std::is_same_v<T, Transform>, "every object already has one Transform");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        component->_frameHooks = Component::HooksOf<T>();
        return static_cast<T*>(AddComponent(std::move(component)));
    }
    Component* AddComponent(std::unique_ptr<Component> component);

    // The first component of type T (or derived from it), or null. Answers are remembered
    // per type until a component is added or removed, so per-frame lookups cost a short
    // scan instead of a dynamic_cast per component.
    template <class T>
    T* GetComponent() const {
        const void* key = LookupKey<T>();
        for (const ComponentLookup& l : _lookups)
            if (l.key == key) return static_cast<T*>(l.found);
        T* found = nullptr;
        for (const auto& c : _components)
            if ((found = dynamic_cast<T*>(c.get()))) break;
        if (!_destroying) _lookups.push_back({key, found});
        return found;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Searches this object, then its descendants depth first; inactive objects only when
    // includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // Searches this object, then its ancestors.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    // All components in order; index 0 is the Transform.
    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

private:
    friend class Scene;
    friend class Transform;
    GameObject(Scene* scene, std::string name);

    struct ComponentLookup {
        const void* key;  // LookupKey<T>()
        void* found;      // T*, or null when the object has no T
    };
    // One address per component type, the same in every translation unit.
    template <class T>
    static const void* LookupKey() {
        static const char key = 0;
        return &key;
    }
    void ForgetLookups() { _lookups.clear(); }

    Scene* _scene;
    Transform* _transform = nullptr;
    std::vector<std::unique_ptr<Component>> _components;
    mutable std::vector<ComponentLookup> _lookups;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _destroying = false;
    std::size_t _sceneIndex = 0;
};

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (int i = 0; i < _transform->childCount(); ++i) {
        GameObject* child = _transform->GetChild(i)->gameObject();
        if (!includeInactive && !child->activeSelf()) continue;
        if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy()) return out;
    struct Walk {
        static void Run(const GameObject* go, bool inactive, std::vector<T*>& out) {
            for (const auto& c : go->_components)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
            for (int i = 0; i < go->_transform->childCount(); ++i) {
                const GameObject* child = go->_transform->GetChild(i)->gameObject();
                if (inactive || child->activeSelf()) Run(child, inactive, out);
            }
        }
    };
    Walk::Run(this, includeInactive, out);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const Transform* t = _transform; t; t = t->parent()) {
        GameObject* go = t->gameObject();
        if (!includeInactive && !go->activeInHierarchy()) continue;
        if (auto* c = go->GetComponent<T>()) return c;
    }
    return nullptr;
}

// Component's forwarding helpers (need GameObject complete).
template <class T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return _gameObject->GetComponents<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return _gameObject->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return _gameObject->GetComponentInParent<T>(includeInactive);
}

}  // namespace engine

// The field kind of Ref<T>, which needs GameObject whole.
#include "engine/scene/RefField.h"
