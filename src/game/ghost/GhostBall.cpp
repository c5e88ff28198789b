/*
 * Plays a recorded list of frames back onto a ball's transforms at a wavering speed. Restart poses
 * the ball near the beginning, Started sets it running, and Updated then advances replayTime,
 * samples the run through GetGhostFrame and applies position, rotation and trail. isStart is a
 * request that the next Updated turns into Started, while isReplaying says the replay is moving.
 * ExplodeBall relies on the same pair: its routine stops the replay, waits, moves replayTime back
 * and asks for a new start. ghostFrames must be set before Restart, or there is nothing to pose
 * from.
 */
#include "game/ghost/GhostBall.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "game/ghost/GhostController.h"
#include "game/ghost/GhostLabel.h"
#include "game/presentation/SoundManager.h"
#include "game/skins/Character.h"

using com::quivo::game::GhostFrame;
using engine::GameObject;
using engine::Transform;

CIRRUS_REFLECT(GhostBall) {
    t.Field("positionGO", &GhostBall::positionGO)
        .Field("rotationGo", &GhostBall::rotationGo)
        .Field("trailGo", &GhostBall::trailGo)
        .Field("explodeFx", &GhostBall::explodeFx)
        .Field("text", &GhostBall::text)
        .Field("textPosition", &GhostBall::textPosition)
        .Method("ExplodeBall", &GhostBall::ExplodeBall);
}

namespace {

constexpr float kFrameRate = com::quivo::game::GhostRecord::framesPerSecond;

void SetActive(Transform* t, bool active) {
    if (t) t->gameObject()->SetActive(active);
}

}  // namespace

void GhostBall::Restart() {
    SetBallFx(false);
    isStart = false;
    replayTime = 1.0f / 60.0f;
    isReplaying = false;
    // isReplaying is false here, so only first = true gets past the early return; this poses the
    // ball without setting it running.
    Updated(true);
    gameObject()->SetActive(true);
}

void GhostBall::Started() {
    gameObject()->SetActive(true);
    // Both factors get the same value, so a start or a return from an explosion begins at speed
    // instead of easing from the old factor. replayTime is left alone, which lets ExplodeRoutine
    // choose where to resume.
    replayTimescale = replayTimescaleNew = engine::Random::Range(1.5f, 1.75f);
    SetActive(positionGO.get(), true);
    SetActive(rotationGo.get(), true);
    SetActive(textPosition.get(), true);
    SetActive(explodeFx.get(), false);
    SetColliderEnabled(true);
    isReplaying = true;
    isStart = false;
}

void GhostBall::Starting(bool first) {
    if (isReplaying) return;
    if (first) Started();
    isStart = true;
}

void GhostBall::Stop() {
    isReplaying = false;
    SetBallFx(false);
}

void GhostBall::Updated(bool first) {
    if (!ghostFrames || ghostFrames->empty()) {
        engine::Log::Info("0");
        isReplaying = false;
        return;
    }
    // Must come before the isReplaying test: Started sets that flag, so a requested start moves in
    // this same frame.
    if (isStart) Started();
    if (!isReplaying && !first) return;

    const float dt = engine::Time::deltaTime();
    // Closes a dt share of the gap: at 0.02 s, 1.6 heading for 1.9 becomes 1.606. The clamp keeps
    // a frame longer than 1 s from overshooting the target.
    replayTimescale += (replayTimescaleNew - replayTimescale) * std::clamp(dt, 0.0f, 1.0f);
    // The target wavers every frame: quick in the first 15 s, calmer afterwards.
    replayTimescaleNew =
        replayTime < 15.0f ? engine::Random::Range(1.5f, 2.0f) : engine::Random::Range(1.0f, 1.5f);
    replayTime += dt * replayTimescale;

    const GhostFrame f = GetGhostFrame(replayTime);
    if (positionGO) positionGO->position(f.position);
    if (rotationGo) rotationGo->rotation(engine::Quaternion::Euler(f.rotation));
    SetBallFx(f.trailFx);
}

const GhostFrame* GhostBall::FrameAt(float time) const {
    if (!ghostFrames || ghostFrames->empty()) return nullptr;
    const int k = static_cast<int>(std::floor(time * kFrameRate));
    const int last = static_cast<int>(ghostFrames->size()) - 1;
    return &(*ghostFrames)[std::clamp(k, 0, last)];
}

GhostFrame GhostBall::GetGhostFrame(float time) {
    if (!ghostFrames || ghostFrames->empty()) return {};
    const float u = time * kFrameRate;
    const int k = static_cast<int>(std::floor(u));
    const int count = static_cast<int>(ghostFrames->size());
    // A blend needs a following frame. With 100 frames, u = 12.25 mixes frames 12 and 13 at 0.25,
    // and from u = 99 on the run is over.
    if (k < count - 1) {
        const int from = std::max(k, 0);
        return GhostFrame::Lerp((*ghostFrames)[from], (*ghostFrames)[from + 1], u - static_cast<float>(k));
    }
    // The run is over: the ghost stays at its end.
    isReplaying = false;
    return ghostFrames->back();
}

void GhostBall::SetBallFx(bool trailFx) {
    if (!trailGo || trailGo->childCount() == 0) return;
    GameObject* child = trailGo->GetChild(0)->gameObject();
    if (auto* fx = child->GetComponent<engine::ParticleSystem>())
        fx->rateOverDistanceMultiplier = trailFx ? 8.0f : 0.0f;
}

void GhostBall::SetColliderEnabled(bool enabled) {
    if (!positionGO) return;
    if (auto* collider = positionGO->gameObject()->GetComponent<engine::Collider>())
        collider->enabled(enabled);
}

void GhostBall::ExplodeBall() {
    // One explosion at a time: a ghost already gone cannot be hit again.
    if (exploded || !gameObject()->activeInHierarchy()) return;
    StopCoroutine(explodeRoutine);
    explodeRoutine = StartCoroutine(ExplodeRoutine());
}

engine::Routine GhostBall::ExplodeRoutine() {
    exploded = true;
    // Freezes replayTime at the hit, so the step back below is measured from there and not from a
    // second later.
    Stop();
    SetColliderEnabled(false);
    SetActive(rotationGo.get(), false);
    SetActive(textPosition.get(), false);
    SetActive(explodeFx.get(), true);
    if (auto* sounds = com::quivo::game::SoundManager::Instance())
        sounds->PlaySound(sounds->explode, false, true,
                          0.5f * sounds->distanceFactor(explodeFx ? explodeFx->gameObject() : gameObject()));
    co_await engine::WaitForSeconds(1.0f);

    SetBallFx(false);
    // Back 1 to 5 s, to the first moment it was rolling on track.
    for (int k = 1; k <= 9; ++k) {
        // Tries 1, 1.5, 2 and so on up to 5 s back: from 20 s that is 19, 18.5, down to 15. Early
        // in the run it is held at 0. If no frame tried has trailFx, replayTime stays and the
        // ghost returns where it burst.
        const float t = std::max(replayTime - 0.5f * static_cast<float>(k + 1), 0.0f);
        const GhostFrame* f = FrameAt(t);
        if (f && f->trailFx) {
            replayTime = t;
            break;
        }
    }
    exploded = false;
    // Stop cleared isReplaying, so this sets isStart; Started then shows the ball, hides the
    // explosion and enables the collider again.
    Starting(false);
}

void GhostBall::LateUpdated() {
    if (!textPosition || !positionGO) return;
    com::quivo::game::PlaceLabel(textPosition.get(), positionGO->position());
    if (text) text->text(std::to_string(ghostPosition.ballPosition));
}

void GhostBall::SetPrefab(GameObject* prefab, Transform* parent) {
    if (!parent) return;
    // Taken before Instantiate: under an empty parent the copy itself would become the first child
    // and be destroyed at the end.
    GameObject* placeholder = parent->childCount() > 0 ? parent->GetChild(0)->gameObject() : nullptr;
    if (prefab) {
        GameObject* copy = gameObject()->scene()->Instantiate(prefab, parent);
        if (placeholder) {
            Transform* from = placeholder->transform();
            copy->transform()->position(from->position());
            copy->transform()->rotation(from->rotation());
            copy->transform()->localScale(from->localScale());
            const int layer = placeholder->layer();
            copy->layer(layer);
            for (Transform* t : copy->GetComponentsInChildren<Transform>(true)) t->gameObject()->layer(layer);
        }
        copy->name(prefab->name());
        copy->SetActive(true);
        // A ghost's skin is no catalogue entry.
        for (auto* entry : copy->GetComponents<com::quivo::game::Character>())
            engine::DestroyImmediate(entry);
    }
    if (placeholder) engine::DestroyImmediate(placeholder);
}
