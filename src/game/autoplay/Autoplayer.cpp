#include "game/autoplay/Autoplayer.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <set>

#include "engine/core/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/ball/BallSteering.h"
#include "game/ball/DetectionZone.h"
#include "game/ball/MovingBall.h"
#include "game/track/CurvePlatform.h"

namespace com::quivo::game {

using engine::Mathf;
using engine::PointerEvent;
using engine::Vector2;
using engine::Vector3;

Autoplayer::Autoplayer(const engine::GameObject* level) {
    if (!level) return;
    auto* root = const_cast<engine::GameObject*>(level);
    // A ride's pieces carry the ball by themselves: they are no part of the route.
    std::set<const BezierCurve::CurvePlatform*> ridden;
    for (auto* zone : root->GetComponentsInChildren<DetectionZone>())
        if (zone->useSplineAnimation)
            for (const auto& piece : zone->platforms) ridden.insert(piece.get());
    for (auto* platform : root->GetComponentsInChildren<BezierCurve::CurvePlatform>()) {
        if (platform->IsFence() || !platform->gameObject()->activeInHierarchy() || ridden.count(platform))
            continue;
        const engine::Transform* t = platform->transform();
        for (const auto& s : platform->GetSpline().GetSamples()) {
            const Vector3 p = t->TransformPoint(s.position);
            if (!_route.empty() && (p - _route.back()).magnitude() < 1e-3f) continue;
            _distance.push_back(_route.empty() ? 0.0f : _distance.back() + (p - _route.back()).magnitude());
            _route.push_back(p);
        }
    }
    // Where each stretch of kBucket units starts in the route, for IndexAt.
    if (!_distance.empty()) {
        const auto buckets = static_cast<size_t>(_distance.back() / kBucket) + 2;
        _bucketStart.resize(buckets);
        size_t i = 0;
        for (size_t b = 0; b < buckets; ++b) {
            const float at = static_cast<float>(b) * kBucket;
            while (i + 1 < _distance.size() && _distance[i] < at) ++i;
            _bucketStart[b] = i;
        }
    }
    FindObstacles(root);
}

void Autoplayer::Reset() {
    _stuckSince = _backOffUntil = -1.0f;
    _bestProgress = 0.0f;
    _searchAll = true;
    _down = false;
    _pressAt = {0.5f, 0.5f};
}

std::vector<PointerEvent> Autoplayer::Lift() {
    std::vector<PointerEvent> events;
    if (_down) {
        PointerEvent e;
        e.kind = PointerEvent::Kind::Up;
        e.pointerId = 0;
        e.position = {_finger.x * static_cast<float>(engine::Input::screenWidth()),
                      _finger.y * static_cast<float>(engine::Input::screenHeight())};
        events.push_back(e);
    }
    Reset();
    return events;
}

size_t Autoplayer::Nearest(Vector3 position) const {
    // Within a window ahead of the last match, so a track that crosses under itself is not
    // mistaken for the piece the ball is on; after a restart the whole route.
    size_t from = 0, to = _route.size();
    if (!_searchAll) {
        from = _index > 20 ? _index - 20 : 0;
        to = std::min(_route.size(), _index + 80);
    }
    size_t best = from;
    float bestDistance = INFINITY;
    for (size_t i = from; i < to; ++i) {
        const float d = (_route[i] - position).sqrMagnitude();
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

size_t Autoplayer::IndexAt(float distance) const {
    // The first point at or past distance (the last when none is): a lower bound, started
    // from the stretch the distance falls in instead of halving the whole route.
    if (!(distance > 0.0f)) return 0;
    const size_t last = _distance.size() - 1;
    if (distance > _distance[last]) return last;
    const auto bucket = std::min(static_cast<size_t>(distance / kBucket), _bucketStart.size() - 1);
    size_t i = _bucketStart[bucket];
    while (i > 0 && _distance[i - 1] >= distance) --i;
    while (_distance[i] < distance) ++i;
    return i;
}

Vector3 Autoplayer::FlatDirection(float distance) const {
    Vector3 d = _route[IndexAt(distance + 0.3f)] - _route[IndexAt(distance)];
    d.y = 0.0f;
    return d.sqrMagnitude() > 1e-8f ? d.normalized() : Vector3::zero();
}

float Autoplayer::SpeedAllowed(float from, float grip, float brakes) const {
    // Each bend allows sqrt(grip * radius); one d units ahead allows sqrt(v² + 2 brakes d)
    // now, so the ball slows in time for the tightest bend it can still reach.
    constexpr float window = 1.5f, stride = 0.5f;
    float allowed = cruiseSpeed;
    for (float d = 0.0f; d <= planAhead && from + d < routeLength(); d += stride) {
        // Every bend allows at least minSpeed, so from here on none can lower the limit.
        if (brakes > 0.0f && std::sqrt(minSpeed * minSpeed + 2.0f * brakes * d) >= allowed) break;
        const Vector3 a = FlatDirection(from + d), b = FlatDirection(from + d + window);
        if (a.sqrMagnitude() < 0.5f || b.sqrMagnitude() < 0.5f) continue;
        const float turn = Vector3::Angle(a, b) * Mathf::Deg2Rad;
        if (turn < 1e-3f) continue;
        const float bend = Mathf::Clamp(std::sqrt(grip * window / turn), minSpeed, cruiseSpeed);
        allowed = std::min(allowed, std::sqrt(bend * bend + 2.0f * brakes * d));
    }
    return allowed;
}

int Autoplayer::FixedStepsIn(double frameSeconds) {
    using engine::Time;
    if (Time::timeScale() <= 0.0f) return 0;
    // The engine's own bookkeeping, step for step: the scaled time not yet stepped (a step
    // is a float length, summed in double), plus the coming frame clamped as a hitch is.
    const double frame = std::min(std::max(frameSeconds, 0.0), static_cast<double>(Time::maximumDeltaTime()));
    double due = Time::timeAsDouble() - Time::fixedTimeAsDouble() + frame * Time::timeScale();
    const double step = Time::fixedDeltaTime();
    int steps = 0;
    while (due + 1e-9 >= step && steps < 1000) {
        due -= step;
        ++steps;
    }
    return steps;
}

std::vector<PointerEvent> Autoplayer::Frame(const MovingBall& ball, double frameSeconds) {
    std::vector<PointerEvent> events;
    const float w = static_cast<float>(engine::Input::screenWidth());
    const float h = static_cast<float>(engine::Input::screenHeight());
    auto push = [&](PointerEvent::Kind kind) {
        PointerEvent e;
        e.kind = kind;
        e.pointerId = 0;
        e.position = {_finger.x * w, _finger.y * h};
        events.push_back(e);
    };
    if (_route.size() < 2 || !ball.body) return events;
    if (!_down) {
        _finger = _pressAt;
        _pressAt = {0.5f, 0.5f};
        push(PointerEvent::Kind::Down);
        _down = true;
        return events;
    }
    if (frameSeconds < 0.0) {
        const float last = engine::Time::unscaledDeltaTime();
        frameSeconds = last > 0.0f ? last : 1.0 / 60.0;
    }
    // No step reads the finger in this frame: a move now would add to the next step's.
    const int steps = FixedStepsIn(frameSeconds);
    if (steps <= 0) return events;

    const Vector3 position = ball.transform()->position();
    _index = Nearest(position);
    _searchAll = false;

    const Vector3 velocity = ball.body->velocity();
    Vector3 up = ball.upAxis.sqrMagnitude() > 0.5f ? ball.upAxis : Vector3::up();
    const Vector3 flatVelocity = velocity - up * Vector3::Dot(velocity, up);
    const float speed = flatVelocity.magnitude();

    const float here = _distance[_index];
    // Held up (a lip across the deck stops a slow ball): roll back a little, then take a
    // run-up at it.
    const float now = engine::Time::time();
    if (_backOffUntil >= 0.0f && now >= _backOffUntil) {
        // The run-up starts where the roll back left the ball: progress counts from here, or
        // a ball knocked far back (a door swinging into it on a slope) would never again
        // gain on its furthest point in one run-up and would back off for ever.
        _bestProgress = here;
        _backOffUntil = -1.0f;
    }
    if (_stuckSince < 0.0f || here > _bestProgress + 0.3f) {
        _bestProgress = std::max(_bestProgress, here);
        _stuckSince = now;
    } else if (now - _stuckSince > stuckSeconds) {
        _backOffUntil = now + backOffSeconds;
        _stuckSince = now + backOffSeconds;
    }
    const bool backingOff = now < _backOffUntil;
    const float aim = backingOff ? here - 2.0f : here + lookAhead + lookAheadPerSpeed * speed;
    const Passage passage = backingOff ? Passage{} : PassObstacles(ball, here, up);
    if (passage.wait) _stuckSince = now;  // waiting for a mover is not being held up
    Vector3 target = _route[IndexAt(std::max(aim, 0.0f))];
    if (passage.offset != 0.0f) {
        const Vector3 along = FlatDirection(here);
        target += Vector3::Cross(up, along).normalized() * passage.offset;
    }
    Vector3 toTarget = target - position;
    toTarget -= up * Vector3::Dot(toTarget, up);
    const Vector3 heading = toTarget.sqrMagnitude() > 1e-6f ? toTarget.normalized() : Vector3::zero();

    // Long frames steer in one step of several: less grip on the ball and weaker brakes.
    const float stepsPerFrame =
        std::max(1.0f, static_cast<float>(frameSeconds) / engine::Time::fixedDeltaTime());
    const float authority = 1.0f / stepsPerFrame;
    float wanted = SpeedAllowed(here, cornerGrip * authority, braking * authority);
    if (here + 1.0f >= routeLength()) wanted = std::min(wanted, cornerSpeed);  // roll into the finish
    if (backingOff) wanted = minSpeed;
    if (passage.wait) wanted = 0.0f;
    const bool brake = ball.OnGround() && speed > wanted + brakeMargin;
    const Vector3 accel = (heading * wanted - flatVelocity) * responsiveness;

    const float maxAcc = ball.maxAcceleration > 1e-3f ? ball.maxAcceleration : 10.0f;
    const Vector3 right = ball.rightAxis.sqrMagnitude() > 0.5f ? ball.rightAxis : Vector3::right();
    const Vector3 forward = ball.forwardAxis.sqrMagnitude() > 0.5f ? ball.forwardAxis : Vector3::forward();
    const float inputX = Mathf::Clamp(Vector3::Dot(accel, right) / maxAcc, -1.0f, 1.0f);
    const float inputZ = Mathf::Clamp(Vector3::Dot(accel, forward) / maxAcc, -1.0f, 1.0f);

    // Invert the input driver: steering input -> scaled finger motion -> viewport motion.
    const float ratio = ball.maxSpeed > 0.0f ? velocity.magnitude() / ball.maxSpeed : 1.0f;
    // Only the first step of the frame sees the move, so it carries the steering of them all
    // (as far as one step's input reaches).
    const float perFrame = static_cast<float>(steps);
    const float scaledX =
        Mathf::Clamp(perFrame * inputX * Mathf::Lerp(2.5f, 1.1f, Mathf::Clamp01(ratio)), -1.0f, 1.0f);
    // A fast pull back is the brake: just past it when well over the speed for the bend
    // ahead, otherwise just short of it (the ball's own drag and a gentle pull slow it).
    const float scaledY =
        brake
            ? -0.32f
            : Mathf::Clamp(perFrame * inputZ * Mathf::Lerp(1.5f, 1.2f, Mathf::Clamp01(ratio)), -0.29f, 1.0f);
    const bool inAir = !ball.OnGround();
    const float gain = BallSteering::Gain(inAir ? ball.dragAirRange : ball.dragRange);
    if (gain <= 0.0f) return events;
    const Vector2 next{_finger.x + scaledX / gain, _finger.y + scaledY / (gain * h / w)};
    // Off the playing area (the bars at the top and bottom hold buttons): lift, and press
    // again on the far side of the way the finger was going, for the longest next drag.
    if (next.x < kLeft || next.x > kRight || next.y < kBottom || next.y > kTop) {
        push(PointerEvent::Kind::Up);
        _down = false;
        auto far = [](float v, float low, float high) { return v < low ? 0.8f : v > high ? 0.2f : 0.5f; };
        _pressAt = {far(next.x, kLeft, kRight), far(next.y, kBottom, kTop) * 0.8f + 0.1f};
        return events;
    }
    _finger = next;
    push(PointerEvent::Kind::Move);
    return events;
}

float Autoplayer::LowestPoint() const {
    float lowest = INFINITY;
    for (const engine::Vector3& p : _route) lowest = std::min(lowest, p.y);
    return lowest;
}

void Autoplayer::Vary(unsigned seed) {
    if (seed == 0) return;
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> vary(0.94f, 1.02f);
    cruiseSpeed *= vary(random);
    lookAhead *= vary(random);
}

}  // namespace com::quivo::game
