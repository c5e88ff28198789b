#pragma once
// The ball and trail catalogues (the children of two parent objects, in order), the
// selected ball and trail (kept under "CURRENT_CHARACTER" and "CURRENT_TRAIL") and the coin
// prices of a random unlock.
#include <string>

#include "engine/core/Ref.h"
#include "engine/runtime/Event.h"
#include "engine/scene/GameObject.h"
#include "game/foundation/SceneSingleton.h"

namespace com::quivo::game {

class CharacterManager : public SceneSingleton<CharacterManager> {
public:
    static inline const std::string CURRENT_TRAIL_KEY = "CURRENT_TRAIL";
    static inline const std::string CURRENT_CHARACTER_KEY = "CURRENT_CHARACTER";
    // The selected skins (children of the catalogues); empty until first assigned.
    static inline engine::Ref<engine::GameObject> currentTrail;
    static inline engine::Ref<engine::GameObject> currentCharacter;
    static inline engine::RunEvent<engine::GameObject*> TrailUpdated{[](engine::GameObject*) {}};
    static inline engine::RunEvent<engine::GameObject*> CharacterUpdated{[](engine::GameObject*) {}};

    int initialTrailIndex = 0;           // authored
    int initialTrailCharacterIndex = 0;  // authored: the ball index of a fresh install
    engine::Ref<engine::GameObject> trailsPrefab;
    engine::Ref<engine::GameObject> charactersPrefab;

    // A stored ball index of 27 or more is invalid and read as 0.
    int currentCharacterIndex();
    void currentCharacterIndex(int value);
    int currentTrailIndex();
    void currentTrailIndex(int value);

    // Coin price of a random ball unlock: 300 up to one owned ball, 300 × n up to nine, then 3000.
    int GetCharacterPrize();
    // Coin price of a random trail unlock: 1000, 2000 with two owned, then 3000.
    int GetTrialPrize();
    void CharacterUpdateAll(engine::GameObject* go) { CharacterUpdated.Raise(go); }

private:
    static int OwnedCount(engine::GameObject* catalogue);
    int _currentTrailIndex = -1;
    int _currentCharacterIndex = -1;
};

}  // namespace com::quivo::game
