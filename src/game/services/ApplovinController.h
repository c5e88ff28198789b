#pragma once
// The game's one gateway to the advertising service (AdService): asks for advertising
// consent once ("GDPR"), starts the service, keeps one interstitial and one rewarded video
// loaded, retries failed loads after 2^min(6, n) s, paces interstitials (none before
// progress index interstitialLevelStart, none before interstitialTimeStart minutes of total
// play, none within 30 s of the previous interstitial or rewarded video) and republishes the
// service's callbacks as parameterless events. Each callback raises its event first and
// updates the controller afterwards. Placements (RewardCoin) ask the queries, subscribe to
// the events for one showing and call the show operations.
//
// Which service serves is chosen in Awake (AdSettings); "off" leaves `enable` false.
//
// Lifetime: one per scene; the first one created serves (Instance), a later one removes
// itself. The service is a component on the controller's object.
#include <string>

#include "engine/core/Ref.h"
#include "engine/runtime/Event.h"
#include "engine/scene/Behaviour.h"
#include "engine/time/Routine.h"
#include "game/services/AdSettings.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace com::quivo::game {
class AdService;
}

class ApplovinController : public engine::Behaviour {
public:
    static inline const std::string GDPR_KEY = "GDPR";
    static ApplovinController* Instance() { return instance.get(); }

    // --- Authored settings ---
    int interstitialLevelStart = 3;            // lowest progress index for interstitials
    float interstitialTimeStart = 1.0f;        // minutes of total play before interstitials
    bool enable = true;                        // master switch: false = every operation does nothing
    bool enableShowAds = true;                 // false: placements act as if the advert was shown
    float interstitialShowWaitTime30 = 30.0f;  // seconds after an interstitial
    float interstitialShowWaitTime40 = 30.0f;  // seconds after a rewarded video
    float rewardedShowWaitTime = 0.05f;        // seconds
    float setUpDelay = 10.0f;                  // seconds of game time from start-up to the first loads

    // --- Scene references (authored, all optional) ---
    engine::Ref<engine::GameObject> hidePanel;     // full-screen blocker until consent is given
    engine::Ref<engine::GameObject> GdprMenu;      // the consent dialog
    engine::Ref<engine::Button> GdprButton;        // its accept button
    engine::Ref<engine::Button> GdprRefuseButton;  // its "no thanks" button: no adverts this run
    engine::Ref<engine::Button> debugButton, enableButton, disableButton, enableShowButton, disableShowButton;

    // --- Run-time state ---
    bool isInitialize = false;
    bool firstLevel = true;  // the first LevelStart has not happened yet
    bool interstitialLoaded = false;
    bool rewardedLoaded = false;
    bool rewardGet = false;
    int interstitialRetryAttempt = 0, rewardedRetryAttempt = 0;

    // --- Events (each created with one empty handler) ---
    engine::Event<> InterstitialOnAdOpening{[] {}}, InterstitialOnAdLoaded{[] {}},
        InterstitialOnAdFailedToLoad{[] {}}, InterstitialOnAdFailedToDisplay{[] {}},
        InterstitialOnAdClosed{[] {}}, InterstitialOnPaidEvent{[] {}}, InterstitialOnClicked{[] {}};
    engine::Event<> RewardedOnAdOpening{[] {}}, RewardedOnAdLoaded{[] {}}, RewardedOnAdFailedToLoad{[] {}},
        RewardedOnAdFailedToDisplay{[] {}}, RewardedOnAdDisplayed{[] {}}, RewardedOnAdClicked{[] {}},
        RewardedOnAdClosed{[] {}}, RewardedOnAdReward{[] {}}, RewardedOnPaidEvent{[] {}};

    // Stored advertising consent; writing false does nothing.
    static bool hasUserConsent();
    static void hasUserConsent(bool v);

    bool interstitialShowReady() const { return _interstitialShowReady; }
    // false starts the interstitial cool-down (interstitialShowWaitTime30); true ends it.
    void interstitialShowReady(bool v);
    bool rewardedShowReady() const { return _rewardedShowReady; }
    // false starts the rewarded cool-down and the interstitial one (interstitialShowWaitTime40).
    void rewardedShowReady(bool v);

    bool IsLoadedinterstitial() const;
    bool IsLoadedRewarded() const;

    void ShowInterstitial();
    void ShowRewardedAd();
    // Asks for an advert: nothing when disabled, or when not `first` and the service
    // already holds a ready one.
    void LoadInterstitial(bool first);
    void LoadRewardedAd(bool first);
    // A level's attempt starts; the first one opens the interstitial pacing.
    void LevelStart();

    // Debug panel switches.
    void EnableButton();
    void DisableButton();
    void EnableShowButton();
    void DisableShowButton();
    void CheckEnableDisableButtons();

    // The service in use (null when switched off); tests script it through here.
    com::quivo::game::AdService* service() const { return _service; }
    const com::quivo::game::AdSettings& settings() const { return _settings; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void CreateService();
    void ShowConsentDialog();
    void AcceptConsent();
    void RefuseConsent();
    void OnSdkInitialized();
    void ServiceStarted();
    void InitializeInterstitialAds();
    void InitializeRewardedAds();
    void SubscribeCallbacks();
    void StartInterstitialCooldown(float seconds);
    void StopRewardedCooldown();

    engine::Routine SetUpAfterDelay();
    engine::Routine InterstitialCooldown(float seconds);
    engine::Routine RewardedCooldown(float seconds);
    engine::Routine RetryInterstitial(float seconds);
    engine::Routine RetryRewarded(float seconds);

    // Service callbacks.
    void OnInterstitialLoaded();
    void OnInterstitialLoadFailed(std::string code);
    void OnInterstitialDisplayFailed(std::string code);
    void OnInterstitialHidden();
    void OnRewardedLoaded();
    void OnRewardedLoadFailed(std::string code);
    void OnRewardedDisplayFailed(std::string code);
    void OnRewardedHidden();
    void OnRewardedReward();

    bool _interstitialShowReady = true;
    bool _rewardedShowReady = true;
    bool consentRefused = false;
    bool interstitialSetUp = false, rewardedSetUp = false;
    engine::Coroutine interstitialCooldown, rewardedCooldown, interstitialRetry, rewardedRetry, setUp;
    com::quivo::game::AdService* _service = nullptr;
    com::quivo::game::AdSettings _settings;
    static inline engine::Ref<ApplovinController> instance;
};
