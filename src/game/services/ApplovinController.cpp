/*
 * Runs the interstitial and rewarded adverts on top of an interchangeable advert service. Awake
 * loads the settings and adds the service component; Start asks for consent where none is stored
 * and initializes the service. Once the service is initialized and consent given, ServiceStarted
 * waits a short delay, subscribes to the callbacks and requests the first adverts. From then on
 * the callbacks keep the cycle going: each raises the public event, updates the loaded flag, and
 * where needed adjusts the cool-down and asks for the next advert. An advert counts as available
 * only when it is loaded and its cool-down is over.
 */
#include "game/services/ApplovinController.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/time/Routine.h"
#include "engine/ui/Button.h"
#include "game/flow/LevelManager.h"
#include "game/foundation/TimeManager.h"
#include "game/services/AdService.h"
#include "game/services/LocalAdService.h"
#include "game/services/ScriptedAdService.h"

using com::quivo::game::AdService;
using com::quivo::game::AdSettings;

CIRRUS_REFLECT(ApplovinController) {
    t.Field("interstitialLevelStart", &ApplovinController::interstitialLevelStart)
        .Field("interstitialTimeStart", &ApplovinController::interstitialTimeStart)
        .Field("enable", &ApplovinController::enable)
        .Field("enableShowAds", &ApplovinController::enableShowAds)
        .Field("interstitialShowWaitTime30", &ApplovinController::interstitialShowWaitTime30)
        .Field("interstitialShowWaitTime40", &ApplovinController::interstitialShowWaitTime40)
        .Field("rewardedShowWaitTime", &ApplovinController::rewardedShowWaitTime)
        .Field("setUpDelay", &ApplovinController::setUpDelay)
        .Field("hidePanel", &ApplovinController::hidePanel)
        .Field("GdprMenu", &ApplovinController::GdprMenu)
        .Field("GdprButton", &ApplovinController::GdprButton)
        .Field("GdprRefuseButton", &ApplovinController::GdprRefuseButton)
        .Field("debugButton", &ApplovinController::debugButton)
        .Field("enableButton", &ApplovinController::enableButton)
        .Field("disableButton", &ApplovinController::disableButton)
        .Field("enableShowButton", &ApplovinController::enableShowButton)
        .Field("disableShowButton", &ApplovinController::disableShowButton)
        .Method("ShowInterstitial", &ApplovinController::ShowInterstitial)
        .Method("ShowRewardedAd", &ApplovinController::ShowRewardedAd)
        .Method("LevelStart", &ApplovinController::LevelStart)
        .Method("LoadInterstitial", &ApplovinController::LoadInterstitial)
        .Method("LoadRewardedAd", &ApplovinController::LoadRewardedAd)
        .Method("EnableButton", &ApplovinController::EnableButton)
        .Method("DisableButton", &ApplovinController::DisableButton)
        .Method("EnableShowButton", &ApplovinController::EnableShowButton)
        .Method("DisableShowButton", &ApplovinController::DisableShowButton);
}

namespace {
// A number as the log shows it: 30, 0.05, 64.
std::string DecimalText(float v) {
    // The default stream format drops trailing zeros, where std::to_string would give 30.000000.
    std::ostringstream out;
    out << v;
    return out.str();
}

void SetShown(const engine::Ref<engine::GameObject>& go, bool shown) {
    // Panels are optional: an unassigned one is skipped.
    if (go) go->SetActive(shown);
}
}  // namespace

bool ApplovinController::hasUserConsent() { return engine::PlayerPrefs::GetInt(GDPR_KEY, 0) != 0; }

void ApplovinController::hasUserConsent(bool v) {
    // A refusal is not stored, so the next run asks again. It also means this setter cannot
    // withdraw a consent already saved.
    if (!v) return;
    engine::PlayerPrefs::SetInt(GDPR_KEY, 1);
    engine::PlayerPrefs::Save();
}

void ApplovinController::Awake() {
    // A later duplicate removes only its own component and returns before it can load settings or
    // add a second service.
    if (instance && instance.get() != this) {
        engine::Destroy(this);
        return;
    }
    instance = this;
    _settings = AdSettings::Load();
    // Must come before the service is created: with enable false no service component is added,
    // and Start goes no further than hiding the panel.
    if (_settings.service == "off") enable = false;
    if (enable) CreateService();
}

void ApplovinController::CreateService() {
    if (_settings.service == "local") {
        auto* local = gameObject()->AddComponent<com::quivo::game::LocalAdService>();
        // The settings are handed over after AddComponent, so the local service cannot count on
        // them while it is being added.
        local->settings = _settings.local;
        _service = local;
    } else {
        // Every value other than "local" ends here; "off" does not reach this method, as Awake has
        // cleared enable by then.
        _service = gameObject()->AddComponent<com::quivo::game::ScriptedAdService>();
    }
    engine::Log::Info(std::string("Advert service: ") + _service->serviceName());
}

void ApplovinController::OnDestroy() {
    // The check matters for a duplicate destroyed by Awake: without it, its end would clear the
    // pointer to the controller in use.
    if (instance.get() == this) instance.Reset();
}

// --- Start-up ---

void ApplovinController::Start() {
    // Hidden before the early return, so the panel does not stay up when adverts are disabled.
    SetShown(hidePanel, false);
    if (!enable || !_service) return;
    // The question is put before the service is initialized. If the player accepts in that time,
    // consent is already stored when OnSdkInitialized runs, and it starts the adverts directly;
    // this listener therefore only accepts.
    if (!hasUserConsent()) {
        SetShown(hidePanel, true);
        ShowConsentDialog();
        if (GdprButton) GdprButton->onClick.AddListener([this] { AcceptConsent(); });
    }
    if (debugButton)
        debugButton->onClick.AddListener([this] {
            if (_service) _service->ShowMediationDebugger();
        });
    // The debug buttons are wired only when both of this pair exist; the show buttons depend on
    // them too.
    if (enableButton && disableButton) {
        enableButton->onClick.AddListener([this] { EnableButton(); });
        disableButton->onClick.AddListener([this] { DisableButton(); });
        if (enableShowButton) enableShowButton->onClick.AddListener([this] { EnableShowButton(); });
        if (disableShowButton) disableShowButton->onClick.AddListener([this] { DisableShowButton(); });
        CheckEnableDisableButtons();
    }
    // Subscribed before InitializeSdk, so that a service reporting back during that call is still
    // heard. The key is likewise set first.
    _service->Initialized.Add(this, &ApplovinController::OnSdkInitialized);
    _service->SetSdkKey(_settings.sdkKey);
    _service->InitializeSdk();
    // An unattended run answers the dialog itself, as a player's tap would.
    if (!hasUserConsent())
        if (auto answer = _service->ConsentAnswer()) *answer ? AcceptConsent() : RefuseConsent();
}

void ApplovinController::ShowConsentDialog() {
    SetShown(GdprMenu, true);
    if (GdprRefuseButton) {
        // The dialog can be shown twice in a run, from Start and again from OnSdkInitialized.
        // Without clearing, one tap would then run RefuseConsent twice.
        GdprRefuseButton->onClick.RemoveAllListeners();
        GdprRefuseButton->onClick.AddListener([this] { RefuseConsent(); });
    }
}

void ApplovinController::AcceptConsent() {
    // Accepting stores the consent and closes the dialog but does not start the adverts, because
    // the service may not be initialized yet. Callers that know it is follow up with
    // ServiceStarted.
    hasUserConsent(true);
    if (_service) _service->SetHasUserConsent(true);
    SetShown(GdprMenu, false);
    SetShown(hidePanel, false);
}

void ApplovinController::RefuseConsent() {
    // No consent, no adverts in this run; the game itself goes on.
    consentRefused = true;
    // ServiceStarted is not called on this path, so isInitialize stays as it was and the load
    // methods keep returning early if the service had not started.
    SetShown(GdprMenu, false);
    SetShown(hidePanel, false);
    engine::Log::Info("Advertising consent refused: no adverts are loaded");
}

void ApplovinController::OnSdkInitialized() {
    if (hasUserConsent()) {
        ServiceStarted();
        return;
    }
    // Reached when the player has not answered yet or has refused. The dialog is shown in both
    // cases, and the last branch closes it again after a refusal.
    SetShown(hidePanel, true);
    ShowConsentDialog();
    if (GdprButton) {
        // Replaces the listener from Start, which only accepts. From now on a tap must also start
        // the adverts, and keeping both would run AcceptConsent twice.
        GdprButton->onClick.RemoveAllListeners();
        GdprButton->onClick.AddListener([this] {
            AcceptConsent();
            ServiceStarted();
        });
    }
    // The outer test asks whether the service supplies an answer at all, the inner one what it is.
    // With none and no earlier refusal, the dialog stays open for the player.
    if (auto answer = _service->ConsentAnswer()) {
        if (*answer) {
            AcceptConsent();
            ServiceStarted();
        } else {
            RefuseConsent();
        }
    } else if (consentRefused || !GdprMenu) {
        // Refused before the service started (or no dialog to ask with): stay without adverts.
        RefuseConsent();
    }
}

void ApplovinController::ServiceStarted() {
    // Several paths lead here, so only the first call has an effect. Setting the flag also unlocks
    // LoadInterstitial and LoadRewardedAd, which do nothing before it.
    if (isInitialize) return;
    isInitialize = true;
    SetShown(hidePanel, false);
    engine::Log::Info(std::string("Advert service started: ") + _service->serviceName());
    StopCoroutine(setUp);
    setUp = StartCoroutine(SetUpAfterDelay());
}

engine::Routine ApplovinController::SetUpAfterDelay() {
    // The callbacks are subscribed only after this delay, and the first load requests follow the
    // subscriptions, so their results are not missed.
    co_await engine::WaitForSeconds(setUpDelay);
    InitializeInterstitialAds();
    InitializeRewardedAds();
    engine::Log::Info("Loading ads");
}

void ApplovinController::InitializeInterstitialAds() {
    if (!enable || !_service) return;
    // Guards the subscriptions: a second pass would otherwise raise every event twice. The load
    // request below is made on each call.
    if (!interstitialSetUp) {
        interstitialSetUp = true;
        auto& cb = _service->interstitial;
        cb.Loaded.Add(this, &ApplovinController::OnInterstitialLoaded);
        cb.LoadFailed.Add(this, &ApplovinController::OnInterstitialLoadFailed);
        cb.DisplayFailed.Add(this, &ApplovinController::OnInterstitialDisplayFailed);
        cb.Hidden.Add(this, &ApplovinController::OnInterstitialHidden);
        cb.RevenuePaid.Add([this] {
            InterstitialOnPaidEvent.Raise();
            engine::Log::Info("Interstitial revenue paid");
        });
        cb.Clicked.Add([this] {
            InterstitialOnClicked.Raise();
            engine::Log::Info("Interstitial Clicked");
        });
    }
    // Passing true skips the ready test, so the first request always goes to the service.
    LoadInterstitial(true);
}

void ApplovinController::InitializeRewardedAds() {
    if (!enable || !_service) return;
    if (!rewardedSetUp) {
        rewardedSetUp = true;
        auto& cb = _service->rewarded;
        cb.Loaded.Add(this, &ApplovinController::OnRewardedLoaded);
        cb.LoadFailed.Add(this, &ApplovinController::OnRewardedLoadFailed);
        cb.DisplayFailed.Add(this, &ApplovinController::OnRewardedDisplayFailed);
        cb.Displayed.Add([this] {
            RewardedOnAdDisplayed.Raise();
            engine::Log::Info("Rewarded ad displayed");
        });
        cb.Clicked.Add([this] {
            RewardedOnAdClicked.Raise();
            engine::Log::Info("Rewarded ad clicked");
        });
        cb.Hidden.Add(this, &ApplovinController::OnRewardedHidden);
        // The reward's label and amount are ignored; only the fact that one was earned counts.
        cb.ReceivedReward.Add([this](std::string, int) { OnRewardedReward(); });
        cb.RevenuePaid.Add([this] {
            RewardedOnPaidEvent.Raise();
            engine::Log::Info("Rewarded ad revenue paid");
        });
    }
    LoadRewardedAd(true);
}

// --- Cool-downs ---

void ApplovinController::interstitialShowReady(bool v) {
    // True ends a running cool-down at once. False starts a new one with
    // interstitialShowWaitTime30, replacing any that is running.
    if (v) {
        StopCoroutine(interstitialCooldown);
        interstitialCooldown = {};
        _interstitialShowReady = true;
        return;
    }
    StartInterstitialCooldown(interstitialShowWaitTime30);
}

void ApplovinController::StartInterstitialCooldown(float seconds) {
    StopCoroutine(interstitialCooldown);
    // Cleared here as well as in the routine, because an inactive object starts no routine. In
    // that case the flag stays false until interstitialShowReady(true) or a later cool-down sets
    // it.
    _interstitialShowReady = false;
    if (gameObject()->activeInHierarchy())
        interstitialCooldown = StartCoroutine(InterstitialCooldown(seconds));
}

engine::Routine ApplovinController::InterstitialCooldown(float seconds) {
    _interstitialShowReady = false;
    // Real time is used, so the wait does not depend on the game's time scale.
    co_await engine::WaitForSecondsRealtime(seconds);
    _interstitialShowReady = true;
    engine::Log::Info("interstitialShowReady: " + DecimalText(seconds));
}

void ApplovinController::rewardedShowReady(bool v) {
    if (v) {
        StopRewardedCooldown();
        _rewardedShowReady = true;
        return;
    }
    StopRewardedCooldown();
    _rewardedShowReady = false;
    if (gameObject()->activeInHierarchy())
        rewardedCooldown = StartCoroutine(RewardedCooldown(rewardedShowWaitTime));
    // A rewarded advert also holds back interstitials, with the separate wait
    // interstitialShowWaitTime40. This replaces an interstitial cool-down already running,
    // whatever it had left.
    StartInterstitialCooldown(interstitialShowWaitTime40);
}

void ApplovinController::StopRewardedCooldown() {
    StopCoroutine(rewardedCooldown);
    rewardedCooldown = {};
}

engine::Routine ApplovinController::RewardedCooldown(float seconds) {
    _rewardedShowReady = false;
    co_await engine::WaitForSecondsRealtime(seconds);
    _rewardedShowReady = true;
}

// --- Queries and commands ---

bool ApplovinController::IsLoadedinterstitial() const {
    // The cheap flags are tested first; the level and play time matter only when an advert could
    // be shown at all.
    if (!enable || !_interstitialShowReady || !interstitialLoaded) return false;
    com::quivo::game::LevelManager* levels = com::quivo::game::LevelManager::Instance();
    com::quivo::game::TimeManager* time = com::quivo::game::TimeManager::Instance();
    // A missing manager counts as 0, which passes only if the matching threshold is no higher than
    // that.
    const int index = levels ? levels->levelId() : 0;
    const int minutes = time ? time->playTimeTotal() : 0;
    // The 0.01 absorbs rounding in the float threshold: with a threshold of 3, a total of 3 gives
    // 3.01 and passes, while 2 gives 2.01 and does not.
    return index >= interstitialLevelStart && static_cast<float>(minutes) + 0.01f >= interstitialTimeStart;
}

bool ApplovinController::IsLoadedRewarded() const { return enable && _rewardedShowReady && rewardedLoaded; }

void ApplovinController::ShowInterstitial() {
    // No event is raised when disabled, so a caller must not wait for the closing event in that
    // case.
    if (!enable) return;
    if (!_interstitialShowReady) {
        // Raised although nothing was shown, so that whoever continues the game on the closing
        // event is not left waiting. The level and time thresholds are not tested here;
        // IsLoadedinterstitial does that.
        InterstitialOnAdClosed.Raise();
        return;
    }
    if (_service && _service->IsInterstitialReady(_settings.InterstitialAdUnitId)) {
        InterstitialOnAdOpening.Raise();
        // The cool-down starts before the service is called. If the service reported a display
        // failure during the call, that callback would end the cool-down, and starting it
        // afterwards would undo this.
        interstitialShowReady(false);
        _service->ShowInterstitial(_settings.InterstitialAdUnitId);
        engine::Log::Info("Interstitial Showing");
    } else {
        InterstitialOnAdClosed.Raise();
        engine::Log::Info("Interstitial not ready");
    }
}

void ApplovinController::ShowRewardedAd() {
    if (!enable) return;
    if (!_rewardedShowReady) {
        RewardedOnAdClosed.Raise();
        return;
    }
    // The service itself is asked, not rewardedLoaded, since an advert it no longer holds ready
    // could not be shown.
    if (_service && _service->IsRewardedAdReady(_settings.RewardedAdUnitId)) {
        RewardedOnAdOpening.Raise();
        // Starts the rewarded and the interstitial cool-down together, and before the show call
        // for the same reason as in ShowInterstitial.
        rewardedShowReady(false);
        _service->ShowRewardedAd(_settings.RewardedAdUnitId);
        engine::Log::Info("Rewarded Showing");
    } else {
        RewardedOnAdClosed.Raise();
        engine::Log::Info("Rewarded not ready");
    }
}

void ApplovinController::LoadInterstitial(bool first) {
    if (!enable || !_service || !isInitialize) return;
    // Retries and reloads pass false and stop here if an advert is already waiting, which avoids a
    // needless second request.
    if (!first && _service->IsInterstitialReady(_settings.InterstitialAdUnitId)) return;
    _service->LoadInterstitial(_settings.InterstitialAdUnitId);
    engine::Log::Info("Interstitial Loading...");
}

void ApplovinController::LoadRewardedAd(bool first) {
    if (!enable || !_service || !isInitialize) return;
    if (!first && _service->IsRewardedAdReady(_settings.RewardedAdUnitId)) return;
    _service->LoadRewardedAd(_settings.RewardedAdUnitId);
    engine::Log::Info("Rewarded Loading...");
}

void ApplovinController::LevelStart() {
    // Only the first level start lifts the interstitial cool-down; later ones leave it running.
    if (!firstLevel) return;
    firstLevel = false;
    interstitialShowReady(true);
}

// --- Service callbacks: the event first, then the controller's own state ---

namespace {
// Doubles with each failure up to a ceiling. Callers raise the count first, so attempt 1 waits 2
// s, attempt 3 waits 8 s, and attempt 6 and all later ones 64 s.
float BackOffSeconds(int attempt) { return std::pow(2.0f, static_cast<float>(std::min(6, attempt))); }

void LogLoadFailure(const std::string& first, const std::string& code, float delay) {
    engine::Log::Info(first + code);
    engine::Log::Info("Load failed: " + code + "\nRetrying in " + DecimalText(delay) + "s...");
}
}  // namespace

void ApplovinController::OnInterstitialLoaded() {
    InterstitialOnAdLoaded.Raise();
    // The next failure starts again at the shortest back-off.
    interstitialRetryAttempt = 0;
    interstitialLoaded = true;
    engine::Log::Info("Interstitial loaded");
}

void ApplovinController::OnInterstitialLoadFailed(std::string code) {
    // Listeners run before the state changes, so a query made inside the event still sees the old
    // flags.
    InterstitialOnAdFailedToLoad.Raise();
    interstitialLoaded = false;
    // No advert is at hand, so the cool-down is lifted; the cleared loaded flag already keeps
    // IsLoadedinterstitial false until a load succeeds.
    interstitialShowReady(true);
    interstitialRetryAttempt += 1;
    const float delay = BackOffSeconds(interstitialRetryAttempt);
    // Keeps a single retry pending, since two timers would each send a request.
    StopCoroutine(interstitialRetry);
    if (gameObject()->activeInHierarchy()) interstitialRetry = StartCoroutine(RetryInterstitial(delay));
    LogLoadFailure("Interstitial failed to load with error code: ", code, delay);
}

engine::Routine ApplovinController::RetryInterstitial(float seconds) {
    co_await engine::WaitForSecondsRealtime(seconds);
    // If another path has loaded an advert during the wait, this does nothing.
    LoadInterstitial(false);
}

void ApplovinController::OnInterstitialDisplayFailed(std::string code) {
    InterstitialOnAdFailedToDisplay.Raise();
    interstitialLoaded = false;
    // ShowInterstitial had already started the cool-down, but nothing was seen, so it is taken
    // back. The reload goes out at once, without the back-off used for load failures.
    interstitialShowReady(true);
    LoadInterstitial(false);
    engine::Log::Info("Interstitial failed to display with error code: " + code);
}

void ApplovinController::OnInterstitialHidden() {
    InterstitialOnAdClosed.Raise();
    interstitialLoaded = false;
    // Restarts the cool-down, so the gap to the next interstitial is measured from the closing,
    // not from the opening.
    interstitialShowReady(false);
    LoadInterstitial(false);
    engine::Log::Info("Interstitial dismissed");
}

void ApplovinController::OnRewardedLoaded() {
    RewardedOnAdLoaded.Raise();
    rewardedRetryAttempt = 0;
    rewardedLoaded = true;
    engine::Log::Info("Rewarded ad loaded");
}

void ApplovinController::OnRewardedLoadFailed(std::string code) {
    RewardedOnAdFailedToLoad.Raise();
    rewardedLoaded = false;
    // Only the rewarded cool-down ends; an interstitial one started by a rewarded advert keeps
    // running.
    StopRewardedCooldown();
    _rewardedShowReady = true;
    rewardedRetryAttempt += 1;
    const float delay = BackOffSeconds(rewardedRetryAttempt);
    StopCoroutine(rewardedRetry);
    if (gameObject()->activeInHierarchy()) rewardedRetry = StartCoroutine(RetryRewarded(delay));
    LogLoadFailure("Rewarded ad failed to load with error code: ", code, delay);
}

engine::Routine ApplovinController::RetryRewarded(float seconds) {
    co_await engine::WaitForSecondsRealtime(seconds);
    LoadRewardedAd(false);
}

void ApplovinController::OnRewardedDisplayFailed(std::string code) {
    RewardedOnAdFailedToDisplay.Raise();
    rewardedLoaded = false;
    // Takes back the rewarded half of what ShowRewardedAd started. The interstitial cool-down is
    // left to run out.
    StopRewardedCooldown();
    _rewardedShowReady = true;
    LoadRewardedAd(false);
    engine::Log::Info("Rewarded ad failed to display with error code: " + code);
}

void ApplovinController::OnRewardedReward() {
    RewardedOnAdReward.Raise();
    // Kept until OnRewardedHidden reads it, so the reward callback has to arrive before the hidden
    // one to count for the same advert.
    rewardGet = true;
    engine::Log::Info("Rewarded ad received reward");
}

void ApplovinController::OnRewardedHidden() {
    RewardedOnAdClosed.Raise();
    rewardedLoaded = false;
    // Called with or without a reward, because it also restarts the interstitial cool-down. The
    // branch below then undoes just the rewarded part.
    rewardedShowReady(false);
    if (!rewardGet) {
        // No reward, no rewarded cool-down (the interstitial one still runs).
        StopRewardedCooldown();
        _rewardedShowReady = true;
    }
    // Reset so that the next advert, if closed early, does not inherit this one's reward.
    rewardGet = false;
    LoadRewardedAd(false);
    engine::Log::Info("Rewarded ad dismissed");
}

// --- Debug panel ---

void ApplovinController::EnableButton() {
    // Only the flag and the buttons change; no load is requested here.
    enable = true;
    CheckEnableDisableButtons();
}
void ApplovinController::DisableButton() {
    // Running timers are not stopped. A retry that fires later returns at the enable test in its
    // load method and schedules nothing further.
    enable = false;
    CheckEnableDisableButtons();
}
void ApplovinController::EnableShowButton() {
    enableShowAds = true;
    CheckEnableDisableButtons();
}
void ApplovinController::DisableShowButton() {
    enableShowAds = false;
    CheckEnableDisableButtons();
}

void ApplovinController::CheckEnableDisableButtons() {
    // In each pair just the button that would change the state can be pressed, so the panel also
    // shows the current setting.
    if (enableButton) enableButton->interactable(!enable);
    if (disableButton) disableButton->interactable(enable);
    if (enableShowButton) enableShowButton->interactable(!enableShowAds);
    if (disableShowButton) disableShowButton->interactable(enableShowAds);
}
