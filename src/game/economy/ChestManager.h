#pragma once
// ChestManager: the chest room that opens after a level finished with three keys. Each tap
// on a closed chest spends a key and opens it; the chests hold the coin amounts of
// `rewardCoins` dealt at random, and the 0 entry holds the visit's best prize: a trail the
// player does not own yet or a coin amount, as the best-prize cycle (`bestPrizeCoinList`,
// position under "BP_COUNT") decides. The third chest a player ever opens pays the trail if
// one is on offer and still hidden ("CR_FIRST"). Out of keys, the player may watch a video
// for three more (Get3Keys) or decline; with no key and no closed chest left the room raises
// `closeEvent`.
//
// Every prize reaches the disk when it is won (coins, trail and keys in one write).
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/runtime/AuthoredEvent.h"
#include "engine/scene/Behaviour.h"
#include "engine/time/Routine.h"
#include "game/economy/RewardType.h"

namespace engine {
class GameObject;
class Image;
class Transform;
}  // namespace engine

namespace com::quivo::game {

class Chest;

class ChestManager : public engine::Behaviour {
public:
    static inline const std::string CR_FIRST_KEY = "CR_FIRST";
    static inline const std::string BEST_PRIZE_COUNT_KEY = "BP_COUNT";

    std::vector<int> rewardCoins;               // one entry per chest: coins, or 0 for the best prize
    engine::Ref<engine::GameObject> GetKeyBtn;  // three keys for a video
    engine::Ref<engine::GameObject> noThanks;
    std::string KeysSprite_Fill, KeysSprite_Empty;
    std::vector<engine::Ref<engine::Image>> keys;     // the key icons
    std::vector<int> bestPrizeCoinList;               // 0 = a trail, else coins
    int bestPrizeTrailId = -1;                        // the trail on offer, -1 when coins
    engine::Ref<engine::GameObject> bestPrizePrefab;  // the preview at the top of the room
    // Where the chests' coins fly (the HUD coin counter), for icons that name no target.
    engine::Ref<engine::Transform> coinTarget;
    std::vector<engine::Ref<Chest>> chests;
    bool isInit = false;
    engine::AuthoredEvent<> closeEvent;

    // Read-through caches of "CR_FIRST" and "BP_COUNT" (writes store and flush).
    int crFirst();
    void crFirst(int v);
    int bestPrizeCount();
    void bestPrizeCount(int v);
    RewardType rewardType() const { return _rewardType; }
    // Also redraws the preview at the top.
    void rewardType(RewardType v);
    // The coin best prize of this visit (a position outside the list is reset to 0 first).
    int bestPrizeCoin();
    // A random locked trail when the cycle offers a trail, else -1.
    int getBestPrizeTrailId();
    // Some chest is still closed.
    bool CheckCloseChest();

    void OpenChest(int index);
    // Reward of the three-key video.
    void Get3Keys();
    void AddCoinComplate(float time);
    void Init();
    void CheckForBtnOnorOff();
    void RefreshKeys();
    void Randomtext();

    void Start() override;
    void OnEnable() override;

    // Waits run from the chests too.
    engine::Routine AddCoinComplateWait(float time);

private:
    engine::Routine OpenChestWait(int index);
    void SwapForFirstOpenings(Chest& tapped);
    int Keys();

    RewardType _rewardType = RewardType::Coin;
    int _crFirst = -1;
    int _bestPrizeCount = -1;
    engine::Coroutine _closeWait;
};

}  // namespace com::quivo::game
