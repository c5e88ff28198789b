#pragma once
// The advertising mediation service behind ApplovinController: consent, start-up and the
// two placements (interstitial, rewarded) with load, readiness, show and their callbacks.
// Nothing in the game but the controller talks to it.
//
// Implementations are scene components on the controller's object, chosen at start (see
// AdServiceChoice): the local advert service of the desktop build (real-time loads, a
// full-screen advert overlay) and the scripted double of tests and unattended runs.
// Callbacks are raised on the main thread, never from inside the call that caused them.
#include <optional>
#include <string>

#include "engine/runtime/Event.h"

namespace com::quivo::game {

class AdService {
public:
    virtual ~AdService() = default;

    // "local" or "scripted": what the log and the command line call it.
    virtual const char* serviceName() const = 0;

    virtual void SetSdkKey(const std::string& key) = 0;
    // Starts the service; Initialized follows once it has started.
    virtual void InitializeSdk() = 0;
    virtual void SetHasUserConsent(bool consent) = 0;
    virtual void ShowMediationDebugger() {}

    virtual void LoadInterstitial(const std::string& adUnitId) = 0;
    virtual bool IsInterstitialReady(const std::string& adUnitId) const = 0;
    virtual void ShowInterstitial(const std::string& adUnitId) = 0;
    virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
    virtual bool IsRewardedAdReady(const std::string& adUnitId) const = 0;
    virtual void ShowRewardedAd(const std::string& adUnitId) = 0;

    // An unattended run answers the consent question itself (true accepts, false refuses);
    // nullopt: the player is asked.
    virtual std::optional<bool> ConsentAnswer() const { return std::nullopt; }

    // --- Callbacks ---
    engine::Event<> Initialized;
    struct InterstitialCallbacks {
        engine::Event<> Loaded;
        engine::Event<std::string> LoadFailed;     // error-code name
        engine::Event<std::string> DisplayFailed;  // error-code name
        engine::Event<> Hidden;
        engine::Event<> RevenuePaid;
        engine::Event<> Clicked;
    } interstitial;
    struct RewardedCallbacks {
        engine::Event<> Loaded;
        engine::Event<std::string> LoadFailed;
        engine::Event<std::string> DisplayFailed;
        engine::Event<> Displayed;
        engine::Event<> Clicked;
        engine::Event<> Hidden;
        engine::Event<std::string, int> ReceivedReward;  // label and amount
        engine::Event<> RevenuePaid;
    } rewarded;
};

}  // namespace com::quivo::game
