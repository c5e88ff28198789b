#pragma once
// The game's one gateway to the advertising service. This build has no advertising
// service: the controller keeps the switches and the pacing flags the game reads and
// counts the calls the game flow makes (level starts, load requests), so screens and tests
// can see them. Consent, loading, showing and the cool-downs come with the service.
//
// Lifetime: one per scene; the first one created serves (Instance), a later one removes
// itself.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class ApplovinController : public engine::Behaviour {
public:
    static ApplovinController* Instance() { return instance.get(); }

    // --- Authored settings ---
    int interstitialLevelStart = 3;            // lowest progress index for interstitials
    float interstitialTimeStart = 1.0f;        // minutes of total play before interstitials
    bool enable = true;                        // master switch: false = every operation does nothing
    bool enableShowAds = true;                 // false: placements act as if the advert was shown
    float interstitialShowWaitTime30 = 30.0f;  // seconds after an interstitial
    float interstitialShowWaitTime40 = 30.0f;  // seconds after a rewarded video
    float rewardedShowWaitTime = 0.05f;        // seconds

    // --- Run-time state ---
    bool isInitialize = false;
    bool firstLevel = true;  // the first LevelStart has not happened yet
    bool interstitialLoaded = false;
    bool rewardedLoaded = false;
    bool rewardGet = false;
    int interstitialRetryAttempt = 0, rewardedRetryAttempt = 0;

    // Calls received (no service to hand them to).
    int levelStartCalls = 0;
    int interstitialLoadRequests = 0;
    int rewardedLoadRequests = 0;

    bool interstitialShowReady() const { return _interstitialShowReady; }
    void interstitialShowReady(bool v) { _interstitialShowReady = v; }
    bool rewardedShowReady() const { return _rewardedShowReady; }
    void rewardedShowReady(bool v) { _rewardedShowReady = v; }

    // A level's attempt starts; the first one opens the interstitial pacing.
    void LevelStart();
    // Asks for an advert to be loaded: nothing when disabled, or when not `first` and one
    // is already loaded.
    void LoadInterstitial(bool first);
    void LoadRewardedAd(bool first);

    void Awake() override;
    void OnDestroy() override;

private:
    bool _interstitialShowReady = true;
    bool _rewardedShowReady = true;
    static inline engine::Ref<ApplovinController> instance;
};
