/*
 * Runs an item's idle spin and its jump towards a target. The SetActive overloads and SetJump
 * choose a delay and, for SetActive, a target; StartJump turns that into one pending coroutine,
 * which later sets the _active and animJump flags. LateUpdate reads those flags and advances
 * animJumpHeightFirst, the one progress value from which height, scale, homing and jump spin are
 * derived.
 */
#include "game/ball/AnimParentJumpRotate.h"

#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/ball/MovingBall.h"

namespace com::quivo::game {

using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;

CIRRUS_REFLECT(AnimParentJumpRotate) {
    t.Field("playCurrentPosition", &AnimParentJumpRotate::_playCurrentPosition)
        .Field("active", &AnimParentJumpRotate::_active)
        .Field("turnBack", &AnimParentJumpRotate::turnBack)
        .Field("animRotate", &AnimParentJumpRotate::animRotate)
        .Field("animRotateSpeed", &AnimParentJumpRotate::animRotateSpeed)
        .Field("animJump", &AnimParentJumpRotate::animJump)
        .Field("animJumpHeight", &AnimParentJumpRotate::animJumpHeight)
        .Field("animJumpHeightFirst", &AnimParentJumpRotate::animJumpHeightFirst)
        .Field("animJumpSpeed", &AnimParentJumpRotate::animJumpSpeed)
        .Field("rotateParent", &AnimParentJumpRotate::rotateParent)
        .Field("positionParent", &AnimParentJumpRotate::positionParent)
        .Field("billboard", &AnimParentJumpRotate::billboard)
        .Method("SetActive", static_cast<void (AnimParentJumpRotate::*)()>(&AnimParentJumpRotate::SetActive))
        .Method("SetJump", &AnimParentJumpRotate::SetJump)
        .Method("active", static_cast<void (AnimParentJumpRotate::*)(bool)>(&AnimParentJumpRotate::active))
        .Method("playCurrentPosition", static_cast<void (AnimParentJumpRotate::*)(bool)>(
                                           &AnimParentJumpRotate::playCurrentPosition));
}

engine::GameObject* AnimParentJumpRotate::BallObject() const {
    auto* ball = scene()->FindObjectOfType<MovingBall>();
    return ball ? ball->gameObject() : nullptr;
}

void AnimParentJumpRotate::active(bool v) {
    _active = v;
    if (positionParent) positionParent->SetActive(v);
}

void AnimParentJumpRotate::Start() {
    if (positionParent) positionParent->SetActive(_active);
    random = engine::Random::Range(3.0f, 6.0f);
    parent = BallObject();
    if (billboard) {
        // A height of 4 becomes something between 3 and 4, which also shortens the jump, since its
        // length follows from the height.
        animJumpHeight -= engine::Random::Range(0.0f, 0.25f * animJumpHeight);
        randBilboardPositionX = engine::Random::Range(-1.0f, 1.0f);
        // Scale zero keeps the billboard invisible until a jump starts and LateUpdate writes the
        // scale.
        if (positionParent) positionParent->transform()->localScale(Vector3::zero());
    }
    rand = 0.05f;
}

void AnimParentJumpRotate::SetActive() {
    parent = BallObject();
    StartJump(rand);
}

void AnimParentJumpRotate::SetActive(engine::GameObject* target) {
    // A null target stays null, and the item then jumps without homing; the timed overload falls
    // back to the ball instead.
    parent = target;
    StartJump(rand);
}

void AnimParentJumpRotate::SetActive(engine::GameObject* target, float time) {
    parent = target ? target : BallObject();
    StartJump(time);
}

void AnimParentJumpRotate::SetJump(float time) { StartJump(time); }

void AnimParentJumpRotate::StartJump(float time) {
    // Dropping the pending wait leaves one jump queued at most, and a new call starts the delay
    // afresh.
    StopCoroutine(jumpWait);
    jumpWait = StartCoroutine(SetJumpWait(time));
}

engine::Routine AnimParentJumpRotate::SetJumpWait(float time) {
    co_await engine::WaitForSeconds(time);
    active(true);
    animJump = true;
}

void AnimParentJumpRotate::LateUpdate() {
    // This has to come before the _active check because it switches the item on itself. It moves
    // the anchor above this object, not the object.
    if (_playCurrentPosition) {
        active(true);
        animJump = true;
        parent = BallObject();
        if (parent && transform()->parent()) transform()->parent()->position(parent->transform()->position());
    }
    if (!_active) return;
    engine::Transform* spin = rotateParent ? rotateParent->transform() : nullptr;
    engine::Transform* rise = positionParent ? positionParent->transform() : nullptr;
    if (!animJump) {
        if (animRotate && spin)
            spin->Rotate(Vector3::up(), animRotateSpeed * engine::Time::deltaTime(), engine::Space::Self);
        return;
    }
    animJumpHeightFirst += animJumpSpeed * engine::Time::deltaTime();
    const float h = animJumpHeight;
    // Progress runs to twice the height: with height 4 and speed 1 the jump lasts 8 s. A height of
    // 0 ends a jump starting from 0 right here, before the division by 2h.
    if (animJumpHeightFirst >= 2 * h) {
        animJumpHeightFirst = 0;
        animJump = false;
        if (rotateParent) rotateParent->SetActive(false);
        return;
    }
    const float k = animJumpHeightFirst / (2 * h);
    // The blend starts from the current position each frame, so the steps compound: the item
    // closes in faster than k alone suggests and follows a target that moves.
    if (spin && parent)
        spin->position(Vector3::Lerp(spin->position(), parent->transform()->position(), Mathf::Clamp01(k)));
    if (rise) {
        Vector3 p = rise->localPosition();
        // At progress 6 with height 4, PingPong gives 2, on the way down; without turnBack the
        // item is at 6 and climbs on towards 8. There k is 0.75, so the scale below is 0.625.
        p.y = turnBack ? Mathf::PingPong(animJumpHeightFirst, h) : animJumpHeightFirst;
        rise->localPosition(p);
        rise->localScale(Vector3::one() * Mathf::Lerp(1.0f, 0.5f, Mathf::Clamp01(k)));
    }
    if (animRotate && spin) spin->Rotate(Vector3::up(), random * animJumpHeightFirst, engine::Space::Self);
    if (billboard) {
        if (rise) {
            Vector3 p = rise->localPosition();
            p.z = Mathf::Lerp(0.0f, randBilboardPositionX, k);
            rise->localPosition(p);
            // The scale was set afresh above, so this factor doesn't accumulate; it grows the item
            // from nothing over the first tenth of the jump.
            rise->localScale(rise->localScale() * Mathf::Clamp01(10 * k));
        }
        auto* cam = scene()->mainCamera();
        if (spin && cam) {
            const Vector3 look = cam->transform()->position() - spin->position();
            // A camera at the item's own position gives no direction to look along. Otherwise this
            // rotation replaces the spin applied above, and the quarter turn points a side axis,
            // not the forward one, along the line to the camera.
            if (look.sqrMagnitude() > 1e-8f)
                spin->rotation(Quaternion::LookRotation(look) * Quaternion::Euler(0, 90, 0));
        }
    }
}

}  // namespace com::quivo::game
