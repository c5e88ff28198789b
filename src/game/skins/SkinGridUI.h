#pragma once
// SkinGridUI: what the ball grid (SkinButtonContollerUI) and the trail grid
// (SkinTrailButtonContollerUI) share. Cells (SkinButtonUI) sit nine to a page on a paged
// view; an owned skin is selected by a tap; the random-unlock button pays the current
// price for one random locked skin of the page on display, and the video button does the
// same after a rewarded video. With several candidates a highlight hops from skin to skin
// (6 hops for two or three candidates, 8 for more, never twice on the same skin in a row)
// and settles on the prize; the prize is owned, worn and paid for before the hops start,
// so the animation only shows it and a tap during it changes nothing.
//
// Lifetime: on a shop screen; set up when first started, refreshed on every later enable.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/time/Routine.h"

namespace engine {
class GameObject;
class ScrollSnap;
class Text;
}  // namespace engine

namespace com::quivo::game {

class ButtonEnableDisable;
class Character;
class SkinButtonUI;

class SkinGridUI : public engine::Behaviour {
public:
    engine::Ref<engine::ScrollSnap> pageView;             // the horizontally paged view of `content`
    engine::Ref<engine::GameObject> lockPanel;            // blocks input while an unlock runs
    engine::Ref<ButtonEnableDisable> unlockRandomBtn;     // pays coins
    engine::Ref<ButtonEnableDisable> unlockRandomRewBtn;  // pays with a rewarded video
    engine::Ref<engine::Text> coinText;                   // shows the price
    int coinMin = 1500;                                   // the price, refreshed every frame
    engine::Ref<engine::GameObject> content;              // parent of the pages
    std::vector<engine::Ref<SkinButtonUI>> skinButtons;   // every cell, filled once
    bool isInit = false;

    // The unlock animation is running (the refresh steps and new unlocks wait for it).
    bool unlockRandomAnimCo() const { return _animating; }

    void ClickButton(SkinButtonUI* skinButton);
    // rewarded: after a video (no coins spent); otherwise pays coinMin.
    void UnlockRandom(bool rewarded);

    // Hops of the draw for this many candidates: 6 up to three, 8 from four on.
    static int HopCount(int candidates);
    // The skins the highlight visits; the last one is the prize. Each hop is drawn among the
    // candidates other than the previous hop's.
    static std::vector<int> HopSequence(const std::vector<int>& ids);

    void Start() override;
    void OnEnable() override;
    void Update() override;
    // Leaving the screen mid-animation shows the prize at once: nothing stays locked.
    void OnDisable() override;

protected:
    // --- What a grid does its own way ---
    virtual engine::GameObject* Catalogue() = 0;  // the skins, child i = skin i
    virtual int CurrentIndex() = 0;               // the worn skin
    virtual int Price() = 0;
    virtual const char* SkinType() const = 0;  // "ball" or "trail" (analytics)
    virtual void OnSetUp() {}                  // first start, before the cells
    // After the cells are set up (firstStart) and on every later enable, before the marks.
    virtual void OnRefresh(bool firstStart) {}
    virtual void SetUpCell(SkinButtonUI&) {}
    // A tap on an owned skin that is not worn: make it the worn one.
    virtual void Choose(int id) = 0;
    // The only candidate of an unlock becomes the worn one (paid: `paid` true).
    virtual void ChooseSingle(int id, bool paid) = 0;
    // The draw's prize is stored as the worn skin at once.
    virtual void MakeCurrent(int id) = 0;
    // The highlight on skin `id` during the hops (not the last one).
    virtual void ShowHop(int id) {}
    // The last hop: the prize is shown as worn.
    virtual void ShowPrize(int id) = 0;

    Character* SkinAt(int id);
    bool IsLocked(int id);
    SkinButtonUI* ButtonFor(int id);
    void RefreshMarks();
    void JumpToCurrentPage();
    void PriceStep();

private:
    std::vector<SkinButtonUI*> Candidates();
    void Pay(const char*& unlockType, bool rewarded);
    void Report(int id, const char* unlockType);
    engine::Routine UnlockRandomAnim(std::vector<int> hops, float wait);

    void FinishAnimation();

    bool _animating = false;
    bool _jumpPending = false;  // the first page jump waits one frame for the paged view
    int _prize = -1;            // of the running animation
    engine::Coroutine _anim;
};

}  // namespace com::quivo::game
