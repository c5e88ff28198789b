/*
 * Plays adverts locally: load and show requests become callbacks put on a real-time queue, which
 * Update runs. A successful show opens one overlay, shared by both kinds of advert, and Hold
 * freezes the game's time scale and volume. Update then redraws the overlay each frame until Close
 * or the end of a rewarded video leads to Finish, which removes it, restores the game and raises
 * the closing events. All timing here uses the real-time clock, because the game's own time stands
 * still while an advert is up.
 */
#include "game/services/LocalAdService.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Prefab.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/presentation/Localization.h"

namespace com::quivo::game {

CIRRUS_REFLECT(LocalAdService) {}

namespace {
// Gives null for a missing root or path, so callers skip parts that the overlay prefab lacks.
engine::GameObject* Child(engine::GameObject* root, const char* path) {
    engine::Transform* t = root ? root->transform()->Find(path) : nullptr;
    return t ? t->gameObject() : nullptr;
}
template <class T>
T* ChildComponent(engine::GameObject* root, const char* path) {
    engine::GameObject* go = Child(root, path);
    return go ? go->GetComponent<T>() : nullptr;
}
}  // namespace

// The event arrives through the queue, so it needs Update to be running and leaves the caller time
// to subscribe after this call.
void LocalAdService::InitializeSdk() {
    queue.After(0.5, [this] { Initialized.Raise(); });
}

void LocalAdService::ShowMediationDebugger() {
    engine::Log::Info("Local advert service: loads after " + std::to_string(settings.loadSeconds) +
                      " s, fill rate " + std::to_string(settings.fillRate));
}

// Forced failures are used up before the fill rate counts, and both kinds of advert draw on the
// same counter. With failNext 2, the first call sets failsLeft to 2 and leaves 1, the second
// leaves 0, and the third is decided by fillRate. The setting is read only at the first call, so
// changing it later has no effect. The generator has a fixed seed, which makes a run's sequence of
// fills repeatable.
bool LocalAdService::NextLoadFills() {
    if (failsLeft < 0) failsLeft = std::max(0, settings.failNext);
    if (failsLeft > 0) {
        --failsLeft;
        return false;
    }
    if (settings.fillRate >= 1.0f) return true;
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(fill) < settings.fillRate;
}

void LocalAdService::LoadInterstitial(const std::string&) {
    // Decided at the request, not when the answer is due, so outcomes follow the order of the load
    // calls.
    const bool fills = NextLoadFills();
    queue.After(settings.loadSeconds, [this, fills] {
        interstitialReady = fills;
        if (fills)
            interstitial.Loaded.Raise();
        else
            interstitial.LoadFailed.Raise("NO_FILL");
    });
}

void LocalAdService::LoadRewardedAd(const std::string&) {
    const bool fills = NextLoadFills();
    queue.After(settings.loadSeconds, [this, fills] {
        rewardedReady = fills;
        if (fills)
            rewarded.Loaded.Raise();
        else
            rewarded.LoadFailed.Raise("NO_FILL");
    });
}

void LocalAdService::ShowInterstitial(const std::string&) {
    // Open comes last because it creates the overlay; the earlier tests must have passed by then.
    // The failure is queued rather than raised inside the caller's own call.
    if (!interstitialReady || _overlay || !Open(false)) {
        queue.After(0.0, [this] { interstitial.DisplayFailed.Raise("AD_DISPLAY_FAILED"); });
        return;
    }
    // The loaded advert is spent only once its overlay is up; a failed show leaves it ready.
    interstitialReady = false;
    queue.After(0.0, [this] { interstitial.RevenuePaid.Raise(); });
}

void LocalAdService::ShowRewardedAd(const std::string&) {
    if (!rewardedReady || _overlay || !Open(true)) {
        queue.After(0.0, [this] { rewarded.DisplayFailed.Raise("AD_DISPLAY_FAILED"); });
        return;
    }
    rewardedReady = false;
    queue.After(0.0, [this] {
        rewarded.Displayed.Raise();
        rewarded.RevenuePaid.Raise();
    });
}

// Returns false with nothing held or changed when the prefab or scene is missing, so the callers
// can report a display failure.
bool LocalAdService::Open(bool rewardedAdvert) {
    auto prefab = engine::AssetDatabase::Main().Load<engine::Prefab>(OVERLAY_PREFAB);
    engine::Scene* scene = gameObject()->scene();
    engine::GameObject* go = prefab && scene ? prefab->Instantiate(*scene) : nullptr;
    if (!go) {
        engine::Log::Error(std::string("The advert overlay (") + OVERLAY_PREFAB + ") could not be shown");
        return false;
    }
    _overlay = go;
    rewardedShowing = rewardedAdvert;
    clicked = false;
    shownAt = engine::Time::realtimeAsDouble();
    length = rewardedAdvert ? settings.rewardedSeconds : settings.interstitialSeconds;
    closeAfter = rewardedAdvert ? settings.rewardedCloseAfter : settings.interstitialCloseAfter;
    if (auto* kind = ChildComponent<engine::Text>(go, "Card/Kind"))
        kind->text(Localization::Text(rewardedAdvert ? "rewarded_video" : "advertisement"));
    if (auto* hint = ChildComponent<engine::Text>(go, "Hint"))
        hint->text(rewardedAdvert ? Localization::Text("ad_watch_to_the_end") : "");
    if (auto* close = ChildComponent<engine::Button>(go, "Close"))
        close->onClick.AddListener([this] { Close(); });
    if (auto* card = ChildComponent<engine::Button>(go, "Card"))
        card->onClick.AddListener([this] { Click(); });
    Hold();
    // Drawn at once so that the first frame does not show the prefab's authored countdown and
    // close button.
    Redraw();
    return true;
}

// The guard protects the saved values: a second Hold would store the 0 scale and 0 volume set
// here, and Release would then leave the game frozen and silent.
void LocalAdService::Hold() {
    if (held) return;
    held = true;
    heldTimeScale = engine::Time::timeScale();
    heldVolume = engine::AudioListener::volume();
    engine::Time::timeScale(0.0f);
    engine::AudioListener::volume(0.0f);
}

void LocalAdService::Release() {
    if (!held) return;
    held = false;
    engine::Time::timeScale(heldTimeScale);
    engine::AudioListener::volume(heldVolume);
}

void LocalAdService::Redraw() {
    engine::GameObject* go = _overlay.get();
    if (!go) return;
    const float elapsed = static_cast<float>(engine::Time::realtimeAsDouble() - shownAt);
    // Rounded up, so the count reaches 0 only when the time is over: with length 5, elapsed 0.2
    // shows 5 and elapsed 4.9 shows 1.
    const int left = std::max(0, static_cast<int>(std::ceil(length - elapsed)));
    if (auto* count = ChildComponent<engine::Text>(go, "Card/Countdown"))
        count->text(left > 0 ? std::to_string(left)
                             : (rewardedShowing ? "" : Localization::Text("ad_may_close")));
    if (auto* bar = ChildComponent<engine::Image>(go, "Card/Progress/Fill"))
        bar->fillAmount(length > 0.0f ? std::min(1.0f, elapsed / length) : 1.0f);
    if (engine::GameObject* close = Child(go, "Close"))
        close->SetActive(elapsed >= closeAfter || (!rewardedShowing && elapsed >= length));
    if (auto* hint = ChildComponent<engine::Text>(go, "Hint"))
        if (rewardedShowing)
            hint->text(
                Localization::Text(elapsed >= closeAfter ? "ad_close_loses_reward" : "ad_watch_to_the_end"));
}

// Only the first tap on each showing counts; Open clears the flag.
void LocalAdService::Click() {
    if (!_overlay || clicked) return;
    clicked = true;
    if (rewardedShowing)
        rewarded.Clicked.Raise();
    else
        interstitial.Clicked.Raise();
}

void LocalAdService::Close() {
    if (!_overlay) return;
    const float elapsed = static_cast<float>(engine::Time::realtimeAsDouble() - shownAt);
    if (elapsed < closeAfter && !(rewardedShowing && elapsed >= length)) return;  // not offered yet
    // A rewarded video with length 15 and closeAfter 5, closed at 7 s, passes false here and so
    // earns nothing.
    Finish(rewardedShowing && elapsed >= length);
}

// The overlay is gone and time and sound are restored before any event is raised. A listener may
// therefore show another advert at once: it is not refused for an open overlay, and its Hold saves
// the game's real values.
void LocalAdService::Finish(bool watchedToEnd) {
    // Copied because the member is reset before the choice of events below.
    const bool wasRewarded = rewardedShowing;
    if (engine::GameObject* go = _overlay.get()) engine::DestroyImmediate(go);
    _overlay.Reset();
    rewardedShowing = false;
    Release();
    if (!wasRewarded) {
        interstitial.Hidden.Raise();
        return;
    }
    if (watchedToEnd && !settings.rewardAfterHidden) rewarded.ReceivedReward.Raise("coins", 1);
    rewarded.Hidden.Raise();
    if (watchedToEnd && settings.rewardAfterHidden)
        queue.After(0.0, [this] { rewarded.ReceivedReward.Raise("coins", 1); });
}

// Queued callbacks run first, so an overlay opened by one of them is already redrawn in the same
// frame.
void LocalAdService::Update() {
    queue.RunDue();
    if (!_overlay) return;
    Redraw();
    // A rewarded video ends by itself; an interstitial waits for its close button.
    if (rewardedShowing && engine::Time::realtimeAsDouble() - shownAt >= length) Finish(true);
}

// Without Release, destroying the component during an advert would leave the time scale at 0. No
// closing event or reward is raised on this path.
void LocalAdService::OnDestroy() {
    if (engine::GameObject* go = _overlay.get()) engine::DestroyImmediate(go);
    Release();
}

}  // namespace com::quivo::game
