/*
 * Bakes a list of relative moves into ten curves for position, rotation and scale, and plays them
 * back by a timer. SetupMotions has to run first; OnEnable sees to that and the pose at that
 * moment becomes the start. UpdateMotions then samples the curves at curveTimer, applies the pose
 * and advances the timer. Restart and OnDisable go through the same update to return to the start
 * time.
 */
#include "game/ball/AutoAnimation.h"

#include <cmath>

#include "engine/physics/Rigidbody.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/ball/FarFromBall.h"

namespace com::quivo::game {

using engine::AnimationCurve;
using engine::Keyframe;
using engine::Quaternion;
using engine::Vector3;

CIRRUS_REFLECT(Motion) {
    t.Field("position", &Motion::position)
        .Field("rotation", &Motion::rotation)
        .Field("scale", &Motion::scale)
        .Field("linear", &Motion::linear)
        .Field("duration", &Motion::duration);
}

CIRRUS_REFLECT(AutoAnimation) {
    t.Field("body", &AutoAnimation::body)
        .Field("isActive", &AutoAnimation::_isActive)
        .Field("motions", &AutoAnimation::motions)
        .Field("loop", &AutoAnimation::loop)
        .Field("curveTimeStart", &AutoAnimation::curveTimeStart)
        .Field("restartReset", &AutoAnimation::restartReset)
        .Method("isActive", static_cast<void (AutoAnimation::*)(bool)>(&AutoAnimation::isActive))
        .Method("Restart", &AutoAnimation::Restart);
}

void AutoAnimation::SetupMotions() {
    if (motions.empty()) return;
    curveTime = 0;
    curveTimer = curveTimeStart;
    engine::Transform* t = transform();
    Vector3 p = t->localPosition();
    const Quaternion q0 = t->localRotation();
    Vector3 s = t->localScale();
    AnimationCurve* curves[] = {&curvePosX, &curvePosY, &curvePosZ, &curveRotX, &curveRotY,
                                &curveRotZ, &curveRotW, &curveScaX, &curveScaY, &curveScaZ};
    // Zero tangents flatten the curve at the key, so values ease out of one pose and into the
    // next; linear motions get slopes further down.
    auto addKeys = [&](float time, Quaternion r) {
        const float values[] = {p.x, p.y, p.z, r.x, r.y, r.z, r.w, s.x, s.y, s.z};
        for (int c = 0; c < 10; ++c) curves[c]->AddKey(Keyframe(time, values[c], 0, 0));
    };
    for (AnimationCurve* c : curves) *c = AnimationCurve();
    addKeys(0, q0);
    for (const Motion& m : motions) {
        // Offsets are taken in the start orientation q0, so turns made by earlier motions don't
        // bend the path.
        const Vector3 offset = q0 * m.position;
        // The transform itself accumulates the turns, which is why q0 is put back after the loop.
        t->Rotate(m.rotation, engine::Space::Self);
        // Durations 2 and 3 give keys at 0, 2 and 5 and a total of 5.
        curveTime += m.duration;
        p += offset;
        s += m.scale;
        addKeys(curveTime, t->localRotation());
    }
    t->localRotation(q0);
    // Key 0 is the start pose, so key i is where motion i begins.
    for (size_t i = 0; i < motions.size(); ++i)
        if (motions[i].linear)
            for (AnimationCurve* c : curves) SetCurveLinear(*c, static_cast<int>(i));
    isSetup = true;
}

void AutoAnimation::UpdateMotions() {
    if (motions.empty() || !isSetup) return;
    // The timer wraps in the repeating modes; Once lets it grow.
    if (loop == LoopState::Loop)
        curveTimer = std::fmod(curveTimer, curveTime);
    else if (loop == LoopState::PingPong)
        curveTimer = std::fmod(curveTimer, 2 * curveTime);
    Vector3 position;
    Quaternion rotation;
    PoseAt(curveTimer, position, rotation);
    const float time = PlaybackTime(curveTimer);
    if (engine::Rigidbody* rb = body.get()) {
        engine::Transform* parent = rb->transform()->parent();
        const Vector3 origin = parent ? parent->position() : Vector3::zero();
        const Quaternion turn = parent ? parent->rotation() : Quaternion::identity();
        rb->MovePosition(origin + position);
        rb->MoveRotation(turn * rotation);
    } else {
        transform()->localPosition(position);
        transform()->localRotation(rotation);
    }
    // Scale goes to the transform even when a body is driven, as the body moves carry position and
    // rotation only.
    transform()->localScale(
        Vector3(curveScaX.Evaluate(time), curveScaY.Evaluate(time), curveScaZ.Evaluate(time)));
    // Advancing after sampling lets the first update show the pose at curveTimeStart itself.
    curveTimer += engine::Time::deltaTime();
}

// PoseAt passes on whatever timer it is given, so the folding by mode is done here too and doesn't
// rely on the wrap in UpdateMotions.
float AutoAnimation::PlaybackTime(float timer) const {
    switch (loop) {
        case LoopState::Loop:
            return std::fmod(timer, curveTime);
        case LoopState::PingPong:
            // With curveTime 5, a timer of 7 gives 5 - |7 - 5| = 3, two seconds into the way back.
            return curveTime - std::fabs(std::fmod(timer, 2 * curveTime) - curveTime);
        case LoopState::Once:
            break;
    }
    return std::min(timer, curveTime);
}

void AutoAnimation::PoseAt(float timer, Vector3& position, Quaternion& rotation) const {
    const float time = PlaybackTime(timer);
    position = Vector3(curvePosX.Evaluate(time), curvePosY.Evaluate(time), curvePosZ.Evaluate(time));
    // Four components interpolated one by one don't keep unit length, so the result is normalised
    // before use as a rotation.
    rotation = Quaternion(curveRotX.Evaluate(time), curveRotY.Evaluate(time), curveRotZ.Evaluate(time),
                          curveRotW.Evaluate(time))
                   .normalized();
}

void AutoAnimation::SetCurveLinear(AnimationCurve& curve) {
    for (int i = 0; i < curve.length(); ++i) SetCurveLinear(curve, i);
}

void AutoAnimation::SetCurveLinear(AnimationCurve& curve, int i) {
    if (i < 0 || i >= curve.length()) return;
    Keyframe key = curve[i];
    auto slope = [&](int a, int b) {
        const float dt = curve[b].time - curve[a].time;
        // A motion of duration 0 puts two keys at the same time; slope 0 avoids the division by
        // zero.
        return dt != 0 ? (curve[b].value - curve[a].value) / dt : 0.0f;
    };
    key.inTangent = i > 0 ? slope(i - 1, i) : 0.0f;
    key.outTangent = i + 1 < curve.length() ? slope(i, i + 1) : 0.0f;
    curve.MoveKey(i, key);
}

void AutoAnimation::Restart(bool levelCreated) {
    if (levelCreated || !restartReset) return;
    curveTimer = curveTimeStart;
    // The pose is applied by a direct call because FixedUpdate stops updating once _isActive is
    // false.
    UpdateMotions();
    _isActive = false;
}

bool AutoAnimation::IsAnimatedObstacle(engine::GameObject* object) {
    return object && object->GetComponentInParent<AutoAnimation>(true) != nullptr;
}

void AutoAnimation::RestartAll(engine::GameObject* root, bool levelCreated) {
    if (!root) return;
    for (AutoAnimation* animation : root->GetComponentsInChildren<AutoAnimation>())
        if (animation->enabled()) animation->Restart(levelCreated);
}

void AutoAnimation::OnEnable() {
    // Setup is done once: baking again on a later enable would take the pose of that moment as the
    // new start.
    if (!isSetup) SetupMotions();
}

void AutoAnimation::FixedUpdate() {
    // Out of sight of the ball a mover waits where it is.
    if (_isActive && !FarFromBall::Is(transform()->position())) UpdateMotions();
}

void AutoAnimation::OnDisable() {
    // Unlike Restart, this ignores restartReset and leaves _isActive alone, so an animation that
    // was running plays again after the next enable.
    curveTimer = curveTimeStart;
    UpdateMotions();
}

}  // namespace com::quivo::game
