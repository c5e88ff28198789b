#pragma once
// RaceStart: the start countdown (3, 2, 1, GO!) shown over the HUD when a level is replayed.
// It runs by itself each time it is shown: on a race level it plays its clip over `time`
// seconds and then raises finishEvent (bound to GameManager.RaceStart, which starts play);
// any other level starts at once.
#include <memory>

#include "engine/core/Ref.h"
#include "engine/runtime/AuthoredEvent.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class Animation;
class AnimationClip;
}  // namespace engine

namespace com::quivo::game {

class RaceStart : public engine::Behaviour {
public:
    engine::Ref<engine::Animation> anim;          // found on first use
    std::shared_ptr<engine::AnimationClip> clip;  // anim's clip
    bool start = false;                           // the countdown is running
    float time = 3.0f;                            // countdown length, seconds
    float timer = 0.0f;
    engine::AuthoredEvent<> finishEvent;

    void OnEnable() override;
    void Update() override;

private:
    void SampleClip(float t);
};

}  // namespace com::quivo::game
