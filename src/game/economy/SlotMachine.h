#pragma once
// SlotMachine: the multiplier pointer of the level-complete screen. Holds the level's
// collected coins (set by the payout, counted down by the coin flight) and shows them times
// the multiplier under the pointer. The swinging pointer and its claim button come with
// the rewarded offers; this part is what the payout and the coin flight use.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
class Text;
}

namespace com::quivo::game {

class SlotMachine : public engine::Behaviour {
public:
    engine::Ref<engine::Text> levelComplateCollectedText;  // shows coinscollected x rewardMultiply
    int coinscollected = 0;                                // the level's collected coins, unmultiplied
    int rewardMultiply = 1;                                // the multiplier under the pointer

    // Reward of the claim video: the level's coins times the multiplier (the base was paid
    // at completion, so the wallet gains the difference).
    void SetReward();

    void Update() override;
};

}  // namespace com::quivo::game
