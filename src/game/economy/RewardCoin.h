#pragma once
// RewardCoin: one advert placement. A rewarded placement plays a video when its button is
// tapped and pays through `rewardEvt`; an interstitial placement shows an advert between
// screens and goes on through `closeEvt`. Each request ends in exactly one of the two hooks
// (bound per placement in the screen files: coins, keys, a skin, a skip, a replay ...).
//
// Every frame the placement raises enableButtonEvt while its kind of advert is available and
// disableButtonEvt while not (firstDisableButtonEvt instead when it is enabled), so a video
// button can show itself ready or greyed. With the controller's enableShowAds off a rewarded
// placement pays at once and an interstitial one goes on at once, with no analytics.
// A placement with nothing bound to or listening on those two events skips the check.
//
// Binding a button: see docs/ads.md.
#include <string>

#include "engine/core/Ref.h"
#include "engine/runtime/AuthoredEvent.h"
#include "engine/scene/Behaviour.h"
#include "engine/time/Routine.h"

namespace engine {
class GameObject;
}

namespace com::quivo::game {

class RewardCoin : public engine::Behaviour {
public:
    bool isCheckRewardbasedVideo = false;  // authored: rewarded (true) or interstitial placement
    engine::AuthoredEvent<> firstDisableButtonEvt;
    engine::AuthoredEvent<> disableButtonEvt;
    engine::AuthoredEvent<> enableButtonEvt;
    bool isRewarded = false;
    engine::AuthoredEvent<> rewardEvt;
    engine::AuthoredEvent<> closeEvt;
    bool isShowInterstitial = false;
    bool isShowRewardBasedVideo = false;
    std::string placement;                        // authored: name reported to analytics
    engine::Ref<engine::GameObject> coinsPrefab;  // the placement's coin-fly panel
    bool isStarted = false;
    bool failInterstitial = false, clickedInterstitial = false;
    bool failRewardBased = false, clickedRewardBased = false, RewardRewardBased = false;

    void ShowRewardBasedVideo();
    void ShowInterstitial();
    // Reward actions.
    void AddCoins(int coin);
    void SetCoinClaim(int multiply);
    void EarnedReward() { isRewarded = true; }

    // Handlers of one showing.
    void InterstitialOnAdClosed();
    void InterstitialOnAdFailedToLoad();
    void InterstitialOnAdFailedToDisplay();
    void InterstitialOnClicked() { clickedInterstitial = true; }
    void RewardBasedOnAdReward();
    void RewardBasedOnAdClosed();
    void RewardBasedOnAdFailedToDisplay();
    void RewardBasedOnAdFailedToLoad();
    void RewardBasedClicked() { clickedRewardBased = true; }

    // Ends the showing: after 0 s for an interstitial, 0.2 s of real time for a rewarded
    // video (a reward that arrives just after the video closes still counts), at once when
    // the placement is not active.
    void CloseVideo();
    void CloseVideoNow();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void CheckAvailability(bool onEnable);
    void Subscribe(bool rewarded);
    void Unsubscribe();
    void ReportWatch(const std::string& adType, const std::string& result);
    engine::Routine CloseVideo(float time);

    bool subscribedInterstitial = false, subscribedRewarded = false;
    engine::Coroutine closeIEnumerator;
};

}  // namespace com::quivo::game
