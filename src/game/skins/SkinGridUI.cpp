/*
 * Runs a paged skin grid from set-up to purchase. Start numbers the cells, and Update keeps the
 * price and the coin button current. A tap ends in the subclass's Choose, while UnlockRandom
 * unlocks and pays in one batch, then either finishes at once or starts the hop coroutine.
 * `_animating` is the shared gate: while it is set, taps, new unlocks, marks, page jumps and price
 * steps return early, and FinishAnimation is where it is cleared.
 */
#include "game/skins/SkinGridUI.h"

#include <algorithm>
#include <string>

#include "engine/core/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollSnap.h"
#include "engine/ui/Text.h"
#include "game/economy/CoinManager.h"
#include "game/flow/GameManager.h"
#include "game/presentation/SoundManager.h"
#include "game/services/AppMetrica.h"
#include "game/skins/ButtonEnableDisable.h"
#include "game/skins/Character.h"
#include "game/skins/SkinButtonUI.h"

namespace com::quivo::game {

using engine::GameObject;

namespace {

void Show(const engine::Ref<GameObject>& go, bool on) {
    if (go && go->activeSelf() != on) go->SetActive(on);
}

void Interactable(SkinButtonUI* b, bool on) {
    if (b && b->button) b->button->interactable(on);
}

void PlayUnlock(float volume, bool autoScale) {
    if (SoundManager* sound = SoundManager::Instance())
        sound->PlaySound(sound->unlock, false, autoScale, volume);
}

}  // namespace

// Twice the candidates, held between 6 and 8: 2 gives 4, raised to 6; 3 gives 6; 4 gives 8; 10
// gives 20, cut to 8.
int SkinGridUI::HopCount(int candidates) { return std::max(6, std::min(8, 2 * candidates)); }

std::vector<int> SkinGridUI::HopSequence(const std::vector<int>& ids) {
    std::vector<int> hops;
    if (ids.empty()) return hops;
    const int count = HopCount(static_cast<int>(ids.size()));
    int previous = -1;
    for (int i = 0; i < count; ++i) {
        std::vector<int> pool;
        // Only the previous pick is left out: with ids 3 and 5, a hop on 3 leaves just 5, so two
        // candidates alternate. The size test stops a single id from emptying the pool. The ids
        // are expected to be distinct.
        for (int id : ids)
            if (id != previous || ids.size() == 1) pool.push_back(id);
        const int pick = pool[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(pool.size())))];
        hops.push_back(pick);
        previous = pick;
    }
    return hops;
}

Character* SkinGridUI::SkinAt(int id) {
    GameObject* catalogue = Catalogue();
    if (!catalogue || id < 0 || id >= catalogue->transform()->childCount()) return nullptr;
    return catalogue->transform()->GetChild(id)->gameObject()->GetComponent<Character>();
}

bool SkinGridUI::IsLocked(int id) {
    Character* c = SkinAt(id);
    // An id with no skin reports as not locked, so a cell past the end of the catalogue gets no
    // lock mark and is not drawn.
    return c && !c->IsUnlocked();
}

SkinButtonUI* SkinGridUI::ButtonFor(int id) {
    for (auto& b : skinButtons)
        if (b && b->id == id) return b.get();
    return nullptr;
}

void SkinGridUI::Start() {
    isInit = true;
    OnSetUp();
    if (content) {
        for (int p = 0; p < content->transform()->childCount(); ++p) {
            engine::Transform* page = content->transform()->GetChild(p);
            for (int k = 0; k < page->childCount(); ++k) {
                GameObject* cell = page->GetChild(k)->gameObject();
                auto* b = cell->GetComponent<SkinButtonUI>();
                // A cell that is inactive now is left out for good, since the list is filled only
                // here. Its place still counts in `k`, so the cells after it keep their catalogue
                // index.
                if (!b || !cell->activeSelf()) continue;
                skinButtons.push_back(b);
                // Counting from zero, page 2 and place 4 give 22, and 22 / 9 gives page 2 back,
                // which Candidates and JumpToCurrentPage rely on. The id must be set before
                // SetUpCell, because the trail grid picks the cell's icon by it.
                b->id = 9 * p + k;
                SetUpCell(*b);
            }
        }
    }
    // The marks come before PriceStep because Candidates reads the lock images, not the catalogue.
    RefreshMarks();
    OnRefresh(true);
    PriceStep();
    JumpToCurrentPage();
    _jumpPending = true;
}

void SkinGridUI::OnEnable() {
    // An enable that comes before Start has no cells to refresh yet; Start does that work itself.
    if (!isInit) return;
    OnRefresh(false);
    RefreshMarks();
    JumpToCurrentPage();
}

void SkinGridUI::Update() {
    // The paged view settles on its own first page when it starts; show the worn skin's page
    // once it has.
    if (_jumpPending) {
        _jumpPending = false;
        JumpToCurrentPage();
    }
    PriceStep();
}

void SkinGridUI::RefreshMarks() {
    // During the hops the prize is already stored as owned and worn, so a refresh here would give
    // it away early.
    if (_animating) return;
    const int current = CurrentIndex();
    for (auto& b : skinButtons) {
        if (!b) continue;
        Show(b->lockImg, IsLocked(b->id));
        Show(b->selectImg, b->id == current);
    }
}

void SkinGridUI::JumpToCurrentPage() {
    if (_animating || !pageView) return;
    pageView->JumpToPanel(CurrentIndex() / 9);
}

std::vector<SkinButtonUI*> SkinGridUI::Candidates() {
    std::vector<SkinButtonUI*> out;
    // Without a paged view only the cells of page 0 can be drawn.
    const int page = pageView ? pageView->targetPanel() : 0;
    for (auto& b : skinButtons)
        if (b && b->id / 9 == page && b->gameObject()->activeSelf() && b->locked()) out.push_back(b.get());
    return out;
}

void SkinGridUI::PriceStep() {
    if (_animating) return;
    if (unlockRandomBtn) {
        if (Candidates().empty())
            unlockRandomBtn->Disable();
        else
            unlockRandomBtn->Enable();
        CoinManager* wallet = CoinManager::Instance();
        // This follows the Enable above so that too few coins override it. It tests the price of
        // the previous step; UnlockRandom reads the price again before it charges.
        if (wallet && wallet->coins() < coinMin) unlockRandomBtn->Disable();
    }
    coinMin = Price();
    if (coinText) {
        std::string shown = std::to_string(coinMin);
        if (coinText->text() != shown) coinText->text(shown);
    }
}

void SkinGridUI::ClickButton(SkinButtonUI* skinButton) {
    if (!skinButton || _animating) return;
    if (skinButton->id == CurrentIndex()) return;
    if (IsLocked(skinButton->id)) {
        Show(skinButton->selectImg, false);
        return;
    }
    // The marks are moved by hand here; the next RefreshMarks goes by CurrentIndex instead.
    for (auto& b : skinButtons)
        if (b) Show(b->selectImg, false);
    Show(skinButton->selectImg, true);
    Choose(skinButton->id);
}

// Takes the payment and tells the caller through `unlockType` how it was made, for Report. The
// balance is not checked here: UnlockRandom must have refreshed `coinMin` and compared it with the
// wallet first.
void SkinGridUI::Pay(const char*& unlockType, bool rewarded) {
    if (rewarded) {
        unlockType = "random_ads";
        return;
    }
    unlockType = "random_currency";
    if (CoinManager* wallet = CoinManager::Instance()) wallet->AddCoins(-coinMin);
    if (GameManager* game = GameManager::Instance()) game->CoinsAddManegerOrUI(-coinMin, true, true);
}

void SkinGridUI::Report(int id, const char* unlockType) {
    Character* c = SkinAt(id);
    if (AppMetrica* metrica = AppMetrica::Instance())
        metrica->LogUnlockAchivement(c ? c->characterName : std::to_string(id), SkinType(), unlockType);
}

void SkinGridUI::UnlockRandom(bool rewarded) {
    if (_animating) return;
    // The price as it stands now: a tap in the frame the price rises pays the new price
    // or is refused, never the old one.
    coinMin = std::max(Price(), 0);
    CoinManager* wallet = CoinManager::Instance();
    // `coinMin` is at least 0 at this point, so Pay cannot add coins by subtracting a negative
    // price. Having exactly the price is enough, and a rewarded unlock skips the wallet
    // altogether.
    if (!rewarded && (!wallet || wallet->coins() < coinMin)) {
        if (unlockRandomBtn) unlockRandomBtn->Disable();
        Show(lockPanel, false);
        return;
    }
    if (unlockRandomBtn) unlockRandomBtn->Disable();
    if (unlockRandomRewBtn) unlockRandomRewBtn->Disable();
    Show(lockPanel, true);

    std::vector<SkinButtonUI*> candidates = Candidates();
    // A page with nothing left to unlock ends here, before any skin is unlocked or coins are
    // taken.
    if (candidates.empty()) {
        if (unlockRandomBtn) unlockRandomBtn->Disable();
        Show(lockPanel, false);
        return;
    }
    const char* unlockType = nullptr;
    if (candidates.size() == 1) {
        SkinButtonUI* c = candidates.front();
        {
            // The skin, the coins and the choice reach the disk together.
            engine::PlayerPrefs::Batch batch;
            if (Character* skin = SkinAt(c->id)) skin->Unlock();
            Pay(unlockType, rewarded);
            ChooseSingle(c->id, !rewarded);
        }
        for (auto& b : skinButtons)
            if (b) Show(b->selectImg, false);
        Show(c->selectImg, true);
        Show(c->lockImg, false);
        if (unlockRandomBtn) unlockRandomBtn->Enable();
        if (unlockRandomRewBtn) unlockRandomRewBtn->Enable();
        Show(lockPanel, false);
        Report(c->id, unlockType);
        PlayUnlock(0.5f, false);
        return;
    }

    std::vector<int> ids;
    for (SkinButtonUI* c : candidates) ids.push_back(c->id);
    std::vector<int> hops = HopSequence(ids);
    // The last hop decides the prize before anything is shown. At least two ids were passed in, so
    // `hops` cannot be empty.
    const int prize = hops.back();
    {
        // Owned, paid and worn on disk before the hops only show it.
        engine::PlayerPrefs::Batch batch;
        if (Character* skin = SkinAt(prize)) skin->Unlock();
        Pay(unlockType, rewarded);
        MakeCurrent(prize);
    }
    // FinishAnimation needs both the flag and the prize, so they are set before the coroutine
    // starts.
    _animating = true;
    _prize = prize;
    _anim = StartCoroutine(UnlockRandomAnim(std::move(hops), 0.05f));
    Report(prize, unlockType);
}

// `hops` is taken by value because the coroutine goes on after UnlockRandom and its local vector
// are gone.
engine::Routine SkinGridUI::UnlockRandomAnim(std::vector<int> hops, float wait) {
    co_await engine::WaitForSeconds(wait);
    SkinButtonUI* highlight = nullptr;
    const int n = static_cast<int>(hops.size());
    for (int i = 0; i < n; ++i) {
        const int target = hops[static_cast<size_t>(i)];
        Interactable(highlight, true);
        // Every cell is made interactable again before the next is picked, so only one wears the
        // highlight.
        for (auto& b : skinButtons) Interactable(b.get(), true);
        highlight = ButtonFor(target);
        if (i < n - 1) {
            // A non-interactable cell wears the grid's highlight look.
            Interactable(highlight, false);
            ShowHop(target);
            if (SoundManager* sound = SoundManager::Instance())
                sound->PlaySound(sound->rewarded, false, false, 0.25f);
        } else {
            for (auto& b : skinButtons) {
                if (!b) continue;
                Show(b->selectImg, false);
                Interactable(b.get(), true);
            }
            if (highlight) {
                Show(highlight->lockImg, false);
                Show(highlight->selectImg, true);
                Interactable(highlight, true);
            }
            FinishAnimation();
            PlayUnlock(0.5f, false);
        }
        // The waits after the hops are 0, 0.25, then 0.3 seconds. With 6 hops and a first wait of
        // 0.05, the prize appears after about 0.05 + 0 + 0.25 + 3 x 0.3 = 1.2 seconds.
        co_await engine::WaitForSeconds(std::min(0.3f, 0.25f * static_cast<float>(i)));
    }
}

void SkinGridUI::FinishAnimation() {
    if (!_animating) return;
    _animating = false;
    ShowPrize(_prize);
    if (unlockRandomBtn) unlockRandomBtn->Enable();
    if (unlockRandomRewBtn) unlockRandomRewBtn->Enable();
    Show(lockPanel, false);
}

void SkinGridUI::OnDisable() {
    if (!_animating) return;
    // The coroutine is stopped first, so no later hop can move the highlight after the prize is
    // shown.
    StopCoroutine(_anim);
    for (auto& b : skinButtons) Interactable(b.get(), true);
    FinishAnimation();
    // This has to follow FinishAnimation: with `_animating` still set, RefreshMarks would return
    // at once.
    RefreshMarks();
}

}  // namespace com::quivo::game
