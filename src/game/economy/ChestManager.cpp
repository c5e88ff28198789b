/*
 * Runs the chest room: deals prizes to the chests, spends a key for an opening, pays the prize and
 * decides when the room closes. Init prepares a showing by picking the best prize, collecting the
 * chests and dealing rewardCoins over them, where 0 stands for the best prize. A tap goes through
 * OpenChest, which credits the prize at once and leaves the animations to follow. A trail then
 * starts AddCoinComplateWait directly, while coins reach it through their fly panel; there the
 * room closes or refreshes its key buttons.
 */
#include "game/economy/ChestManager.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Routine.h"
#include "engine/ui/Image.h"
#include "game/economy/ButtonCoinAnimUI.h"
#include "game/economy/Chest.h"
#include "game/economy/CoinFly.h"
#include "game/economy/CoinManager.h"
#include "game/economy/KeyManager.h"
#include "game/flow/GameManager.h"
#include "game/presentation/SoundManager.h"
#include "game/services/AppMetrica.h"
#include "game/skins/Character.h"
#include "game/skins/CharacterManager.h"

namespace com::quivo::game {

using engine::GameObject;
using engine::PlayerPrefs;

CIRRUS_REFLECT(ChestManager) {
    t.Field("rewardCoins", &ChestManager::rewardCoins)
        .Field("GetKeyBtn", &ChestManager::GetKeyBtn)
        .Field("noThanks", &ChestManager::noThanks)
        .Field("KeysSprite_Fill", &ChestManager::KeysSprite_Fill)
        .Field("KeysSprite_Empty", &ChestManager::KeysSprite_Empty)
        .Field("keys", &ChestManager::keys)
        .Field("bestPrizeCoinList", &ChestManager::bestPrizeCoinList)
        .Field("bestPrizePrefab", &ChestManager::bestPrizePrefab)
        .Field("coinTarget", &ChestManager::coinTarget)
        .Field("closeEvent", &ChestManager::closeEvent)
        .Method("OpenChest", &ChestManager::OpenChest)
        .Method("Get3Keys", &ChestManager::Get3Keys)
        .Method("AddCoinComplate", &ChestManager::AddCoinComplate);
}

namespace {

// An empty reference is ignored, and SetActive is reached only when the object's own flag would
// change.
void Show(const engine::Ref<GameObject>& go, bool on) {
    if (go && go->activeSelf() != on) go->SetActive(on);
}

// The clip is passed as a pointer to member, so callers can name a sound without holding the
// manager; with no manager the call is silent.
void Play(Sound SoundManager::*clip) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(sound->*clip, false, true, 1.0f);
}

// The children of this object are the trails, and their child index is the trail id used
// throughout the room.
GameObject* Trails() {
    CharacterManager* characters = CharacterManager::Instance();
    return characters ? characters->trailsPrefab.get() : nullptr;
}

}  // namespace

// A scene without a key wallet counts as having no keys.
int ChestManager::Keys() { return KeyManager::Instance() ? KeyManager::Instance()->keys() : 0; }

// A negative _crFirst means the value has not been read from the prefs yet; a new player starts at
// 0.
int ChestManager::crFirst() {
    if (_crFirst < 0) _crFirst = PlayerPrefs::GetInt(CR_FIRST_KEY, 0);
    return _crFirst;
}

void ChestManager::crFirst(int v) {
    _crFirst = v;
    PlayerPrefs::SetInt(CR_FIRST_KEY, v);
    PlayerPrefs::Save();
}

int ChestManager::bestPrizeCount() {
    if (_bestPrizeCount < 0) _bestPrizeCount = PlayerPrefs::GetInt(BEST_PRIZE_COUNT_KEY, -1);
    return _bestPrizeCount;
}

void ChestManager::bestPrizeCount(int v) {
    _bestPrizeCount = v;
    PlayerPrefs::SetInt(BEST_PRIZE_COUNT_KEY, v);
}

// The prize the cycle currently stands at. A count that is negative or past the end restarts at 0:
// with four entries, a count of 4 becomes 0 and is stored that way.
int ChestManager::bestPrizeCoin() {
    const int n = static_cast<int>(bestPrizeCoinList.size());
    if (bestPrizeCount() >= n || bestPrizeCount() < 0) bestPrizeCount(0);
    // An empty cycle is an authoring error; it offers coins of nothing rather than crash.
    return n ? bestPrizeCoinList[static_cast<size_t>(bestPrizeCount())] : 0;
}

// An entry of 0 in bestPrizeCoinList stands for a trail, and the result is then the child index of
// a random locked one. Otherwise it is -1, meaning coins. The call is random and may advance the
// cycle, so Init calls it once and keeps the answer in bestPrizeTrailId.
int ChestManager::getBestPrizeTrailId() {
    if (bestPrizeCoin() != 0) return -1;
    std::vector<int> locked;
    if (GameObject* trails = Trails())
        for (int i = 0; i < trails->transform()->childCount(); ++i) {
            auto* c = trails->transform()->GetChild(i)->gameObject()->GetComponent<Character>();
            if (c && !c->IsUnlocked()) locked.push_back(i);
        }
    if (locked.empty()) {
        // Every trail is owned: the cycle moves on to its next prize.
        bestPrizeCount(bestPrizeCount() + 1);
        return -1;
    }
    return locked[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(locked.size())))];
}

// Setting the type also redraws the room's own prize view, which is why bestPrizeTrailId must be
// set before this is called.
void ChestManager::rewardType(RewardType v) {
    _rewardType = v;
    if (!bestPrizePrefab) return;
    if (v == RewardType::Trail)
        Chest::ShowTrail(bestPrizePrefab.get(), bestPrizeTrailId);
    else
        Chest::ShowCoins(bestPrizePrefab.get(), bestPrizeCoin());
}

// True means that at least one chest is still closed, in spite of the name.
bool ChestManager::CheckCloseChest() {
    for (auto& chest : chests)
        if (chest && !chest->isOpen()) return true;
    return false;
}

void ChestManager::Start() { Init(); }

// The first enable comes before Start, which does the first Init; later enables set the room up
// again from here.
void ChestManager::OnEnable() {
    if (isInit) Init();
}

void ChestManager::Init() {
    isInit = true;
    // A closing wait left over from the previous showing would otherwise close the room that has
    // just been opened again.
    StopCoroutine(_closeWait);
    bestPrizeTrailId = getBestPrizeTrailId();
    rewardType(bestPrizeTrailId >= 0 ? RewardType::Trail : RewardType::Coin);

    chests.clear();
    for (int i = 0; i < transform()->childCount(); ++i) {
        GameObject* child = transform()->GetChild(i)->gameObject();
        // Inactive children are passed over, so a chest's index is its place among the active ones
        // and not its sibling index: with the second of three children off, the third gets index
        // 1.
        if (!child->activeSelf()) continue;
        if (auto* chest = child->GetComponent<Chest>()) chests.push_back(chest);
    }
    for (size_t i = 0; i < chests.size(); ++i) {
        Chest& chest = *chests[i];
        chest.chestManager = this;
        // An icon with a target of its own keeps it; the room's coinTarget only fills the gaps.
        if (coinTarget && chest.coins)
            for (auto* icon : chest.coins->GetComponentsInChildren<ButtonCoinAnimUI>(true))
                if (!icon->coinTransform) icon->coinTransform = coinTarget;
        chest.index = static_cast<int>(i);
        Show(chest.securePanel, false);
        Show(chest.rewardImage, false);
        Show(chest.bestPrizePrefab, false);
        // The idle motions start out of step.
        if (chest.animator) chest.animator->Play("Base Layer.Apper", -1, engine::Random::Range(0.0f, 0.999f));
    }
    CheckForBtnOnorOff();
    RefreshKeys();
    Randomtext();
}

void ChestManager::CheckForBtnOnorOff() {
    const bool out = Keys() <= 0;
    Show(GetKeyBtn, out);
    Show(noThanks, out);
}

void ChestManager::RefreshKeys() {
    // Everything is emptied first and then filled from the left: two keys on three icons light the
    // first two, and five keys light all three.
    for (auto& icon : keys)
        if (icon) icon->spriteName(KeysSprite_Empty);
    const int held = Keys();
    for (int i = 0; i < held && i < static_cast<int>(keys.size()); ++i)
        if (keys[static_cast<size_t>(i)]) keys[static_cast<size_t>(i)]->spriteName(KeysSprite_Fill);
}

// Deals the prizes at random without repeating an entry, working on a copy so that rewardCoins
// survives for the next showing. With entries 100, 0 and 50 and a best prize of 500 coins, the
// three chests hold 100, 500 and 50 in some order. It reads rewardType and bestPrizeTrailId, so
// both must be set by then.
void ChestManager::Randomtext() {
    std::vector<int> deck = rewardCoins;
    for (auto& ref : chests) {
        if (!ref) continue;
        Chest& chest = *ref;
        if (deck.empty()) {
            // Fewer prizes than chests: an authoring error; the rest hold nothing new.
            engine::Log::Warning("ChestManager: rewardCoins has fewer entries than there are chests");
            break;
        }
        const int pick = engine::Random::Range(0, static_cast<int>(deck.size()));
        const int v = deck[static_cast<size_t>(pick)];
        deck.erase(deck.begin() + pick);
        if (v > 0) {
            chest.rewardType = RewardType::Coin;
            chest.coin = v;
            Chest::ShowCoins(chest.bestPrizePrefab.get(), v);
        } else if (v == 0 && rewardType() == RewardType::Trail) {
            chest.rewardType = RewardType::Trail;
            Chest::ShowTrail(chest.bestPrizePrefab.get(), bestPrizeTrailId);
        } else if (v == 0) {
            chest.rewardType = RewardType::Coin;
            chest.coin = bestPrizeCoin();
            Chest::ShowCoins(chest.bestPrizePrefab.get(), chest.coin);
        } else {
            chest.coin = v;
        }
    }
}

// Counts the first openings across visits. The stored value goes 0, 1, 2; the third opening raises
// it to 3, then to 4 so that this never runs again, and trades prizes with a closed chest that
// holds the trail. If the tapped chest has the trail itself, or the trail chest is already open,
// no trade is made on its account.
void ChestManager::SwapForFirstOpenings(Chest& tapped) {
    if (crFirst() > 2) return;
    crFirst(crFirst() + 1);
    if (crFirst() != 3) return;
    crFirst(4);
    for (auto& ref : chests) {
        Chest* other = ref.get();
        if (!other || other == &tapped || other->isOpen() || other->rewardType != RewardType::Trail) continue;
        // The third chest a player ever opens pays the trail still hidden in the room.
        other->rewardType = RewardType::Coin;
        other->coin = tapped.coin;
        Chest::ShowCoins(other->bestPrizePrefab.get(), other->coin);
        tapped.rewardType = RewardType::Trail;
        Chest::ShowTrail(tapped.bestPrizePrefab.get(), bestPrizeTrailId);
    }
}

void ChestManager::OpenChest(int index) {
    if (index < 0 || index >= static_cast<int>(chests.size()) || !chests[static_cast<size_t>(index)]) return;
    Chest& chest = *chests[static_cast<size_t>(index)];
    // A closed chest with a key in hand is opened; without one it only shakes. A tap on an open
    // chest matches neither branch and does nothing.
    if (Keys() > 0 && !chest.isOpen()) {
        // The prize, the spent key and the first-openings count reach the disk together.
        PlayerPrefs::Batch batch;
        // This must come first, because it can change the chest's reward type and prize view,
        // which the lines below show and pay out.
        SwapForFirstOpenings(chest);
        Play(&SoundManager::OpenChest);
        // From here on isOpen is true, so another tap cannot open the chest or spend a second key.
        Show(chest.securePanel, true);
        Show(chest.rewardImage, true);
        Show(chest.bestPrizePrefab, true);
        if (chest.rewardType == RewardType::Trail) {
            GameObject* trails = Trails();
            GameObject* won =
                trails && bestPrizeTrailId >= 0 && bestPrizeTrailId < trails->transform()->childCount()
                    ? trails->transform()->GetChild(bestPrizeTrailId)->gameObject()
                    : nullptr;
            if (auto* c = won ? won->GetComponent<Character>() : nullptr) {
                c->Unlock();
                if (CharacterManager* characters = CharacterManager::Instance())
                    characters->currentTrailIndex(bestPrizeTrailId);
                GameManager* game = GameManager::Instance();
                if (game) game->SetTrail(CharacterManager::currentTrail.get());
                if (AppMetrica* metrica = AppMetrica::Instance())
                    metrica->LogUnlockAchivement(c->characterName, "trail", "chest_room");
            }
        } else if (CoinManager* wallet = CoinManager::Instance()) {
            // The wallet is paid now; the flight started by OpenChestWait only moves the shown
            // number, so leaving early costs the player nothing.
            wallet->coins(wallet->coins() + chest.coin);
        }
        if (KeyManager* wallet = KeyManager::Instance()) wallet->RemoveKeys(1);
        RefreshKeys();  // the spent key goes out at once
        if (chest.animator) chest.animator->SetTrigger("Open");
        // A trail has no flying coins to report back, so its follow-up wait starts here. A coin
        // chest's is started by the last icon of its fly panel.
        if (chest.rewardType == RewardType::Trail)
            _closeWait = StartCoroutine(AddCoinComplateWait(0.5f));
        else
            StartCoroutine(OpenChestWait(index));
    } else if (!chest.isOpen()) {
        if (chest.animator) chest.animator->SetTrigger("Shake");
        Play(&SoundManager::chestLocked);
    }
}

engine::Routine ChestManager::OpenChestWait(int index) {
    co_await engine::WaitForSeconds(0.55f);
    // Checked again after the wait, since Init may have rebuilt the chest list in the meantime;
    // this is also why the routine takes an index and not a reference.
    if (index < 0 || index >= static_cast<int>(chests.size()) || !chests[static_cast<size_t>(index)])
        co_return;
    Chest& chest = *chests[static_cast<size_t>(index)];
    if (chest.coins) CoinFly::Launch(chest.coins.get(), chest.coin);
}

void ChestManager::AddCoinComplate(float time) { _closeWait = StartCoroutine(AddCoinComplateWait(time)); }

engine::Routine ChestManager::AddCoinComplateWait(float time) {
    co_await engine::WaitForSeconds(time);
    RefreshKeys();
    // The room closes itself only with no keys left and no closed chest left. If the last key is
    // gone while chests remain, the buttons for more keys appear instead.
    if (Keys() != 0 || CheckCloseChest()) {
        CheckForBtnOnorOff();
        co_return;
    }
    co_await engine::WaitForSeconds(0.75f);
    closeEvent.Invoke();
}

void ChestManager::Get3Keys() {
    {
        PlayerPrefs::Batch batch;  // keys paid for with a video are kept at once
        if (KeyManager* wallet = KeyManager::Instance()) wallet->AddKeys(3);
    }
    CheckForBtnOnorOff();
    // Hidden even if the key count still reads zero, as it does without a key wallet, where the
    // line above would show the button.
    Show(GetKeyBtn, false);
    RefreshKeys();
}

}  // namespace com::quivo::game
