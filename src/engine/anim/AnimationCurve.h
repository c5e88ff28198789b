#pragma once
// A keyed float curve: keys with in/out tangents, evaluated piecewise as cubic Hermite.
// Used for authored scale profiles of track pieces and, later, animation clips.
// Outside the keyed range the curve clamps to the end values unless a wrap mode says
// otherwise. A curve without keys evaluates to 0.
#include <cstddef>
#include <vector>

#include "engine/reflect/FieldOps.h"

namespace engine {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    // Slopes (value per unit time) arriving at and leaving the key. An infinite slope on
    // either side of a span makes the span a step that holds the left key's value.
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    constexpr Keyframe() = default;
    constexpr Keyframe(float t, float v) : time(t), value(v) {}
    constexpr Keyframe(float t, float v, float in, float out)
        : time(t), value(v), inTangent(in), outTangent(out) {}
    bool operator==(const Keyframe&) const = default;
};

enum class WrapMode { Clamp = 0, Loop = 1, PingPong = 2 };

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line from (t0, v0) to (t1, v1), clamped outside.
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float v);
    // Smooth start and end (zero tangents at both keys).
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

    float Evaluate(float time) const;

    // Keys stay sorted by time; AddKey returns the index of the new key.
    int AddKey(Keyframe key);
    int AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }
    void RemoveKey(int index);
    void MoveKey(int index, Keyframe key);
    const std::vector<Keyframe>& keys() const { return _keys; }
    void keys(std::vector<Keyframe> k);
    int length() const { return static_cast<int>(_keys.size()); }
    const Keyframe& operator[](int i) const { return _keys[static_cast<size_t>(i)]; }

    WrapMode preWrapMode = WrapMode::Clamp;
    WrapMode postWrapMode = WrapMode::Clamp;

    bool operator==(const AnimationCurve&) const = default;

private:
    float EvaluateInside(float time) const;
    std::vector<Keyframe> _keys;
};

// Curves as fields: a list of keys, each [time, value], [time, value, inTangent, outTangent]
// or {"time", "value", "inTangent", "outTangent"}; or {"keys": [...], "preWrapMode": 0,
// "postWrapMode": 0}. A tangent may be "inf" or "-inf" (a step).
template <>
struct FieldTraits<AnimationCurve> : ValueTraits<AnimationCurve> {
    static std::string Name() { return "AnimationCurve"; }
    static bool Read(const Json& j, AnimationCurve& v, LoadContext& ctx);
    static Json Write(const AnimationCurve& v);
};

}  // namespace engine
