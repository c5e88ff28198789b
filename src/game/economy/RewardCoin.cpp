/*
 * Runs one advert request from the tap to its single outcome. A Show method logs the request,
 * marks the placement as showing, subscribes to the controller's events and starts the advert. The
 * event handlers only record what happened and call CloseVideo, which leads, at once or after a
 * wait, to CloseVideoNow. That last step drops the subscriptions, resets the showing state and
 * raises rewardEvt or closeEvt according to isRewarded. Requests that cannot show an advert raise
 * their hook directly and never subscribe.
 */
#include "game/economy/RewardCoin.h"

#include "engine/platform/Application.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Routine.h"
#include "game/economy/CoinFly.h"
#include "game/economy/CoinManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/services/AppMetrica.h"
#include "game/services/ApplovinController.h"
#include "game/services/RateUsManager.h"

namespace com::quivo::game {

// The strings are the names under which fields and methods are registered, so renaming a C++
// member is harmless here, while changing a string breaks whatever refers to it by that name.
CIRRUS_REFLECT(RewardCoin) {
    t.Field("isCheckRewardbasedVideo", &RewardCoin::isCheckRewardbasedVideo)
        .Field("firstDisableButtonEvt", &RewardCoin::firstDisableButtonEvt)
        .Field("disableButtonEvt", &RewardCoin::disableButtonEvt)
        .Field("enableButtonEvt", &RewardCoin::enableButtonEvt)
        .Field("rewardEvt", &RewardCoin::rewardEvt)
        .Field("closeEvt", &RewardCoin::closeEvt)
        .Field("placement", &RewardCoin::placement)
        .Field("coinsPrefab", &RewardCoin::coinsPrefab)
        .Method("ShowRewardBasedVideo", &RewardCoin::ShowRewardBasedVideo)
        .Method("ShowInterstitial", &RewardCoin::ShowInterstitial)
        .Method("AddCoins", &RewardCoin::AddCoins)
        .Method("SetCoinClaim", &RewardCoin::SetCoinClaim)
        .Method("EarnedReward", &RewardCoin::EarnedReward)
        .Method("CloseVideoNow", &RewardCoin::CloseVideoNow);
}

namespace {

// The game, when there is one (placements also live in test scenes without it).
GameManager* Game() {
    // Looked up afresh on each call, so no pointer outlives a scene change. Callers must accept
    // null.
    engine::Scene* scene = engine::Scene::active();
    return scene ? scene->FindObjectOfType<GameManager>() : nullptr;
}

void SetAdOpen(bool open) {
    if (GameManager* game = Game()) game->AdOpen(open);
}

bool Connected() {
    return engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
}

const char* AdType(bool rewarded) { return rewarded ? "rewarded" : "interstitial"; }

}  // namespace

// --- Availability ---

void RewardCoin::Start() {
    // Set before the first check, because OnEnable does nothing until Start has run. Later enables
    // then do their own check.
    isStarted = true;
    CheckAvailability(true);
}

void RewardCoin::OnEnable() {
    if (isStarted) CheckAvailability(true);
}

void RewardCoin::Update() {
    // A placement without a button to show ready or greyed (a fall zone's restart advert)
    // has nobody to tell: it asks the adverts nothing.
    if (enableButtonEvt.empty() && disableButtonEvt.empty()) return;
    CheckAvailability(false);
}

// Clears the game's advert-open state even if the placement goes away before its advert has
// closed.
void RewardCoin::OnDisable() { SetAdOpen(false); }

// The controller's events hold this object's address, so a subscription left behind would call
// into a destroyed placement.
void RewardCoin::OnDestroy() { Unsubscribe(); }

// Raises one of the three button events, or none while this placement's own advert is showing, so
// the button keeps its state until the showing ends. A missing controller counts as no advert
// available.
void RewardCoin::CheckAvailability(bool onEnable) {
    ApplovinController* ads = ApplovinController::Instance();
    bool available;
    if (isCheckRewardbasedVideo) {
        if (isShowRewardBasedVideo) return;
        available = ads && ads->IsLoadedRewarded();
    } else {
        if (isShowInterstitial) return;
        available = ads && ads->IsLoadedinterstitial();
    }
    if (available)
        enableButtonEvt.Invoke();
    else if (onEnable)
        firstDisableButtonEvt.Invoke();
    else
        disableButtonEvt.Invoke();
}

// --- Showing ---

void RewardCoin::ShowRewardBasedVideo() {
    if (isShowRewardBasedVideo) return;
    ApplovinController* ads = ApplovinController::Instance();
    // Needs a controller to take this shortcut: with none at all the request falls through to the
    // not_available branch and ends in closeEvt, not in a reward.
    if (ads && !ads->enableShowAds) {
        rewardEvt.Invoke();
        return;
    }
    AppMetrica* metrica = AppMetrica::Instance();
    if (ads && ads->IsLoadedRewarded()) {
        if (metrica) metrica->LogVideoAvailableAds("rewarded", placement, "success", Connected());
        // The flag, the advert-open state and the subscriptions are all set before the advert is
        // requested, so an event raised from inside ShowRewardedAd already finds its handler, and
        // CloseVideo can tell which kind is showing.
        isShowRewardBasedVideo = true;
        SetAdOpen(true);
        Subscribe(true);
        ads->ShowRewardedAd();
        return;
    }
    if (metrica) metrica->LogVideoAvailableAds("rewarded", placement, "not_available", Connected());
    closeEvt.Invoke();
    isShowRewardBasedVideo = false;
    SetAdOpen(false);
}

void RewardCoin::ShowInterstitial() {
    if (isShowInterstitial) return;
    ApplovinController* ads = ApplovinController::Instance();
    if (ads && !ads->enableShowAds) {
        closeEvt.Invoke();
        return;
    }
    AppMetrica* metrica = AppMetrica::Instance();
    RateUsManager* rate = RateUsManager::Instance();
    // The rate-us prompt is about to show: no advert in front of it.
    const bool rateUsDue = rate && rate->rateUsShowReady();
    // A loaded advert held back by the rate-us prompt takes the same path as a missing one: it is
    // logged as not_available and the game goes on through closeEvt.
    if (ads && ads->IsLoadedinterstitial() && !rateUsDue) {
        if (metrica) metrica->LogVideoAvailableAds("interstitial", placement, "success", Connected());
        isShowInterstitial = true;
        SetAdOpen(true);
        Subscribe(false);
        ads->ShowInterstitial();
        return;
    }
    if (metrica) metrica->LogVideoAvailableAds("interstitial", placement, "not_available", Connected());
    closeEvt.Invoke();
    isShowInterstitial = false;
    SetAdOpen(false);
}

// Handlers are attached for the length of one showing only, since the controller's events are
// shared and another placement's advert must not reach this one. The subscribed flags prevent a
// second Add, which could make a handler run twice.
void RewardCoin::Subscribe(bool rewarded) {
    ApplovinController* ads = ApplovinController::Instance();
    if (!ads) return;
    if (rewarded && !subscribedRewarded) {
        subscribedRewarded = true;
        ads->RewardedOnAdReward.Add(this, &RewardCoin::RewardBasedOnAdReward);
        ads->RewardedOnAdClosed.Add(this, &RewardCoin::RewardBasedOnAdClosed);
        ads->RewardedOnAdFailedToDisplay.Add(this, &RewardCoin::RewardBasedOnAdFailedToDisplay);
        ads->RewardedOnAdFailedToLoad.Add(this, &RewardCoin::RewardBasedOnAdFailedToLoad);
        ads->RewardedOnAdClicked.Add(this, &RewardCoin::RewardBasedClicked);
    } else if (!rewarded && !subscribedInterstitial) {
        subscribedInterstitial = true;
        ads->InterstitialOnAdClosed.Add(this, &RewardCoin::InterstitialOnAdClosed);
        ads->InterstitialOnAdFailedToLoad.Add(this, &RewardCoin::InterstitialOnAdFailedToLoad);
        ads->InterstitialOnAdFailedToDisplay.Add(this, &RewardCoin::InterstitialOnAdFailedToDisplay);
        ads->InterstitialOnClicked.Add(this, &RewardCoin::InterstitialOnClicked);
    }
}

void RewardCoin::Unsubscribe() {
    ApplovinController* ads = ApplovinController::Instance();
    if (ads && subscribedRewarded) {
        ads->RewardedOnAdReward.Remove(this, &RewardCoin::RewardBasedOnAdReward);
        ads->RewardedOnAdClosed.Remove(this, &RewardCoin::RewardBasedOnAdClosed);
        ads->RewardedOnAdFailedToDisplay.Remove(this, &RewardCoin::RewardBasedOnAdFailedToDisplay);
        ads->RewardedOnAdFailedToLoad.Remove(this, &RewardCoin::RewardBasedOnAdFailedToLoad);
        ads->RewardedOnAdClicked.Remove(this, &RewardCoin::RewardBasedClicked);
    }
    if (ads && subscribedInterstitial) {
        ads->InterstitialOnAdClosed.Remove(this, &RewardCoin::InterstitialOnAdClosed);
        ads->InterstitialOnAdFailedToLoad.Remove(this, &RewardCoin::InterstitialOnAdFailedToLoad);
        ads->InterstitialOnAdFailedToDisplay.Remove(this, &RewardCoin::InterstitialOnAdFailedToDisplay);
        ads->InterstitialOnClicked.Remove(this, &RewardCoin::InterstitialOnClicked);
    }
    // Cleared even when the controller is gone, so a later showing can subscribe again.
    subscribedRewarded = subscribedInterstitial = false;
}

// --- Outcomes ---

void RewardCoin::ReportWatch(const std::string& adType, const std::string& result) {
    AppMetrica* metrica = AppMetrica::Instance();
    if (!metrica) return;
    LevelManager* levels = LevelManager::Instance();
    GameManager* game = Game();
    metrica->LogVideoWatchAds(adType, placement, result, Connected(), levels ? levels->levelId() : 0,
                              levels ? levels->levelCount() : 0, levels ? levels->loopCount() : 0, true,
                              LevelTypeName(game ? game->levelType : LevelType::NORMAL));
}

// Pays nothing yet. RewardRewardBased serves the analytics result and is cleared when the video
// closes, whereas isRewarded lasts until CloseVideoNow, which does the paying.
void RewardCoin::RewardBasedOnAdReward() {
    RewardRewardBased = true;
    isRewarded = true;
}

void RewardCoin::RewardBasedOnAdFailedToDisplay() {
    failRewardBased = true;
    CloseVideo();
}

void RewardCoin::RewardBasedOnAdFailedToLoad() {
    failRewardBased = true;
    CloseVideo();
}

void RewardCoin::RewardBasedOnAdClosed() {
    AppMetrica* metrica = AppMetrica::Instance();
    if (failRewardBased) {
        if (metrica) metrica->LogVideoStartedAds(AdType(true), placement, "fail", Connected());
    } else {
        if (metrica) metrica->LogVideoStartedAds(AdType(true), placement, "start", Connected());
        // A click is reported only if the reward came too: reward and click give "clicked", reward
        // alone "watched", and no reward before closing "canceled", even after a click.
        const char* result = !RewardRewardBased ? "canceled" : (clickedRewardBased ? "clicked" : "watched");
        ReportWatch(AdType(true), result);
    }
    // Reset after the logging that reads them and before closing. isRewarded is left alone because
    // CloseVideoNow still needs it.
    failRewardBased = clickedRewardBased = RewardRewardBased = false;
    CloseVideo();
}

void RewardCoin::InterstitialOnAdFailedToLoad() {
    failInterstitial = true;
    CloseVideo();
}

void RewardCoin::InterstitialOnAdFailedToDisplay() {
    failInterstitial = true;
    CloseVideo();
}

void RewardCoin::InterstitialOnAdClosed() {
    AppMetrica* metrica = AppMetrica::Instance();
    if (failInterstitial) {
        if (metrica) metrica->LogVideoStartedAds(AdType(false), placement, "fail", Connected());
    } else {
        if (metrica) metrica->LogVideoStartedAds(AdType(false), placement, "start", Connected());
        ReportWatch(AdType(false), clickedInterstitial ? "clicked" : "watched");
    }
    failInterstitial = clickedInterstitial = false;
    CloseVideo();
}

// --- Closing ---

void RewardCoin::CloseVideo() {
    // Replaces a close that is already waiting, so a failure event followed by a close event
    // restarts the wait and still ends in one hook.
    StopCoroutine(closeIEnumerator);
    closeIEnumerator = {};
    // An inactive object cannot be relied on to run a coroutine, so the request is finished here,
    // without the wait.
    if (!gameObject()->activeInHierarchy()) {
        CloseVideoNow();
        return;
    }
    // With neither flag set there is no showing to end, and an active placement raises no hook.
    if (isShowInterstitial)
        closeIEnumerator = StartCoroutine(CloseVideo(0.0f));
    else if (isShowRewardBasedVideo)
        closeIEnumerator = StartCoroutine(CloseVideo(0.2f));
}

engine::Routine RewardCoin::CloseVideo(float time) {
    co_await engine::WaitForSecondsRealtime(time);
    // Cleared before the hooks run, because a hook may start another showing that stores its own
    // handle here; clearing afterwards would lose it.
    closeIEnumerator = {};
    CloseVideoNow();
}

void RewardCoin::CloseVideoNow() {
    // All state is put back before a hook is raised, so a hook that requests another advert finds
    // the placement idle and its new flags are not overwritten.
    Unsubscribe();
    isShowInterstitial = false;
    isShowRewardBasedVideo = false;
    SetAdOpen(false);
    // Copied and reset first, so one reward pays once and does not carry over to the next showing.
    // EarnedReward sets the same flag, which makes the next close pay.
    const bool rewarded = isRewarded;
    isRewarded = false;
    if (rewarded)
        rewardEvt.Invoke();
    else
        closeEvt.Invoke();
}

// --- Reward actions ---

void RewardCoin::AddCoins(int coin) {
    // The icons show the amount and the wallet receives it separately: 100 over a group of three
    // flies as 33, 33 and 34, while AddCoins credits 100 once. Without a panel the coins are still
    // credited.
    CoinFly::Launch(coinsPrefab.get(), coin);
    if (CoinManager* wallet = CoinManager::Instance()) wallet->AddCoins(coin);
}

// Leaves the claim to the game and then just shows the panel. Unlike AddCoins it neither splits an
// amount over the icons nor touches the wallet itself, and a panel already shown is not restarted.
void RewardCoin::SetCoinClaim(int multiply) {
    if (GameManager* game = Game()) game->SetCoinClaim(multiply, true, true);
    if (coinsPrefab) coinsPrefab->SetActive(true);
}

}  // namespace com::quivo::game
