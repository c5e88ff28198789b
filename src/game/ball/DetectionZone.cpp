/*
 * Turns trigger contacts into game reactions. A contact that passes the layer filter starts a
 * routine that waits `invokeTime` and then splits on whether the collider's object carries a
 * MovingBall: the ball gets the built-in reactions and the ball events, while another collider
 * counts only through its attached rigidbody. Built-in rewards go to the running game through
 * BallGameLink::Playing(), which may be null, and `triggerEnterBall` keeps them to the first
 * entry. The remaining methods are actions for authored events, which change layers, wake props or
 * switch collisions across a subtree of active objects.
 */
#include "game/ball/DetectionZone.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "game/ball/BallGameLink.h"
#include "game/ball/CustomGravityRigidbody.h"
#include "game/ball/MovingBall.h"
#include "game/camera/SmoothFollowCamera.h"
#include "game/economy/RewardCoin.h"
#include "game/presentation/SoundManager.h"
#include "game/presentation/VibrationManager.h"

namespace com::quivo::game {

using engine::Collider;
using engine::GameObject;
using engine::Rigidbody;
using engine::Transform;

// Run-time state such as `triggerEnterBall` and `samples` is left out. DetectCollisions needs a
// bool besides its target, so its two wrappers with a fixed value are registered in its place.
CIRRUS_REFLECT(DetectionZone) {
    t.Field("usePortal", &DetectionZone::usePortal)
        .Field("portalWorldIdCurrent", &DetectionZone::portalWorldIdCurrent)
        .Field("portalWorldId", &DetectionZone::portalWorldId)
        .Field("portalMaterial", &DetectionZone::portalMaterial)
        .Method("PortalChangeSkybox", &DetectionZone::PortalChangeSkybox)
        .Method("PortalChangeSkyboxCurrent", &DetectionZone::PortalChangeSkyboxCurrent)
        .Method("PortalEnter", &DetectionZone::PortalEnter)
        .Field("collisionIgnoreLayerMask", &DetectionZone::collisionIgnoreLayerMask)
        .Field("invokeTime", &DetectionZone::invokeTime)
        .Field("EnableEvent", &DetectionZone::EnableEvent)
        .Field("DisableEvent", &DetectionZone::DisableEvent)
        .Field("ballTriggerEnter", &DetectionZone::ballTriggerEnter)
        .Field("ballTriggerExit", &DetectionZone::ballTriggerExit)
        .Field("otherTriggerEnter", &DetectionZone::otherTriggerEnter)
        .Field("otherTriggerExit", &DetectionZone::otherTriggerExit)
        .Field("customObjects", &DetectionZone::customObjects)
        .Field("disablecustomObjectOnTriggerEnter", &DetectionZone::disablecustomObjectOnTriggerEnter)
        .Field("customObjectTriggerEnter", &DetectionZone::customObjectTriggerEnter)
        .Field("customObjectTriggerExit", &DetectionZone::customObjectTriggerExit)
        .Field("allInBallTrigger", &DetectionZone::allInBallTrigger)
        .Field("disableOthersOnTriggerEnter", &DetectionZone::disableOthersOnTriggerEnter)
        .Field("restartLevel", &DetectionZone::restartLevel)
        .Field("restartShowAd", &DetectionZone::restartShowAd)
        .Field("restartAdComp", &DetectionZone::restartAdComp)
        .Field("coinAdd", &DetectionZone::coinAdd)
        .Field("coin", &DetectionZone::coin)
        .Field("checkPointFirst", &DetectionZone::checkPointFirst)
        .Field("checkPoint", &DetectionZone::checkPoint)
        .Field("keyAdd", &DetectionZone::keyAdd)
        .Field("ballAdd", &DetectionZone::ballAdd)
        .Field("portalAdd", &DetectionZone::portalAdd)
        .Field("gameComplate", &DetectionZone::gameComplate)
        .Field("useCustomGameComplateTime", &DetectionZone::useCustomGameComplateTime)
        .Field("customGameComplateTime", &DetectionZone::customGameComplateTime)
        .Field("superBonusRewardMultiply", &DetectionZone::superBonusRewardMultiply)
        .Field("cameraLockRotationY", &DetectionZone::cameraLockRotationY)
        .Field("cameraBreak", &DetectionZone::cameraBreak)
        .Field("cameraBreakTarget", &DetectionZone::cameraBreakTarget)
        .Field("ballScaleBig", &DetectionZone::ballScaleBig)
        .Field("ballScaleBigMax", &DetectionZone::ballScaleBigMax)
        .Field("ballScaleBigRadiusAdd", &DetectionZone::ballScaleBigRadiusAdd)
        .Field("ballsScaleSmall", &DetectionZone::ballsScaleSmall)
        .Field("ballsScaleSmallMax", &DetectionZone::ballsScaleSmallMax)
        .Field("ballsScaleSmallRadiusAdd", &DetectionZone::ballsScaleSmallRadiusAdd)
        .Field("useSplineAnimation", &DetectionZone::useSplineAnimation)
        .Field("splineAnimationFloor", &DetectionZone::splineAnimationFloor)
        .Field("platforms", &DetectionZone::platforms)
        .Method("TriggerEnterBall", &DetectionZone::TriggerEnterBall)
        .Method("HealthUp", &DetectionZone::HealthUp)
        .Method("HealthDown", &DetectionZone::HealthDown)
        .Method("DisableGameobject", &DetectionZone::DisableGameobject)
        .Method("SetLayer10", &DetectionZone::SetLayer10)
        .Method("SetLayer9", &DetectionZone::SetLayer9)
        .Method("SetChildRigidbodyActive", &DetectionZone::SetChildRigidbodyActive)
        .Method("DetectCollisionsEnable", &DetectionZone::DetectCollisionsEnable)
        .Method("DetectCollisionsDisable", &DetectionZone::DetectCollisionsDisable);
}

bool DetectionZone::IsInLayerMask(const GameObject* object, int layerMask) {
    // Shifts the mask so that the object's layer becomes the lowest bit. For layer 10, a mask of
    // 1024 gives 1 and matches, while 512 gives 0 and does not. A null object never matches, and a
    // mask of 0 filters out nothing.
    return object && ((layerMask >> object->layer()) & 1) != 0;
}

bool DetectionZone::Ignored(const Collider* other) const {
    // Null counts as ignored, so callers may use the collider freely once this returns false.
    return !other || IsInLayerMask(other->gameObject(), collisionIgnoreLayerMask);
}

void DetectionZone::OnEnable() { EnableEvent.Invoke(); }
void DetectionZone::OnDisable() { DisableEvent.Invoke(); }

void DetectionZone::OnTriggerEnter(Collider* other) {
    if (Ignored(other)) return;
    // The routine holds a Ref instead of the raw pointer because the collider can be destroyed
    // during the wait; Enter tests it again afterwards.
    StartCoroutine(Enter(engine::Ref<Collider>(other)));
}

SmoothFollowCamera* DetectionZone::BallCamera(const Collider* other) {
    // The ball component must sit on the same object as the collider. A ball without a follow
    // camera gives null too.
    auto* ball = other ? other->GetComponent<MovingBall>() : nullptr;
    return ball ? ball->smoothFollowCamera.get() : nullptr;
}

// Renews the lock while the ball is inside, without waiting for `invokeTime`. This also covers
// zones where an earlier branch of BallReactions won and the lock there was skipped, and worlds in
// which no game is playing.
void DetectionZone::OnTriggerStay(Collider* other) {
    if (!cameraLockRotationY || Ignored(other)) return;
    if (SmoothFollowCamera* camera = BallCamera(other)) camera->LockRotateY(true);
}

void DetectionZone::OnTriggerExit(Collider* other) {
    if (Ignored(other)) return;
    StartCoroutine(Exit(engine::Ref<Collider>(other)));
}

// Feeds the ball's collider into the same routine as a real contact, so the delay, the rewards and
// the first-entry rule all apply. The layer filter is not consulted on this path.
void DetectionZone::TriggerEnterBall() {
    if (!gameObject()->activeInHierarchy() || !enabled()) return;
    auto* own = GetComponent<Collider>();
    if (!own || !own->enabled()) return;
    BallGameLink* game = BallGameLink::Playing();
    // The running game's ball is preferred; the scene search serves worlds without a game, or a
    // game that has no ball yet.
    MovingBall* ball =
        game && game->ball() ? game->ball() : engine::Scene::active()->FindObjectOfType<MovingBall>();
    if (!ball) return;
    if (auto* ballCollider = ball->GetComponent<Collider>())
        StartCoroutine(Enter(engine::Ref<Collider>(ballCollider)));
}

engine::Routine DetectionZone::Enter(engine::Ref<Collider> other) {
    co_await engine::WaitForSeconds(invokeTime);
    if (!other) co_return;
    if (auto* ball = other->GetComponent<MovingBall>()) {
        // BallReactions must run before `triggerEnterBall` is set, since it reads the flag to
        // recognise the first entry. Setting it earlier would withhold every one-time reward.
        BallReactions(ball);
        ballTriggerEnter.Invoke();
        triggerEnterBall = true;
    } else if (Rigidbody* body = other->attachedRigidbody()) {
        BodyEntered(body);
    }
}

void DetectionZone::BallReactions(MovingBall* ball) {
    // Size gates stand outside the chain below, so a zone can resize the ball and still act as one
    // of the other kinds.
    SizeReactions(ball);
    BallGameLink* game = BallGameLink::Playing();
    if (!game) {
        // A bare world (the sandbox) still gives rides.
        if (useSplineAnimation) StartRide(ball);
        return;
    }
    // A one-time kind stops matching after the first entry, which lets later branches through. A
    // zone with both `checkPoint` and `cameraLockRotationY` registers the checkpoint on the first
    // entry and locks the camera on the next ones.
    const bool first = !triggerEnterBall;
    // The first kind that applies wins: a zone is one thing to the ball.
    if (restartLevel) {
        game->RestartEvent();
        // The ad component is handed over only when `restartShowAd` is set; otherwise the restart
        // gets null, even if a component is assigned.
        game->Restart(restartShowAd ? restartAdComp.get() : nullptr);
    } else if (checkPoint && first) {
        game->CheckPoint(gameObject());
    } else if (coinAdd && first) {
        game->CoinsAddManegerOrUI(coin, false, false);
        // Only a pickup worth exactly 10, the default, gets sound and vibration here; other
        // amounts are just added. The distance factor is halved, so 0.8 is passed on as 0.4.
        if (coin == 10) {
            if (SoundManager* sound = SoundManager::Instance())
                sound->PlaySound(sound->score, false, true, 0.5f * sound->distanceFactor(gameObject()));
            if (VibrationManager* vibration = VibrationManager::Instance()) vibration->Vibrate();
        }
    } else if (keyAdd && first) {
        game->AddKey();
        game->ShowInfoMenuUI(3);
    } else if (ballAdd && first) {
        game->AddBall();
    } else if (portalAdd && first) {
        game->AddPortal();
    } else if (gameComplate && first) {
        game->GameComplete(useCustomGameComplateTime ? customGameComplateTime : 3.5f,
                           superBonusRewardMultiply);
    } else if (cameraBreak) {
        game->BreakCamera(cameraBreakTarget.get());
    } else if (cameraLockRotationY) {
        if (MovingBall* player = game->ball(); player && player->smoothFollowCamera)
            player->smoothFollowCamera->LockRotateY(true);
    } else if (useSplineAnimation) {
        StartRide(ball);
    }
}

// With `allInBallTrigger` a body raises the ball event but gets no rewards and leaves
// `triggerEnterBall` alone, so the ball's first entry still counts.
void DetectionZone::BodyEntered(Rigidbody* body) {
    if (allInBallTrigger) {
        ballTriggerEnter.Invoke();
    } else {
        // The loop does not stop at a match, so a body listed twice raises the custom event twice.
        // A listed body raises the general event below as well.
        for (const auto& custom : customObjects) {
            if (custom.get() != body) continue;
            customObjectTriggerEnter.Invoke();
            if (disablecustomObjectOnTriggerEnter) DisableGameobject(body->gameObject());
        }
        otherTriggerEnter.Invoke();
    }
    // DisableGameobject waits `invokeTime` again, on top of the wait in Enter. With 0.5 seconds
    // the body is switched off about 1 second after contact.
    if (disableOthersOnTriggerEnter) DisableGameobject(body->gameObject());
    // Props that fall off the track are removed.
    if (restartLevel) DisableGameobject(body->gameObject());
}

engine::Routine DetectionZone::Exit(engine::Ref<Collider> other) {
    // Exit waits as long as Enter does, so a short pass through the zone still produces its entry
    // reaction before its exit reaction.
    co_await engine::WaitForSeconds(invokeTime);
    if (!other) co_return;
    if (other->GetComponent<MovingBall>()) {
        // The lock is released before the exit event is raised, so listeners find the camera
        // already free.
        if (cameraLockRotationY)
            if (SmoothFollowCamera* camera = BallCamera(other.get())) camera->LockRotateY(false);
        ballTriggerExit.Invoke();
    } else if (Rigidbody* body = other->attachedRigidbody()) {
        BodyExited(body);
    }
}

void DetectionZone::BodyExited(Rigidbody* body) {
    if (allInBallTrigger) {
        ballTriggerExit.Invoke();
        return;
    }
    for (const auto& custom : customObjects)
        if (custom.get() == body) customObjectTriggerExit.Invoke();
    otherTriggerExit.Invoke();
}

void DetectionZone::DisableGameobject(GameObject* go) {
    // The wait runs as a routine of this zone, not of the object being switched off.
    if (go) StartCoroutine(DisableLater(engine::Ref<GameObject>(go)));
}

engine::Routine DetectionZone::DisableLater(engine::Ref<GameObject> go) {
    co_await engine::WaitForSeconds(invokeTime);
    if (go) go->SetActive(false);
}

void DetectionZone::HealthUp() {
    if (BallGameLink* game = BallGameLink::Playing()) game->HealthUp();
}

void DetectionZone::HealthDown() {
    if (BallGameLink* game = BallGameLink::Playing()) game->HealthDown();
}

namespace {

// Every active object under root (root included), depth first.
template <typename F>
void ForActive(Transform* root, F&& f) {
    // An inactive object ends the walk for its whole branch, so its children are not visited
    // either.
    if (!root || !root->gameObject()->activeInHierarchy()) return;
    f(root->gameObject());
    for (int i = 0; i < root->childCount(); ++i) ForActive(root->GetChild(i), f);
}

// The order matters: the walk must come before the activation at the end. Run after it, the walk
// would also reach an object that had been hidden, changing its children's layers and waking its
// props.
void SetLayerOf(Transform* transform, int layer) {
    if (!transform) return;
    // An object that is inactive now keeps layer 10 and its children keep theirs.
    transform->gameObject()->layer(10);
    ForActive(transform, [layer](GameObject* go) {
        go->layer(layer);
        if (auto* renderer = go->GetComponent<engine::MeshRenderer>()) renderer->enabled(true);
        // Revealed props wake up and fall.
        if (auto* prop = go->GetComponent<CustomGravityRigidbody>()) prop->isActive(true);
    });
    transform->gameObject()->SetActive(true);
}

}  // namespace

void DetectionZone::SetLayer10(Transform* transform) { SetLayerOf(transform, 10); }
// Layer 9 reaches only objects that are already active. A hidden target comes out of this call
// active but on layer 10.
void DetectionZone::SetLayer9(Transform* transform) { SetLayerOf(transform, 9); }

void DetectionZone::SetChildRigidbodyActive(Transform* transform) {
    ForActive(transform, [](GameObject* go) {
        // Disabled props are skipped here, whereas SetLayerOf wakes them as well.
        if (auto* prop = go->GetComponent<CustomGravityRigidbody>(); prop && prop->enabled())
            prop->isActive(true);
    });
}

// One flag drives two settings. False makes a zone's collider an ordinary one, which stops its
// trigger callbacks, and turns collision detection off for the props; true reverses both. Disabled
// zones and props are left as they are.
void DetectionZone::DetectCollisions(Transform* parent, bool detectCollisions) {
    ForActive(parent, [detectCollisions](GameObject* go) {
        if (auto* zone = go->GetComponent<DetectionZone>(); zone && zone->enabled())
            if (auto* collider = go->GetComponent<Collider>()) collider->isTrigger(detectCollisions);
        // Only the gravity props: the ball, movers and other bodies keep colliding.
        if (auto* prop = go->GetComponent<CustomGravityRigidbody>(); prop && prop->enabled()) {
            // The prop's own `body` reference comes first; the lookup on the object covers a prop
            // where it is not set.
            Rigidbody* body = prop->body ? prop->body.get() : go->GetComponent<Rigidbody>();
            if (body) body->detectCollisions(detectCollisions);
        }
    });
}

}  // namespace com::quivo::game
