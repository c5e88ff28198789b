// The showcase's full-screen adverts, shown once the adverts have loaded (10 s of game time
// after the service starts) on the ready prompt after a fall.
#include "engine/ui/Button.h"
#include "game/flow/GameManager.h"
#include "game/services/ApplovinController.h"
#include "harness/ShowcaseDriver.h"
#include "harness/ShowcaseScreens.h"

namespace cirrus::showcase {

namespace {

bool Advert(Driver& d, bool interstitial) {
    d.IntoPlay();
    auto* ads = ::ApplovinController::Instance();
    if (!ads) return d.Check(false, "the scene has no ad controller");
    if (ads->GdprButton && ads->GdprMenu && ads->GdprMenu->activeInHierarchy()) ads->GdprButton->Press();
    d.Play(1.0f);
    d.LiftFinger();
    d.game().RestartEvent();
    d.game().Restart(nullptr);
    d.Seconds(13.0f);
    if (!d.Check(ads->interstitialLoaded && ads->rewardedLoaded, "the adverts did not load")) return false;
    d.RenderOn();
    interstitial ? ads->ShowInterstitial() : ads->ShowRewardedAd();
    d.Seconds(interstitial ? 3.2f : 1.2f);
    return true;
}
bool Interstitial(Driver& d) { return Advert(d, true); }
bool Rewarded(Driver& d) { return Advert(d, false); }

}  // namespace

std::vector<Screen> AdvertScreens() { return {{"interstitial", Interstitial}, {"rewarded", Rewarded}}; }

}  // namespace cirrus::showcase
