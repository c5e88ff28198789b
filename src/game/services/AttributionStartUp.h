#pragma once
// Starts the install-attribution service at launch, once advertising consent is stored (at
// once when it already is, else as soon as the ad controller has started after the player's
// answer). This build has no attribution service: the start-up only logs what it would do.
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/time/Routine.h"

namespace com::quivo::game {

class AttributionStartUp : public engine::Behaviour {
public:
    bool enable = true;
    std::string devKey;  // authored: the attribution service key (never logged)
    std::string appID, UWPAppID;
    bool isDebug = false;
    bool getConversionData = false;
    bool initWaitExit = false;  // set to start without waiting for consent
    bool started = false;

    void Start() override;

private:
    void StartService();
    engine::Routine WaitForConsent();
    engine::Routine WaitExit();
    engine::Coroutine waiting;
};

// Starts the social-platform service at launch and reports the app's activation; on this
// build a stand-in that logs.
class SocialStartUp : public engine::Behaviour {
public:
    bool enable = true;
    bool initialized = false;
    void Awake() override;
};

}  // namespace com::quivo::game
