/*
 * Runs the coin's motions as coroutines that write its transform frame by frame. ScaleUp hands
 * over to Bounce and Rotate once the coin has grown; a touch by the player or a GoUp call starts
 * the routine that takes it away. The stop flag ends Bounce, so that Up alone sets the height.
 */
#include "game/ball/CoinController.h"

#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/economy/CoinManager.h"
#include "game/presentation/SoundManager.h"

namespace com::quivo::game {

using engine::Vector3;

CIRRUS_REFLECT(CoinController) {
    t.Field("stop", &CoinController::stop).Method("GoUp", &CoinController::GoUp);
}

void CoinController::Start() { StartCoroutine(ScaleUp()); }

engine::Routine CoinController::ScaleUp() {
    const Vector3 full = transform()->localScale();
    transform()->localScale(Vector3::zero());
    while (true) {
        // Adds the full size times the frame time, so growth takes about one second at any frame
        // rate.
        transform()->localScale(transform()->localScale() + full * engine::Time::deltaTime());
        if (transform()->localScale().z > full.z) {
            StartCoroutine(Bounce());
            StartCoroutine(Rotate());
            co_return;
        }
        co_await engine::NextFrame();
    }
}

engine::Routine CoinController::Rotate() {
    while (true) {
        transform()->Rotate(Vector3::up(), 2.0f, engine::Space::Self);  // per frame, on purpose
        co_await engine::NextFrame();
    }
}

engine::Routine CoinController::Bounce() {
    while (!stop) {
        // Each cycle starts from the height where the last one ended; k is capped at 1, so the
        // fall ends exactly on y0 and the coin does not creep.
        const float y0 = transform()->localPosition().y;
        for (int half = 0; half < 2 && !stop; ++half) {
            for (float t = 0; t < 0.5f && !stop;) {
                t += engine::Time::deltaTime();
                const float k = std::min(t / 0.5f, 1.0f);
                Vector3 p = transform()->localPosition();
                p.y = half == 0 ? y0 + 0.5f * k : y0 + 0.5f * (1 - k);
                transform()->localPosition(p);
                co_await engine::NextFrame();
            }
        }
    }
}

void CoinController::OnTriggerEnter(engine::Collider* other) {
    engine::GameObject* go = other->gameObject();
    if (go->CompareTag("DeathPlane")) {
        // Gone at once, even in the middle of the shrink, and without paying.
        engine::Destroy(gameObject());
        return;
    }
    if (!go->CompareTag("Player") || collected) return;
    collected = true;
    if (CoinManager* wallet = CoinManager::Instance()) wallet->coins(wallet->coins() + 1);
    if (SoundManager* sounds = SoundManager::Instance()) sounds->PlaySound(sounds->coin, false, true, 1.0f);
    StartCoroutine(ScaleDownThenDestroy());
}

engine::Routine CoinController::ScaleDownThenDestroy() {
    const Vector3 full = transform()->localScale();
    for (float tau = 1.0f; tau > 0;) {
        // A parabola over the one-second countdown: tau 1 gives the full size, 0.75 twice that,
        // 0.5 the full size again, and from about 0.4 down the lower limit holds it at zero.
        const float swell = 4 * (tau - 0.75f);
        transform()->localScale(full * std::max(0.0f, 2 - swell * swell));
        tau -= engine::Time::deltaTime();
        co_await engine::NextFrame();
    }
    engine::Destroy(gameObject());
}

void CoinController::GoUp() {
    stop = true;
    StartCoroutine(Up());
}

engine::Routine CoinController::Up() {
    const Vector3 start = transform()->localPosition();
    for (float t = 0; t < 0.5f;) {
        t += engine::Time::deltaTime();
        Vector3 p = start;
        // Measured from the fixed start, so the rise ends 10 units up whatever the frame times;
        // after 0.25 seconds it is at 5.
        p.y = start.y + 10 * std::min(t / 0.5f, 1.0f);
        transform()->localPosition(p);
        co_await engine::NextFrame();
    }
    gameObject()->SetActive(false);
    if (auto* mesh = GetComponent<engine::MeshCollider>()) mesh->enabled(true);
    transform()->position(Vector3::zero());
    if (CoinManager* wallet = CoinManager::Instance()) transform()->SetParent(wallet->transform());
}

}  // namespace com::quivo::game
