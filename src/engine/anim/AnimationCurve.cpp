/*
 * Keeps keys sorted by time and evaluates the cubic between the two keys around a given time.
 * Evaluate() first folds a time outside the keyed range back into it by the wrap mode, then
 * EvaluateInside() finds the span by binary search. That search and AddKey() both depend on the
 * sorted order, so changes to the keys have to go through the methods here.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> k) { keys(std::move(k)); }

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Equal times would divide by zero below; the curve becomes the single value v0 and v1 is
    // dropped.
    if (t0 == t1) return AnimationCurve({Keyframe(t0, v0)});
    float slope = (v1 - v0) / (t1 - t0);
    return AnimationCurve({Keyframe(t0, v0, 0.0f, slope), Keyframe(t1, v1, slope, 0.0f)});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float v) { return Linear(t0, v, t1, v); }

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    if (t0 == t1) return AnimationCurve({Keyframe(t0, v0)});
    return AnimationCurve({Keyframe(t0, v0), Keyframe(t1, v1)});
}

void AnimationCurve::keys(std::vector<Keyframe> k) {
    _keys = std::move(k);
    // Stable, so keys with the same time keep the order in which they were given.
    std::stable_sort(_keys.begin(), _keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

int AnimationCurve::AddKey(Keyframe key) {
    auto it = std::upper_bound(_keys.begin(), _keys.end(), key.time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    it = _keys.insert(it, key);
    return static_cast<int>(it - _keys.begin());
}

void AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= length()) return;
    _keys.erase(_keys.begin() + index);
}

// The key can end up at another index: with keys at 0, 1 and 2, moving index 0 to time 3 puts it
// at index 2.
void AnimationCurve::MoveKey(int index, Keyframe key) {
    if (index < 0 || index >= length()) return;
    RemoveKey(index);
    AddKey(key);
}

float AnimationCurve::Evaluate(float time) const {
    if (_keys.empty()) return 0.0f;
    float start = _keys.front().time, end = _keys.back().time;
    float span = end - start;
    // A single key has no span to repeat. For keys from 1 to 3, Loop turns time 4 into 1 +
    // Repeat(3, 2) = 2.
    if (span > 0.0f && (time < start || time > end)) {
        WrapMode mode = time < start ? preWrapMode : postWrapMode;
        if (mode == WrapMode::Loop) {
            time = start + Mathf::Repeat(time - start, span);
        } else if (mode == WrapMode::PingPong) {
            time = start + Mathf::PingPong(time - start, span);
        }
    }
    return EvaluateInside(time);
}

float AnimationCurve::EvaluateInside(float time) const {
    const Keyframe& first = _keys.front();
    const Keyframe& last = _keys.back();
    // With both ends answered here, a time strictly between them has a key on either side, so `hi
    // - 1` and `*hi` below exist.
    if (time <= first.time) return first.value;
    if (time >= last.time) return last.value;
    auto hi = std::upper_bound(_keys.begin(), _keys.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *hi;
    const Keyframe& a = *(hi - 1);
    float dt = b.time - a.time;
    if (dt <= 0.0f) return b.value;
    // Has to come before the polynomial, where an infinite slope would give infinity or NaN.
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;
    float t = (time - a.time) / dt;
    float t2 = t * t, t3 = t2 * t;
    float h00 = 2.0f * t3 - 3.0f * t2 + 1.0f;
    float h10 = t3 - 2.0f * t2 + t;
    float h01 = -2.0f * t3 + 3.0f * t2;
    float h11 = t3 - t2;
    // Slopes are per unit of time, so they are scaled by dt to fit t running from 0 to 1. From (0,
    // 0) to (2, 10) with flat tangents, time 0.5 gives t = 0.25, h01 = 0.15625 and a value of
    // 1.5625.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace engine
