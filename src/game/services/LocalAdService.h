#pragma once
// The desktop build's advertising service: behaves like a real mediation service without a
// network. Loads answer after `settings.loadSeconds` of real time and fail at the fill rate
// or for the next `failNext` loads ("NO_FILL"). Showing an advert opens a full-screen overlay
// (prefabs/ui/AdOverlay) above every screen that takes every tap:
//   interstitial: a countdown; the close button appears after interstitialCloseAfter s;
//   rewarded: a longer countdown; closing early (button after rewardedCloseAfter s) gives
//     no reward; watching to the end grants the reward, then hides the advert (with
//     rewardAfterHidden the reward comes just after the hidden callback).
// Tapping the advert itself counts as a click. While the overlay is up the game's time scale
// is 0 and the sound is silent; both get back exactly the values they had before it opened
// before the hidden callback runs.
#include <memory>
#include <random>
#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "game/services/AdService.h"
#include "game/services/AdSettings.h"
#include "game/services/RealtimeQueue.h"

namespace engine {
class GameObject;
}

namespace com::quivo::game {

class LocalAdService : public engine::Behaviour, public AdService {
public:
    static inline const char* OVERLAY_PREFAB = "prefabs/ui/AdOverlay";

    LocalAdSettings settings;

    const char* serviceName() const override { return "local"; }
    void SetSdkKey(const std::string&) override {}
    void InitializeSdk() override;
    void SetHasUserConsent(bool) override {}
    void ShowMediationDebugger() override;
    void LoadInterstitial(const std::string& adUnitId) override;
    bool IsInterstitialReady(const std::string&) const override { return interstitialReady; }
    void ShowInterstitial(const std::string& adUnitId) override;
    void LoadRewardedAd(const std::string& adUnitId) override;
    bool IsRewardedAdReady(const std::string&) const override { return rewardedReady; }
    void ShowRewardedAd(const std::string& adUnitId) override;

    // The overlay on screen, if any (tests and screenshots look at it).
    engine::GameObject* overlay() const { return _overlay.get(); }
    bool showingRewarded() const { return _overlay && rewardedShowing; }
    // The overlay's close button, as the player's tap would.
    void Close();
    // A tap on the advert.
    void Click();

    void Update() override;
    void OnDestroy() override;

private:
    bool NextLoadFills();
    bool Open(bool rewardedAdvert);
    void Finish(bool watchedToEnd);
    void Hold();
    void Release();
    void Redraw();

    bool interstitialReady = false, rewardedReady = false;
    bool rewardedShowing = false;
    bool clicked = false;
    double shownAt = 0.0;
    float length = 0.0f, closeAfter = 0.0f;
    bool held = false;
    float heldTimeScale = 1.0f, heldVolume = 1.0f;
    int failsLeft = -1;  // -1: not taken from the settings yet
    std::mt19937 fill{7};
    engine::Ref<engine::GameObject> _overlay;
    RealtimeQueue queue;
};

}  // namespace com::quivo::game
