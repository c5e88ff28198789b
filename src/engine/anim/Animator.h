#pragma once
// Runs an AnimatorController on an object: one current state playing its clip on the
// object's hierarchy, parameters set by game code, transitions taken in the order the
// controller lists them (a trigger is used up by the transition it fires). Time runs on
// scaled game time × speed.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationBinder.h"
#include "engine/anim/AnimatorController.h"
#include "engine/scene/Behaviour.h"

namespace engine {

class Animator : public Behaviour {
public:
    std::shared_ptr<AnimatorController> controller;
    float speed = 1.0f;

    // Jumps to a state at a normalised time (0 = its start, 1 = one clip length in) and
    // shows that pose now. The state may be named with its layer ("Base Layer.Idle_01");
    // there is one layer, so `layer` (−1 = all) only keeps callers' habits. False (and a
    // warning) for an unknown state.
    bool Play(const std::string& state, float normalizedTime = 0.0f);
    bool Play(const std::string& state, int layer, float normalizedTime) {
        (void)layer;
        return Play(state, normalizedTime);
    }
    // Binds the clips to the objects again (after the hierarchy changed) and restarts the
    // default state; parameters keep their values.
    void Rebind();
    // Play(state) for authored events, which bind methods of one argument ("Play").
    void PlayState(std::string state) { Play(state, 0.0f); }

    void SetTrigger(std::string name);
    void ResetTrigger(std::string name);
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;

    // The current state's name (empty without a controller) and time in clip lengths.
    const std::string& currentState() const;
    bool IsInState(const std::string& name) const { return currentState() == name; }
    float normalizedTime() const;

    void OnEnable() override;
    void Update() override;

private:
    bool Ready();
    void Enter(int state, float normalizedTime);
    void ApplyPose();
    bool Holds(const AnimatorCondition& c) const;
    float* Parameter(const std::string& name, AnimatorParameter::Type type, const char* use);
    const float* Parameter(const std::string& name) const;

    std::shared_ptr<AnimatorController> running;  // the controller the values belong to
    std::vector<float> values;                    // one per parameter
    int state = -1;
    float stateTime = 0.0f;  // seconds into the state, before wrapping
    AnimationBinder binder;
};

}  // namespace engine
