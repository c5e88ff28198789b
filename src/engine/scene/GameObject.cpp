/*
 * Keeps one object's component list and tells its scene about changes. The constructor puts the
 * Transform at index 0, where it stays until the object dies. SetActive and AddComponent record
 * the new state first and then call the scene, which runs the hooks that follow from it.
 */
#include "engine/scene/GameObject.h"

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

namespace engine {

GameObject::GameObject(Scene* scene, std::string name) : Object(std::move(name)), _scene(scene) {
    auto t = std::make_unique<Transform>();
    t->_gameObject = this;
    t->_transform = t.get();
    _transform = t.get();
    _components.push_back(std::move(t));
}

GameObject::~GameObject() {
    // Components go first, newest first, while the object is still whole.
    _destroying = true;
    // Component destructors may still call GetComponent; with _destroying set it scans the list
    // afresh and remembers nothing.
    ForgetLookups();
    while (_components.size() > 1) _components.pop_back();
    _components.clear();
}

void GameObject::layer(int v) {
    if (v < 0 || v > 31) {
        Log::Error("A game object can only be in one layer. The layer needs to be in the range [0...31]");
        return;
    }
    _layer = v;
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = _transform; t; t = t->parent())
        if (!t->gameObject()->_activeSelf) return false;
    return true;
}

void GameObject::SetActive(bool value) {
    if (_activeSelf == value) return;
    _activeSelf = value;
    if (_scene) _scene->RefreshSubtree(this);
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    if (!component) return nullptr;
    if (_destroying) {
        Log::Error("AddComponent on '" + name() + "' while it is being destroyed");
        return nullptr;
    }
    Component* c = component.get();
    c->_gameObject = this;
    c->_transform = _transform;
    _components.push_back(std::move(component));
    // A remembered null for this type would hide the new component, so it must go before
    // RefreshComponent runs Awake, which may look it up.
    ForgetLookups();
    _transform->MarkContentChanged();
    if (_scene) _scene->RefreshComponent(c);
    return c;
}

}  // namespace engine
