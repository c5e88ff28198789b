// MovingBall's scripted ride: a zone hands the ball a baked path (loops, tubes); the ball
// leaves physics, runs straight onto the path's start, is carried along it at a speed that
// rises to the mean of its two limits, and leaves along the last sample's heading with the
// ride's speed, the first contact after it keeping that velocity.
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/ball/MovingBall.h"
#include "game/camera/SmoothFollowCamera.h"
#include "game/track/Curve.h"
#include "game/track/SplineExpressions.h"

namespace com::quivo::game {

using BezierCurve::CurveSample;
using BezierCurve::SplineExpressions;
using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;

namespace {

// The roll is applied in the sample's own frame first and the rotation on top, so the product's up
// is the surface normal and its right is the heading that PlaceOnPath uses.
Quaternion Orientation(const CurveSample& s) { return s.rotation * s.roll; }

}  // namespace

// Snaps d to an end when it is only a rounding error away, so that such a value logs no error,
// then picks the inner list by the whole part of d and blends the two samples around the fraction.
// For d = 2.37 that is list 2, fraction 0.37 and samples 3 and 4; if these lie at 0.3 and 0.4, the
// blend factor is 0.7.
CurveSample MovingBall::GetSample(float d) const {
    const RideSamples& path = *samples;
    const int n = static_cast<int>(path.size());
    if (SplineExpressions::Approximately(d, static_cast<float>(n)))
        d = static_cast<float>(n);
    else if (SplineExpressions::Approximately(d, 0.0f))
        d = 0.0f;
    if (d < 0.0f || d > static_cast<float>(n)) {
        engine::Log::Error(BezierCurve::Curve::RangeMessage(static_cast<float>(n), d));
        d = Mathf::Clamp(d, 0.0f, static_cast<float>(n));  // the nearest end of the path
    }
    if (n == 0) return CurveSample();
    const int i = static_cast<int>(std::floor(d));
    // The path's very end, d = n, has no list of its own; it is the last sample of the last list.
    if (i >= n) return path.back().empty() ? CurveSample() : path.back().back();
    const std::vector<CurveSample>& list = path[static_cast<size_t>(i)];
    if (list.empty()) return CurveSample();
    // Each inner list is one unit of ride distance, sampled every 0.1.
    const float f = d - static_cast<float>(i);
    const int last = static_cast<int>(list.size()) - 1;
    const CurveSample& a =
        list[static_cast<size_t>(Mathf::Clamp(static_cast<int>(std::floor(10.0f * f)), 0, last))];
    const CurveSample& b =
        list[static_cast<size_t>(Mathf::Clamp(static_cast<int>(std::ceil(10.0f * f)), 0, last))];
    // Sample distances are compared with the fraction, so they count from the start of their own
    // list. When both indices name one sample, or two samples share a distance, the factor is 0 to
    // avoid dividing by zero.
    const float t =
        &a == &b || b.distance == a.distance ? 0.0f : (f - a.distance) / (b.distance - a.distance);
    return CurveSample::Lerp(a, b, t);
}

void MovingBall::RollAlongPath(Quaternion orientation, float speed) {
    if (!ball || ballRadius <= 0.0f) return;
    engine::Transform* t = ball->transform();
    // Arc length over radius gives the turn: 10 units/s for 0.02 s at radius 0.5 is 0.4 rad, about
    // 23 degrees. It is negative because the path runs along the right axis, and a turn about
    // forward that carries the ball's top that way is a negative one.
    const float angle = -(speed * engine::Time::fixedDeltaTime() / ballRadius) * Mathf::Rad2Deg;
    t->rotation(Quaternion::AngleAxis(angle, orientation * Vector3::forward()) * t->rotation());
}

Vector3 MovingBall::PlaceOnPath(float speed, float overshoot) {
    const CurveSample s = GetSample(splineAnimationDistance);
    const Quaternion r = Orientation(s);
    const Vector3 direction = r * Vector3::right();
    // The sample lies on the surface, so the centre sits one current radius above it. The
    // overshoot continues in a straight line past the sample.
    Vector3 centre = s.position + (r * Vector3::up()) * ballRadius + direction * overshoot;
    velocity = direction * speed;
    if (body) {
        body->position(centre);
        body->rotation(r);
        body->velocity(velocity);
    } else {
        transform()->position(centre);
        transform()->rotation(r);
    }
    RollAlongPath(r, speed);
    return direction;
}

// Advances the ride by one fixed step, so it must run once per step. The first call sets the ride
// up and already moves the ball; later calls run the straight approach, then the path, and the
// step that passes the path's end resets everything for the next ride.
void MovingBall::SplineAnimationUpdated() {
    if (!splineAnimation) return;
    const float dt = engine::Time::fixedDeltaTime();
    const float n = static_cast<float>(samples->size());
    SmoothFollowCamera* cam = smoothFollowCamera.get();
    if (cam) cam->splineAnimation = true;

    if (!splineAnimationFirst) {
        splineAnimationFirst = true;
        splineAnimationFirstOk = false;
        if (cam) cam->splineAnimationFirstOk = false;
        splineAnimationDistance = 0.0f;
        const CurveSample s = GetSample(0.0f);
        const Quaternion r = Orientation(s);
        // Both ends of the approach are fixed once, here; the far end uses the radius the ball has
        // at this moment.
        splineAnimationFistPos = body ? body->position() : transform()->position();
        splineAnimationFistPosZezo = s.position + (r * Vector3::up()) * ballRadius;
        RotateBodyKeepingBall(r);
        splineAnimationFirstLength = Vector3::Distance(splineAnimationFistPos, splineAnimationFistPosZezo);
        splineAnimationFirstDistance = 0.0f;
        splineAnimationFirstSpeed = splineAnimationSpeed = body ? body->velocity().magnitude() : 0.0f;
        if (engine::GameObject* floor = splineAnimationFloor.get()) {
            engine::Transform* t = floor->transform();
            t->SetParent(transform(), false);
            // On the path the centre is one radius above the surface, so this offset keeps the
            // floor 0.05 below the surface, the same gap the end piece gets. The body has already
            // taken the path's orientation, so an identity local rotation lines the floor up with
            // it.
            t->localPosition({0.0f, -(ballRadius + 0.05f), 0.0f});
            t->localRotation(Quaternion::identity());
            if (t->childCount() > 0) t->GetChild(0)->gameObject()->SetActive(false);
        }
    }

    // Gains 10 units/s each second: 0.2 per step of 0.02 s. With both limits at 10 the cap is 10,
    // and a ball that enters faster is cut to the cap at once.
    splineAnimationSpeed =
        Mathf::Clamp(splineAnimationSpeed + 10.0f * dt, 0.0f, (maxSpeed + maxAirSpeed) * 0.5f);
    const float speed = splineAnimationSpeed;

    if (!splineAnimationFirstOk) {
        splineAnimationFirstDistance += speed * dt;
        // Arrival puts the ball exactly at distance 0; what this step travelled beyond the
        // approach is dropped. An approach of zero length ends here on the first step with any
        // speed.
        if (splineAnimationFirstDistance > splineAnimationFirstLength) {
            splineAnimationFirstDistance = splineAnimationFirstLength;
            splineAnimationFirstOk = true;
            if (cam) cam->splineAnimationFirstOk = true;
            splineAnimationDistance = 0.0f;
            PlaceOnPath(speed, 0.0f);
            return;
        }
        const float t = Mathf::Clamp01(splineAnimationFirstLength > 0.0f
                                           ? splineAnimationFirstDistance / splineAnimationFirstLength
                                           : 1.0f);
        const Vector3 towards = splineAnimationFistPosZezo - splineAnimationFistPos;
        velocity = towards.normalized() * speed;
        if (body) {
            body->position(splineAnimationFistPos + towards * t);
            body->velocity(velocity);
        }
        // The skin rolls by the orientation at the path's start, not by the line of the approach.
        RollAlongPath(Orientation(GetSample(0.0f)), speed);
        return;
    }

    splineAnimationDistance += speed * dt;
    float overshoot = 0.0f;
    bool ended = false;
    // Passing the end ends the ride. With n = 4, a distance of 3.95 and a step of 0.2, the sum is
    // 4.15: the ball is placed at the end sample plus 0.15 along its heading, so no travel is lost
    // in the last step.
    if (splineAnimationDistance > n) {
        overshoot = splineAnimationDistance - n;
        splineAnimationDistance = n;
        splineAnimation = false;
        ended = true;
    }
    PlaceOnPath(speed, overshoot);

    // The floor piece stays behind as the ride's end piece, half a unit before the end.
    if (engine::GameObject* floor = splineAnimationFloor.get(); floor && splineAnimationDistance > n - 0.5f) {
        // Runs in each step of the last half unit, but with the same pose every time, so repeating
        // it changes nothing. It also runs in the ending step, which means the floor is detached
        // before the body is turned back below.
        const CurveSample end = GetSample(n - 0.5f);
        const Quaternion r = Orientation(end);
        engine::Transform* t = floor->transform();
        t->SetParent(nullptr, true);
        t->position(end.position - (r * Vector3::up()) * 0.05f);
        t->rotation(r);
    }

    if (!ended) return;
    if (cam) cam->splineAnimation = false;
    splineAnimationDistance = 0.0f;
    splineAnimationSpeed = 0.0f;
    // A new empty list replaces the shared one because other holders may still use that one, and
    // because GetSample dereferences the pointer without a check.
    samples = std::make_shared<RideSamples>();
    RotateBodyKeepingBall(Quaternion::identity());
    splineAnimationFirst = false;
    splineAnimationFirstOk = false;
    if (cam) cam->splineAnimationFirstOk = false;
    // The velocity that the first contact restores is the one PlaceOnPath stored above, so nothing
    // may overwrite it in between.
    splineAnimationCollisionFinish = true;
}

}  // namespace com::quivo::game
