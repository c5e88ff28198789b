#include "game/services/ApplovinController.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Scene.h"

CIRRUS_REFLECT(ApplovinController) {
    t.Field("interstitialLevelStart", &ApplovinController::interstitialLevelStart)
        .Field("interstitialTimeStart", &ApplovinController::interstitialTimeStart)
        .Field("enable", &ApplovinController::enable)
        .Field("enableShowAds", &ApplovinController::enableShowAds)
        .Field("interstitialShowWaitTime30", &ApplovinController::interstitialShowWaitTime30)
        .Field("interstitialShowWaitTime40", &ApplovinController::interstitialShowWaitTime40)
        .Field("rewardedShowWaitTime", &ApplovinController::rewardedShowWaitTime)
        .Method("LevelStart", &ApplovinController::LevelStart)
        .Method("LoadInterstitial", &ApplovinController::LoadInterstitial)
        .Method("LoadRewardedAd", &ApplovinController::LoadRewardedAd);
}

void ApplovinController::Awake() {
    if (instance && instance.get() != this) {
        engine::Destroy(this);
        return;
    }
    instance = this;
}

void ApplovinController::OnDestroy() {
    if (instance.get() == this) instance.Reset();
}

void ApplovinController::LevelStart() {
    ++levelStartCalls;
    if (!firstLevel) return;
    firstLevel = false;
    interstitialShowReady(true);
}

void ApplovinController::LoadInterstitial(bool first) {
    if (!enable || (!first && interstitialLoaded)) return;
    ++interstitialLoadRequests;
}

void ApplovinController::LoadRewardedAd(bool first) {
    if (!enable || (!first && rewardedLoaded)) return;
    ++rewardedLoadRequests;
}
