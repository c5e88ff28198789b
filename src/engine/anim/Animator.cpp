/*
 * Plays one state of an AnimatorController at a time and poses the object's hierarchy from that
 * state's clip. Game code writes parameters into a list of floats; Update advances the state's
 * clock, tests the transitions against those floats, and either enters a new state or poses the
 * current one. Ready comes first in the calls that change state or parameters, because it adopts a
 * swapped controller and makes sure a state is current. Enter is the single place where the state
 * changes, so clock, binding and pose stay in step.
 */
#include "engine/anim/Animator.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
// GCC 12 reports a false -Wrestrict inside the reflection's error-message building
// (GCC bug 105329); nothing overlaps there.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#include "engine/reflect/TypeRegistry.h"
#pragma GCC diagnostic pop

namespace engine {

namespace {
// currentState returns a reference, so the empty answer needs a string that outlives the call.
const std::string kNoState;
}

// Picks up the controller (and resets the parameters) when it is new or was swapped.
bool Animator::Ready() {
    if (!controller) return false;
    // Compares pointers, so assigning the same controller again keeps the state and the parameter
    // values.
    if (running != controller) {
        running = controller;
        values.clear();
        for (const auto& p : running->parameters) values.push_back(p.defaultValue);
        // The old index belongs to the old controller's list; −1 makes the next step enter the new
        // default state.
        state = -1;
    }
    if (state < 0) Enter(running->defaultState, 0.0f);
    return true;
}

// Needs a valid index into running->states. A normalizedTime of 0.5 in a 2-second clip gives a
// stateTime of 1 second; without a clip it is 0.
void Animator::Enter(int s, float normalizedTime) {
    state = s;
    const AnimatorState& st = running->states[std::size_t(s)];
    float length = st.clip ? st.clip->length : 0.0f;
    stateTime = normalizedTime * length;
    binder.Bind(st.clip, transform(), gameObject()->name());
    // Posing here shows the new state in this frame instead of at the next Update.
    ApplyPose();
}

void Animator::ApplyPose() {
    // Wraps just the time handed to the binder; stateTime keeps growing, so exit times beyond one
    // clip length can be reached.
    if (const auto& clip = binder.clip()) binder.Apply(clip->WrapTime(stateTime));
}

bool Animator::Play(const std::string& name, float normalizedTime) {
    if (!Ready()) return false;
    int s = running->FindState(name);
    // The full name is tried first, so a state whose own name has a dot is still found. Otherwise
    // the text up to the first dot is dropped: "Base Layer.Idle_01" becomes "Idle_01".
    if (s < 0 && name.find('.') != std::string::npos) s = running->FindState(name.substr(name.find('.') + 1));
    if (s < 0) {
        Log::Warning("Animator " + gameObject()->name() + ": no state named '" + name + "'");
        return false;
    }
    Enter(s, normalizedTime);
    return true;
}

void Animator::Rebind() {
    if (Ready()) Enter(running->defaultState, 0.0f);
}

// The pointer leads into `values`, which is refilled when the controller changes, so use it at
// once and don't keep it. The type must match exactly; `use` is just the word for the warning.
float* Animator::Parameter(const std::string& name, AnimatorParameter::Type type, const char* use) {
    if (!Ready()) return nullptr;
    int i = running->FindParameter(name);
    if (i < 0 || running->parameters[std::size_t(i)].type != type) {
        Log::Warning("Animator " + gameObject()->name() + ": no " + use + " parameter named '" + name + "'");
        return nullptr;
    }
    return &values[std::size_t(i)];
}

// The getters' lookup doesn't call Ready: before the first Ready it finds nothing, and after a
// swap it still reads the old controller's values. It checks no type and logs nothing.
const float* Animator::Parameter(const std::string& name) const {
    if (!running) return nullptr;
    int i = running->FindParameter(name);
    return i < 0 ? nullptr : &values[std::size_t(i)];
}

void Animator::SetTrigger(std::string name) {
    if (float* v = Parameter(name, AnimatorParameter::Type::Trigger, "trigger")) *v = 1.0f;
}
void Animator::ResetTrigger(std::string name) {
    if (float* v = Parameter(name, AnimatorParameter::Type::Trigger, "trigger")) *v = 0.0f;
}
void Animator::SetBool(const std::string& name, bool value) {
    if (float* v = Parameter(name, AnimatorParameter::Type::Bool, "bool")) *v = value ? 1.0f : 0.0f;
}
void Animator::SetFloat(const std::string& name, float value) {
    if (float* v = Parameter(name, AnimatorParameter::Type::Float, "float")) *v = value;
}
void Animator::SetInteger(const std::string& name, int value) {
    if (float* v = Parameter(name, AnimatorParameter::Type::Int, "int")) *v = float(value);
}
bool Animator::GetBool(const std::string& name) const {
    const float* v = Parameter(name);
    return v && *v > 0.5f;
}
float Animator::GetFloat(const std::string& name) const {
    const float* v = Parameter(name);
    return v ? *v : 0.0f;
}
int Animator::GetInteger(const std::string& name) const {
    const float* v = Parameter(name);
    // Rounds to the nearest whole number, halves away from zero: 2.5 gives 3.
    return v ? int(std::lround(*v)) : 0;
}

const std::string& Animator::currentState() const {
    return running && state >= 0 ? running->states[std::size_t(state)].name : kNoState;
}

// Not wrapped: 3 seconds into a 2-second clip gives 1.5. A missing or zero-length clip gives 0,
// which avoids a division by zero.
float Animator::normalizedTime() const {
    if (!running || state < 0) return 0.0f;
    const auto& clip = running->states[std::size_t(state)].clip;
    return clip && clip->length > 0.0f ? stateTime / clip->length : 0.0f;
}

bool Animator::Holds(const AnimatorCondition& c) const {
    float v = values[std::size_t(c.parameter)];
    using M = AnimatorCondition::Mode;
    switch (c.mode) {
        case M::If:
            return v > 0.5f;
        case M::IfNot:
            return v <= 0.5f;
        case M::Greater:
            return v > c.threshold;
        case M::Less:
            return v < c.threshold;
        case M::Equals:
            // Both sides are rounded first, so a value of 2.6 equals a threshold of 3.
            return std::lround(v) == std::lround(c.threshold);
        case M::NotEqual:
            return std::lround(v) != std::lround(c.threshold);
    }
    return false;
}

void Animator::OnEnable() { Ready(); }

void Animator::Update() {
    if (!Ready()) return;
    const AnimatorState& st = running->states[std::size_t(state)];
    // The two speeds multiply: a 0.02 s frame at speed 2 in a state of speed 1.5 adds 0.06 s.
    stateTime += Time::deltaTime() * speed * st.speed;

    for (const AnimatorTransition& t : running->transitions) {
        // A from-any transition is skipped while its target is already current, or it would
        // restart that state as long as its conditions hold. A transition that names the current
        // state as both ends may still fire.
        if (t.from != state && !(t.from < 0 && t.to != state)) continue;
        if (t.hasExitTime && normalizedTime() < t.exitTime) continue;
        // An empty condition list leaves this true, so an exit time alone can fire the transition.
        bool all = true;
        for (const auto& c : t.conditions) all = all && Holds(c);
        if (!all) continue;
        // Triggers are cleared once the whole transition has passed; one that fails on another
        // condition leaves them set for later.
        for (const auto& c : t.conditions)
            if (running->parameters[std::size_t(c.parameter)].type == AnimatorParameter::Type::Trigger)
                values[std::size_t(c.parameter)] = 0.0f;
        // At most one transition is taken per Update, and Enter has already posed the object,
        // hence the return.
        Enter(t.to, 0.0f);
        return;
    }
    ApplyPose();
}

CIRRUS_REFLECT(Animator) {
    t.Field("controller", &Animator::controller)
        .Field("speed", &Animator::speed)
        .Method("SetTrigger", &Animator::SetTrigger)
        .Method("ResetTrigger", &Animator::ResetTrigger)
        .Method("Play", &Animator::PlayState);
}

}  // namespace engine
