/*
 * Holds attribution back until advertising consent is already stored or the ad controller has
 * started, and logs the social start-up. Start either calls StartService directly or leaves a
 * coroutine polling once a frame, and both routes end in StartService, whose flag lets it act once
 * per component.
 */
#include "game/services/AttributionStartUp.h"

#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "game/services/ApplovinController.h"

namespace com::quivo::game {

CIRRUS_REFLECT(AttributionStartUp) {
    t.Field("enable", &AttributionStartUp::enable)
        .Field("devKey", &AttributionStartUp::devKey)
        .Field("appID", &AttributionStartUp::appID)
        .Field("UWPAppID", &AttributionStartUp::UWPAppID)
        .Field("isDebug", &AttributionStartUp::isDebug)
        .Field("getConversionData", &AttributionStartUp::getConversionData);
}

CIRRUS_REFLECT(SocialStartUp) { t.Field("enable", &SocialStartUp::enable); }

void AttributionStartUp::Start() {
    if (!enable) return;
    if (ApplovinController::hasUserConsent()) {
        StartService();
        return;
    }
    waiting = StartCoroutine(WaitForConsent());
    StartCoroutine(WaitExit());
}

// Fetches the controller anew on each pass, since it may not exist yet in the first frames; a null
// one just means another frame of waiting. Setting initWaitExit ends the wait at the next pass,
// even without a controller.
engine::Routine AttributionStartUp::WaitForConsent() {
    while (true) {
        ApplovinController* ads = ApplovinController::Instance();
        if (initWaitExit || (ads && ads->isInitialize)) break;
        co_await engine::NextFrame();
    }
    StartService();
}

engine::Routine AttributionStartUp::WaitExit() {
    // Consent that never comes leaves the attribution service off for the run.
    co_await engine::WaitForSecondsRealtime(30.0f);
}

void AttributionStartUp::StartService() {
    if (started) return;
    started = true;
    engine::Log::Info(std::string("Attribution: initialised (debug ") + (isDebug ? "True" : "False") +
                      ", conversion data " + (getConversionData ? "True" : "False") + ")");
    engine::Log::Info("Attribution: started (no attribution service on this build)");
}

// The flag belongs to the component, so a second SocialStartUp would log its own initialisation.
void SocialStartUp::Awake() {
    if (!enable) return;
    if (!initialized) {
        initialized = true;
        engine::Log::Info("Social: initialised (no social service on this build)");
    }
    engine::Log::Info("Social: app activation reported");
}

}  // namespace com::quivo::game
