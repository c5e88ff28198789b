/*
 * Swings a multiplier pointer on its own clock: Update advances time and Pose samples the clip at
 * the matching place, so stopping the clock freezes the pointer where it stands. Enabling the
 * component rewinds and starts the swing. GetResult halts it for the video, after which OnSpin can
 * resume it or SetReward ends it and hands the claim to GameManager. The label and the claim both
 * use coinscollected and rewardMultiply.
 */
#include "game/economy/SlotMachine.h"

#include <cmath>
#include <string>

#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "game/economy/ButtonCoinAnimUI.h"
#include "game/economy/CoinFly.h"
#include "game/economy/RewardCoin.h"
#include "game/flow/GameManager.h"

namespace com::quivo::game {

CIRRUS_REFLECT(SlotMachine) {
    t.Field("anim", &SlotMachine::anim)
        .Field("levelComplateCollectedText", &SlotMachine::levelComplateCollectedText)
        .Field("coinscollected", &SlotMachine::coinscollected)
        .Field("animLength", &SlotMachine::animLength)
        .Field("rewardCoin", &SlotMachine::rewardCoin)
        .Field("rewardMultiply", &SlotMachine::rewardMultiply)
        .Field("claimCoins", &SlotMachine::claimCoins)
        .Method("OnSpin", &SlotMachine::OnSpin)
        .Method("OnStop", &SlotMachine::OnStop)
        .Method("ForceStop", &SlotMachine::ForceStop)
        .Method("OnReset", &SlotMachine::OnReset)
        .Method("GetResult", &SlotMachine::GetResult)
        .Method("SetReward", &SlotMachine::SetReward);
}

void SlotMachine::Init() {
    if (!anim) return;
    // A clip without length is passed over because Update wraps time by twice animLength, and
    // std::fmod with a zero period gives NaN.
    if (engine::AnimationClip* clip = anim->GetClip(CLIP); clip && clip->length > 0.0f)
        animLength = clip->length;
}

void SlotMachine::OnReset() {
    isForceStop = false;
    if (anim) {
        anim->Stop();
        anim->SampleAt(CLIP, 0.0f);
    }
    time = 0.0f;
}

void SlotMachine::OnEnable() {
    // OnReset has to come before OnSpin: it clears isForceStop, and OnSpin does nothing while that
    // flag is set.
    Init();
    OnReset();
    OnSpin();
}

void SlotMachine::OnSpin() {
    if (!isForceStop) isSpin = true;
}

// Unlike OnStop this latches: later OnSpin calls have no effect until OnReset clears the flag.
void SlotMachine::ForceStop() {
    isForceStop = true;
    isSpin = false;
}

void SlotMachine::Pose() {
    if (anim) anim->SampleAt(CLIP, engine::Mathf::PingPong(time, animLength));
}

void SlotMachine::Update() {
    if (isSpin) {
        // One cycle is a sweep forth and a sweep back, so wrapping at twice animLength leaves no
        // jump. With animLength 1, a time of 1.9 plus 0.3 wraps to 0.2, and a time of 1.5 poses
        // the clip at 0.5 on the way back.
        time = std::fmod(time + engine::Time::deltaTime(), 2.0f * animLength);
        Pose();
    }
    if (levelComplateCollectedText)
        levelComplateCollectedText->text(std::to_string(coinscollected * rewardMultiply));
}

void SlotMachine::GetResult() {
    // Only isSpin is cleared, not latched through isForceStop, so OnSpin can still resume the
    // swing if the video pays nothing.
    isSpin = false;
    engine::Log::Info("rewardMultiply: " + std::to_string(rewardMultiply));
    if (rewardCoin) rewardCoin->ShowRewardBasedVideo();
}

void SlotMachine::SetReward() {
    ForceStop();
    if (GameManager* game = GameManager::Instance()) {
        // The claim multiplies what the label showed: by now the complete screen's own coins
        // may have landed and counted the game's collected amount down.
        game->coinsCollected = coinscollected;
        game->SetCoinClaim(rewardMultiply, false, true);
    }
    // The claim's own coins fly the extra coins onto the counter (the base is there already)
    // and count the label down as they land.
    if (engine::GameObject* group = claimCoins.get()) {
        // At x3 each icon gets 2, at x1 it gets 0; the lower bound keeps a multiplier of 0 from
        // becoming -1.
        for (ButtonCoinAnimUI* icon : group->GetComponentsInChildren<ButtonCoinAnimUI>(true))
            icon->multiply = std::max(0, rewardMultiply - 1);
        // Switching the group off first makes it go through a fresh enable even if it was already
        // on.
        group->SetActive(false);
        group->SetActive(true);
    }
}

}  // namespace com::quivo::game
