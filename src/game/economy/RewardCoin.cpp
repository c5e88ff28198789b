#include "game/economy/RewardCoin.h"

#include "engine/reflect/TypeRegistry.h"

namespace com::quivo::game {

CIRRUS_REFLECT(RewardCoin) {
    t.Field("placement", &RewardCoin::placement).Method("ShowInterstitial", &RewardCoin::ShowInterstitial);
}

void RewardCoin::ShowInterstitial() {
    ++interstitialRequests;
    InterstitialRequested.Raise(this);
}

}  // namespace com::quivo::game
