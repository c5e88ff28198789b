/*
 * Answers advert requests from scripts instead of a network. Each request fixes its outcome at
 * once and queues the events that announce it; Update() runs the queue, so no event is raised
 * inside the call that caused it. A load's answer sets the ready flag and a showing clears it, so
 * each successful showing needs a load of its own.
 */
#include "game/services/ScriptedAdService.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"

namespace com::quivo::game {

CIRRUS_REFLECT(ScriptedAdService) {
    t.Field("initSeconds", &ScriptedAdService::initSeconds)
        .Field("loadSeconds", &ScriptedAdService::loadSeconds)
        .Field("showSeconds", &ScriptedAdService::showSeconds);
}

// Consumes the front entry; once the script is empty the fallback answers.
ScriptedAdService::Load ScriptedAdService::Next(std::deque<Load>& script, Load fallback) {
    if (script.empty()) return fallback;
    const Load next = script.front();
    script.pop_front();
    return next;
}

ScriptedAdService::Show ScriptedAdService::Next(std::deque<Show>& script, Show fallback) {
    if (script.empty()) return fallback;
    const Show next = script.front();
    script.pop_front();
    return next;
}

void ScriptedAdService::InitializeSdk() {
    queue.After(initSeconds, [this] {
        initialized = true;
        Initialized.Raise();
    });
}

void ScriptedAdService::LoadInterstitial(const std::string&) {
    ++interstitialLoadRequests;
    // The outcome is taken when the load is requested, not when it answers, so script entries
    // match requests in call order.
    const Load outcome = Next(interstitialLoads, defaultLoad);
    queue.After(loadSeconds, [this, outcome] {
        // The flag is set before the event, so a listener can show the advert from inside it. A
        // failed load also clears the readiness left by an earlier one.
        interstitialReady = outcome == Load::Loaded;
        if (interstitialReady)
            interstitial.Loaded.Raise();
        else
            interstitial.LoadFailed.Raise("NO_FILL");
    });
}

void ScriptedAdService::LoadRewardedAd(const std::string&) {
    ++rewardedLoadRequests;
    const Load outcome = Next(rewardedLoads, defaultLoad);
    queue.After(loadSeconds, [this, outcome] {
        rewardedReady = outcome == Load::Loaded;
        if (rewardedReady)
            rewarded.Loaded.Raise();
        else
            rewarded.LoadFailed.Raise("NO_FILL");
    });
}

void ScriptedAdService::ShowInterstitial(const std::string&) {
    ++interstitialShowCount;
    // A showing with nothing loaded fails without using up a script entry.
    const Show outcome = interstitialReady ? Next(interstitialShows, defaultShow) : Show::DisplayFail;
    interstitialReady = false;
    if (outcome == Show::DisplayFail) {
        queue.After(0.0, [this] { interstitial.DisplayFailed.Raise("AD_DISPLAY_FAILED"); });
        return;
    }
    // With showSeconds at 0 both actions can fall due together; the queue keeps insertion order on
    // ties, so revenue still precedes hidden.
    queue.After(0.0, [this] { interstitial.RevenuePaid.Raise(); });
    queue.After(showSeconds, [this, outcome] {
        if (outcome == Show::Clicked) interstitial.Clicked.Raise();
        interstitial.Hidden.Raise();
    });
}

void ScriptedAdService::ShowRewardedAd(const std::string&) {
    ++rewardedShowCount;
    const Show outcome = rewardedReady ? Next(rewardedShows, defaultShow) : Show::DisplayFail;
    rewardedReady = false;
    if (outcome == Show::DisplayFail) {
        queue.After(0.0, [this] { rewarded.DisplayFailed.Raise("AD_DISPLAY_FAILED"); });
        return;
    }
    queue.After(0.0, [this] {
        rewarded.Displayed.Raise();
        rewarded.RevenuePaid.Raise();
    });
    queue.After(showSeconds, [this, outcome] {
        if (outcome == Show::Clicked) rewarded.Clicked.Raise();
        if (outcome == Show::Watched || outcome == Show::Clicked) rewarded.ReceivedReward.Raise("coins", 1);
        rewarded.Hidden.Raise();
        // Queued from inside a running action, so the current RunDue() leaves it for a later one
        // and the reward arrives after the hidden event.
        if (outcome == Show::RewardAfterHidden)
            queue.After(0.0, [this] { rewarded.ReceivedReward.Raise("coins", 1); });
    });
}

}  // namespace com::quivo::game
