#pragma once
// Deployment settings of the advertising service, read from the settings asset
// "settings/Ads" (assets/settings/Ads.json), and which service serves this run:
//   "local"    the desktop advert service: real-time loads, a full-screen advert overlay;
//   "scripted" the deterministic double (tests, --headless, --autoplay): never blocks;
//   "off"      no advertising service at all: the ad controller stays switched off.
// The command line (--ads) and tests choose with Override; otherwise the asset's "service".
#include <optional>
#include <string>

namespace com::quivo::game {

// How the local advert service behaves (all times in real seconds).
struct LocalAdSettings {
    float loadSeconds = 1.5f;             // a load answers after this long
    float fillRate = 1.0f;                // share of loads that find an advert (0..1)
    int failNext = 0;                     // the next N loads fail whatever the fill rate
    float interstitialSeconds = 5.0f;     // countdown of an interstitial
    float interstitialCloseAfter = 3.0f;  // its close button appears after this long
    float rewardedSeconds = 10.0f;        // countdown of a rewarded video
    float rewardedCloseAfter = 2.0f;      // its close button (no reward) appears after this long
    bool rewardAfterHidden = false;       // grant the reward just after the video is hidden
};

struct AdSettings {
    static inline const char* ASSET = "settings/Ads";

    std::string service = "local";
    std::string sdkKey;  // the service key
    std::string InterstitialAdUnitId;
    std::string RewardedAdUnitId;
    LocalAdSettings local;

    // The settings asset with the chosen service applied; a missing or bad asset is
    // logged and leaves the defaults.
    static AdSettings Load();

    // "off", "local" or "scripted" for every controller started from now on; nullopt
    // goes back to the asset's choice. Unknown names are refused (false).
    static bool Override(std::optional<std::string> service);
    static const std::optional<std::string>& override();
    static bool IsServiceName(const std::string& name);
};

}  // namespace com::quivo::game
