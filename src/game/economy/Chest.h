#pragma once
// Chest: one chest of the chest room. Its button calls OpenChest; the room (ChestManager)
// decides what happens. An open chest shows its `securePanel`; its prize view
// (`bestPrizePrefab`) shows the coins or the trail it held; a coin chest pays through its
// coin-fly panel (`coins`), whose last icon calls AddCoinComplate when the coins have landed.
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/time/Routine.h"
#include "game/economy/RewardType.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

namespace com::quivo::game {

class ChestManager;

class Chest : public engine::Behaviour {
public:
    engine::Ref<ChestManager> chestManager;       // set by the room
    int index = 0;                                // place in the room's chests
    engine::Ref<engine::Animator> animator;       // triggers "Open", "Shake"; idle "Base Layer.Apper"
    engine::Ref<engine::GameObject> securePanel;  // shown once open: marks the chest opened
    engine::Ref<engine::GameObject> rewardImage;
    engine::Ref<engine::GameObject> bestPrizePrefab;  // prize view: child 0 coins, child 1 trails
    RewardType rewardType = RewardType::Coin;
    int coin = 0;
    engine::Ref<engine::GameObject> coins;  // coin-fly panel

    void OpenChest();
    void AddCoinComplate();
    bool isOpen() const;
    // Shows coins `amount` or trail `trailId` in a prize view (ChestManager's layout).
    static void ShowCoins(engine::GameObject* view, int amount);
    static void ShowTrail(engine::GameObject* view, int trailId);
};

}  // namespace com::quivo::game
