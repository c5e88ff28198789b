#pragma once
// The deterministic advertising double: no overlay, no real time to wait unless a test asks
// for it, outcomes taken from scripts. Serves tests, --headless and --autoplay, so a run
// without a player never blocks on an advert.
//
// Every load answers after `loadSeconds` (0: the next frame) with the next scripted load
// outcome, or `defaultLoad` once the script is used up; every showing plays the next
// scripted show outcome (or `defaultShow`) and ends after `showSeconds`. Callbacks come in
// the order a real service gives them:
//   interstitial shown:  revenue paid, [clicked], hidden
//   rewarded watched:    displayed, revenue paid, [clicked], reward, hidden
//   rewarded closed:     displayed, revenue paid, hidden (no reward)
//   reward after hidden: displayed, revenue paid, hidden, reward (the frame after)
//   display failure:     display failed only
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "game/services/AdService.h"
#include "game/services/RealtimeQueue.h"

namespace com::quivo::game {

class ScriptedAdService : public engine::Behaviour, public AdService {
public:
    enum class Load { Loaded, Fail };
    enum class Show { Watched, Clicked, Closed, RewardAfterHidden, DisplayFail };

    std::deque<Load> interstitialLoads, rewardedLoads;
    std::deque<Show> interstitialShows, rewardedShows;
    Load defaultLoad = Load::Loaded;
    Show defaultShow = Show::Watched;
    float initSeconds = 0.0f;
    float loadSeconds = 0.0f;
    float showSeconds = 0.0f;
    // The unattended player's answer to the consent question (nullopt: leave it on screen).
    std::optional<bool> consent = true;

    // What the game asked of it.
    bool initialized = false;
    bool hasUserConsent = false;
    std::string sdkKey;
    int interstitialLoadRequests = 0, rewardedLoadRequests = 0;
    int interstitialShowCount = 0, rewardedShowCount = 0;

    const char* serviceName() const override { return "scripted"; }
    void SetSdkKey(const std::string& key) override { sdkKey = key; }
    void InitializeSdk() override;
    void SetHasUserConsent(bool c) override { hasUserConsent = c; }
    void LoadInterstitial(const std::string& adUnitId) override;
    bool IsInterstitialReady(const std::string&) const override { return interstitialReady; }
    void ShowInterstitial(const std::string& adUnitId) override;
    void LoadRewardedAd(const std::string& adUnitId) override;
    bool IsRewardedAdReady(const std::string&) const override { return rewardedReady; }
    void ShowRewardedAd(const std::string& adUnitId) override;
    std::optional<bool> ConsentAnswer() const override { return consent; }

    void Update() override { queue.RunDue(); }

private:
    static Load Next(std::deque<Load>& script, Load fallback);
    static Show Next(std::deque<Show>& script, Show fallback);

    bool interstitialReady = false, rewardedReady = false;
    RealtimeQueue queue;
};

}  // namespace com::quivo::game
