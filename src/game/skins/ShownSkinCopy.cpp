/*
 * Puts a copy of one object under another's parent and hands over its placement and name.
 */
#include "game/skins/ShownSkinCopy.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

namespace com::quivo::game {

engine::GameObject* CopyInPlaceOf(engine::GameObject* shown, engine::GameObject* entry) {
    engine::Transform* place = shown->transform();
    engine::GameObject* copy = engine::Instantiate(entry, place->parent());
    if (!copy) return nullptr;
    engine::Transform* t = copy->transform();
    // World position and rotation are set after parenting, so the parent's transform cannot shift
    // them.
    t->position(place->position());
    t->rotation(place->rotation());
    t->localScale(place->localScale());
    copy->name(shown->name());
    t->SetSiblingIndex(place->GetSiblingIndex());
    return copy;
}

}  // namespace com::quivo::game
