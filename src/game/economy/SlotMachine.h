#pragma once
// SlotMachine: the multiplier pointer of the level-complete screen. The pointer swings
// forth and back over the x2-x5 strip (the "SlotMachine" clip, which also sets
// rewardMultiply to the segment under the pointer); the label shows the level's coins times
// that multiplier. The claim button (GetResult) stops the pointer and plays the rewarded
// video of `rewardCoin`; its reward (SetReward) pays the multiplied amount, a video closed
// without reward lets the pointer swing again (OnSpin).
//
// coinscollected is set by the payout and counted down by the claim's coin flight.
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class Animation;
class AnimationClip;
class GameObject;
class Text;
}  // namespace engine

namespace com::quivo::game {

class RewardCoin;

class SlotMachine : public engine::Behaviour {
public:
    static inline const char* CLIP = "SlotMachine";

    engine::Ref<engine::Animation> anim;                   // holds the "SlotMachine" clip
    engine::Ref<engine::Text> levelComplateCollectedText;  // shows coinscollected x rewardMultiply
    int coinscollected = 0;                                // the level's collected coins, unmultiplied
    float animLength = 1.0f;                               // seconds of one sweep
    engine::Ref<RewardCoin> rewardCoin;                    // the claim's rewarded placement
    int rewardMultiply = 1;                                // the multiplier under the pointer
    float time = 0.0f;                                     // place in the swing cycle, seconds
    bool isSpin = false;
    bool isForceStop = false;
    // The claim's own coin-fly group (flies the extra coins; optional).
    engine::Ref<engine::GameObject> claimCoins;

    void OnSpin();
    void OnStop() { isSpin = false; }
    void ForceStop();
    void OnReset();
    // The claim button: stops the pointer and plays the video.
    void GetResult();
    // The video's reward: the level's coins times the multiplier (the base was paid at
    // completion, so the wallet gains the difference).
    void SetReward();
    void Init();

    void OnEnable() override;
    void OnDisable() override { OnStop(); }
    void Update() override;

private:
    void Pose();
};

}  // namespace com::quivo::game
