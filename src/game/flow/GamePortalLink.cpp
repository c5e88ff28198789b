/*
 * Answers queries about the current level and the ball skins by looking up the game and character
 * managers on every call, with null or 0 as the answer when one is absent. A skin index is a child
 * position in the catalogue, so ballSkinCount gives the bound for ShowBallSkin.
 */
#include "game/flow/GamePortalLink.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/flow/GameManager.h"
#include "game/skins/CharacterManager.h"

namespace com::quivo::game {

CIRRUS_REFLECT(GamePortalLink) {}

namespace {

engine::Transform* Catalogue() {
    CharacterManager* skins = CharacterManager::Instance();
    return skins && skins->charactersPrefab ? skins->charactersPrefab->transform() : nullptr;
}

}  // namespace

engine::GameObject* GamePortalLink::level() {
    GameManager* game = GameManager::Instance();
    return game && game->level ? game->level->gameObject() : nullptr;
}

int GamePortalLink::ballSkinCount() {
    engine::Transform* catalogue = Catalogue();
    return catalogue ? catalogue->childCount() : 0;
}

// The fallback 0 is also a valid skin index.
int GamePortalLink::currentBallSkin() {
    CharacterManager* skins = CharacterManager::Instance();
    return skins ? skins->currentCharacterIndex() : 0;
}

void GamePortalLink::ShowBallSkin(int index) {
    engine::Transform* catalogue = Catalogue();
    // A catalogue was found, so the manager used below exists.
    if (!catalogue || index < 0 || index >= catalogue->childCount()) return;
    // Listeners of the catalogue's change event (the ball's skin) put it on.
    CharacterManager::Instance()->CharacterUpdateAll(catalogue->GetChild(index)->gameObject());
}

}  // namespace com::quivo::game
