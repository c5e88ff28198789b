// How the autoplayer gets past moving obstacles: it looks at the colliders of the level's
// animated bodies and hinged doors on the deck ahead, finds a gap across the deck that the
// ball fits through for as long as it takes to roll past them, and aims at it, or brakes and
// waits before them while there is none. Animated bodies are looked ahead along their own
// moves; doors are taken as they stand.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/autoplay/Autoplayer.h"
#include "game/ball/AutoAnimation.h"
#include "game/ball/HingeJointAnimator.h"
#include "game/ball/MovingBall.h"

namespace com::quivo::game {

using engine::Quaternion;
using engine::Vector3;

namespace {

constexpr float kDeckHalfWidth = 0.9f;
constexpr float kMargin = 0.1f;    // room kept between the ball and an obstacle, units
constexpr float kPushOff = 6.0f;   // units/s²: how briskly the bot plans to roll past
constexpr float kLookStep = 0.1f;  // seconds between the poses looked at

// The corners of a body's solid colliders (a sphere's enclosing box) with the body at
// `position` and `rotation`.
void Corners(const engine::GameObject* go, const std::vector<engine::Ref<engine::BoxCollider>>& boxes,
             const std::vector<engine::Ref<engine::SphereCollider>>& spheres, Vector3 position,
             Quaternion rotation, std::vector<Vector3>& out) {
    const Vector3 scale = go->transform()->lossyScale();
    auto box = [&](Vector3 centre, Vector3 half) {
        for (int i = 0; i < 8; ++i) {
            const Vector3 local = centre + Vector3(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y,
                                                   i & 4 ? half.z : -half.z);
            out.push_back(position + rotation * Vector3::Scale(local, scale));
        }
    };
    for (const auto& b : boxes)
        if (b && !b->isTrigger()) box(b->center(), b->size() * 0.5f);
    for (const auto& s : spheres)
        if (s && !s->isTrigger()) {
            const float r = s->radius() / std::max(1e-3f, std::max({scale.x, scale.y, scale.z}));
            box(s->center(), Vector3(r, r, r));
        }
}

// Seconds to roll `distance` units from `speed`, speeding up as the bot does.
float TimeToRoll(float distance, float speed) {
    if (distance <= 0.0f) return 0.0f;
    return (-speed + std::sqrt(speed * speed + 2.0f * kPushOff * distance)) / kPushOff;
}

}  // namespace

void Autoplayer::FindObstacles(engine::GameObject* level) {
    auto add = [&](engine::GameObject* body, AutoAnimation* animation) {
        Obstacle o{engine::Ref<engine::GameObject>(body), animation, {}, {}};
        // Looked at every frame: the colliders are gathered once, as the route is.
        for (auto* b : body->GetComponents<engine::BoxCollider>()) o.boxes.emplace_back(b);
        for (auto* s : body->GetComponents<engine::SphereCollider>()) o.spheres.emplace_back(s);
        _obstacles.push_back(std::move(o));
    };
    for (auto* a : level->GetComponentsInChildren<AutoAnimation>(true))
        if (a->body) add(a->body->gameObject(), a);
    for (auto* h : level->GetComponentsInChildren<HingeJointAnimator>(true))
        if (h->hinge) add(h->hinge->gameObject(), nullptr);
}

Autoplayer::Passage Autoplayer::PassObstacles(const MovingBall& ball, float here, Vector3 up) const {
    Passage passage;
    if (_obstacles.empty()) return passage;
    const Vector3 position = ball.transform()->position();
    const Vector3 along = FlatDirection(here);
    if (along.sqrMagnitude() < 0.5f) return passage;
    const Vector3 right = Vector3::Cross(up, along).normalized();
    const Vector3 centre = _route[_index];
    const float r = ball.ballRadius;
    const Vector3 v = ball.body ? ball.body->velocity() : Vector3::zero();
    const float speed = std::max(0.0f, Vector3::Dot(v, along));
    // Far enough ahead to stop in time, near enough that the track still runs this way.
    const float reach = std::min(5.0f, 1.5f + speed * speed / (2.0f * braking));

    std::vector<std::pair<float, float>> blocked;  // sideways spans of the deck, from the centre line
    float nearest = INFINITY;
    std::vector<Vector3> corners;
    for (const Obstacle& o : _obstacles) {
        const engine::GameObject* go = o.body.get();
        if (!go || !go->activeInHierarchy()) continue;
        // Where it is now: is it ahead, on the deck, at the ball's height?
        corners.clear();
        Corners(go, o.boxes, o.spheres, go->transform()->position(), go->transform()->rotation(), corners);
        if (corners.empty()) continue;
        float a0 = INFINITY, a1 = -INFINITY;
        for (const Vector3& c : corners) {
            a0 = std::min(a0, Vector3::Dot(c - position, along));
            a1 = std::max(a1, Vector3::Dot(c - position, along));
        }
        if (a1 < -r || a0 > reach) continue;
        // The poses it takes while the ball rolls from its front to past its back.
        float from = 0.0f, to = 0.0f;
        const AutoAnimation* animation = o.animation.get();
        if (animation && animation->isActive()) {
            from = TimeToRoll(a0 - r - kMargin, speed);
            to = TimeToRoll(a1 + r + kMargin, speed) + 0.15f;
        }
        const engine::Transform* parent = go->transform()->parent();
        for (float t = from; t <= to + 1e-4f; t += kLookStep) {
            corners.clear();
            if (animation && animation->isActive()) {
                Vector3 p;
                Quaternion q;
                animation->PoseAt(animation->curveTimer + t, p, q);
                Corners(go, o.boxes, o.spheres, (parent ? parent->position() : Vector3::zero()) + p,
                        (parent ? parent->rotation() : Quaternion::identity()) * q, corners);
            } else {
                Corners(go, o.boxes, o.spheres, go->transform()->position(), go->transform()->rotation(),
                        corners);
            }
            float l0 = INFINITY, l1 = -INFINITY, h0 = INFINITY, h1 = -INFINITY;
            for (const Vector3& c : corners) {
                l0 = std::min(l0, Vector3::Dot(c - centre, right));
                l1 = std::max(l1, Vector3::Dot(c - centre, right));
                h0 = std::min(h0, Vector3::Dot(c - position, up));
                h1 = std::max(h1, Vector3::Dot(c - position, up));
            }
            if (h1 < -r || h0 > r) continue;  // passes above or below the ball
            blocked.emplace_back(l0 - r - kMargin, l1 + r + kMargin);
            nearest = std::min(nearest, a0);
        }
    }
    if (blocked.empty()) return passage;

    // Free spans for the ball's centre across the deck; the one nearest where it is, aimed
    // at towards the middle of the deck.
    std::sort(blocked.begin(), blocked.end());
    const float lo = -kDeckHalfWidth + r, hi = kDeckHalfWidth - r;
    const float now = Vector3::Dot(position - centre, right);
    float best = INFINITY;
    float start = lo;
    auto consider = [&](float a, float b) {
        if (b - a < 0.05f) return;
        const float reach = std::fabs(std::clamp(now, a, b) - now);
        if (reach < best) {
            best = reach;
            passage.offset = 0.5f * (std::clamp(now, a, b) + std::clamp(0.0f, a, b));
        }
    };
    for (const auto& [b0, b1] : blocked) {
        consider(start, std::min(b0, hi));
        start = std::max(start, b1);
    }
    consider(start, hi);
    if (std::isinf(best)) {
        // No gap: wait before it; roll on if already under it.
        passage.offset = 0.0f;
        passage.wait = nearest > r;
    }
    return passage;
}

}  // namespace com::quivo::game
