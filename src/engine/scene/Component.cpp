/*
 * Answers scene, name and tag from the owning GameObject, with a fallback for a component not
 * attached to one.
 */
#include "engine/scene/Component.h"

#include "engine/scene/GameObject.h"

namespace engine {

Component::~Component() = default;

Scene* Component::scene() const { return _gameObject ? _gameObject->scene() : nullptr; }

const std::string& Component::name() const { return _gameObject ? _gameObject->name() : Object::name(); }

void Component::name(std::string v) {
    if (_gameObject)
        _gameObject->name(std::move(v));
    else
        Object::name(std::move(v));
}

const std::string& Component::tag() const {
    // Static because tag() returns a reference, which must outlive the call when there is no
    // object.
    static const std::string untagged = "Untagged";
    return _gameObject ? _gameObject->tag() : untagged;
}

bool Component::CompareTag(std::string_view t) const { return tag() == t; }

}  // namespace engine
