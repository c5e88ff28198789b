/*
 * Builds the advert settings for a run in three layers: the defaults in the structs, then the
 * values of the settings asset, then the service name chosen by Override. The choice is held in
 * one process-wide slot and is read at each Load, so settings loaded earlier keep the service they
 * had.
 */
#include "game/services/AdSettings.h"

#include <memory>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/DataAsset.h"
#include "engine/core/Log.h"

namespace com::quivo::game {

namespace {
// A function-local static is created at first use, so Override works however early it is called.
std::optional<std::string>& Chosen() {
    static std::optional<std::string> chosen;
    return chosen;
}
}  // namespace

bool AdSettings::IsServiceName(const std::string& name) {
    return name == "off" || name == "local" || name == "scripted";
}

bool AdSettings::Override(std::optional<std::string> service) {
    // A refused name leaves the earlier choice in place; nullopt skips the name test and clears
    // the choice.
    if (service && !IsServiceName(*service)) return false;
    Chosen() = std::move(service);
    return true;
}

const std::optional<std::string>& AdSettings::override() { return Chosen(); }

AdSettings AdSettings::Load() {
    AdSettings settings;
    auto data = engine::AssetDatabase::Main().Load<engine::DataAsset>(ASSET);
    if (!data) {
        engine::Log::Warning(std::string("No advert settings (") + ASSET + "): the defaults apply");
    } else {
        settings = data->ReadOr<AdSettings>(
            [](const engine::JsonReader& r) {
                r.ExpectOnly({"service", "sdkKey", "InterstitialAdUnitId", "RewardedAdUnitId", "local"});
                // Values go into a fresh object whose own defaults serve as fallbacks, so an asset
                // that names only "service" still gets loadSeconds 1.5 and fillRate 1.
                AdSettings s;
                s.service = r.Get<std::string>("service", s.service);
                // The name is checked after the default is filled in, so an absent key passes as
                // "local".
                if (!IsServiceName(s.service)) r["service"].Fail("not off, local or scripted");
                s.sdkKey = r.Get<std::string>("sdkKey", "");
                s.InterstitialAdUnitId = r.Get<std::string>("InterstitialAdUnitId", "");
                s.RewardedAdUnitId = r.Get<std::string>("RewardedAdUnitId", "");
                if (auto local = r.Find("local")) {
                    local->ExpectOnly({"loadSeconds", "fillRate", "failNext", "interstitialSeconds",
                                       "interstitialCloseAfter", "rewardedSeconds", "rewardedCloseAfter",
                                       "rewardAfterHidden"});
                    LocalAdSettings& l = s.local;
                    l.loadSeconds = local->Get<float>("loadSeconds", l.loadSeconds);
                    l.fillRate = local->Get<float>("fillRate", l.fillRate);
                    l.failNext = local->Get<int>("failNext", l.failNext);
                    l.interstitialSeconds = local->Get<float>("interstitialSeconds", l.interstitialSeconds);
                    l.interstitialCloseAfter =
                        local->Get<float>("interstitialCloseAfter", l.interstitialCloseAfter);
                    l.rewardedSeconds = local->Get<float>("rewardedSeconds", l.rewardedSeconds);
                    l.rewardedCloseAfter = local->Get<float>("rewardedCloseAfter", l.rewardedCloseAfter);
                    l.rewardAfterHidden = local->Get<bool>("rewardAfterHidden", l.rewardAfterHidden);
                }
                return s;
            },
            settings);
    }
    // Applied last, so the choice also wins when the asset is missing or bad. With "local" in the
    // asset and "off" chosen the result is "off", while the ids and local timings stay as loaded.
    if (Chosen()) settings.service = *Chosen();
    return settings;
}

}  // namespace com::quivo::game
