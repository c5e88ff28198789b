#pragma once
// RewardCoin: an advert placement of a screen or a zone. The game asks it to show an
// interstitial (after a survivable fall) or a rewarded video; the ad controller that loads
// and shows adverts comes with the advertising work. Until then a request is counted and
// announced through InterstitialRequested, and no advert is shown.
#include <string>

#include "engine/runtime/Event.h"
#include "engine/scene/Behaviour.h"

namespace com::quivo::game {

class RewardCoin : public engine::Behaviour {
public:
    // Raised with the placement for every interstitial request.
    static inline engine::Event<RewardCoin*> InterstitialRequested{[](RewardCoin*) {}};

    std::string placement;         // authored: placement name reported to analytics
    int interstitialRequests = 0;  // requests made in this run

    void ShowInterstitial();
};

}  // namespace com::quivo::game
