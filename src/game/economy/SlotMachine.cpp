#include "game/economy/SlotMachine.h"

#include <string>

#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"

namespace com::quivo::game {

CIRRUS_REFLECT(SlotMachine) {
    t.Field("levelComplateCollectedText", &SlotMachine::levelComplateCollectedText)
        .Field("coinscollected", &SlotMachine::coinscollected)
        .Field("rewardMultiply", &SlotMachine::rewardMultiply)
        .Method("SetReward", &SlotMachine::SetReward);
}

void SlotMachine::SetReward() {
    if (GameManager* game = GameManager::Instance()) game->SetCoinClaim(rewardMultiply, false, true);
}

void SlotMachine::Update() {
    if (levelComplateCollectedText)
        levelComplateCollectedText->text(std::to_string(coinscollected * rewardMultiply));
}

}  // namespace com::quivo::game
