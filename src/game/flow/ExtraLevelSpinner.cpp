/*
 * Spins the row of extra-level panels and brings it to rest on a chosen one. The work is split
 * between a coroutine and the frame update: StartSpin launches Ramp, which raises spinSpeed, then
 * asks ChooseTarget for a panel and sets target and tp. Update moves the row from the first frame
 * on, and uses those two values to slow and stop it. A target of -1 tells Update that the ramp is
 * still running.
 */
#include "game/flow/ExtraLevelSpinner.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/ScrollSnap.h"
#include "game/flow/ExtraLevelButtonUI.h"
#include "game/flow/LevelManager.h"

namespace com::quivo::game {

CIRRUS_REFLECT(ExtraLevelSpinner) {}

engine::ScrollSnap* ExtraLevelSpinner::list() { return GetComponent<engine::ScrollSnap>(); }

void ExtraLevelSpinner::StartSpin(ExtraLevelButtonUI* chooser) {
    StopCoroutine(ramp);
    ramp = StartCoroutine(Ramp(engine::Ref<ExtraLevelButtonUI>(chooser)));
}

int ExtraLevelSpinner::ChooseTarget(int shown, int progressIndex, int panelCount) {
    // With six panels, 4 < spinCount first holds after five spins, so the sixth rebuilds the
    // pools. Five spins cover the five other panels once each, provided each spin begins where the
    // last one ended.
    if (levelId != progressIndex || panelCount - 2 < spinCount || (l1.empty() && l2.empty())) {
        levelId = progressIndex;
        l1 = {1, 3, 4};
        l2 = {0, 2, 5};
        spinCount = 1;
    } else {
        ++spinCount;
    }
    std::erase(l1, shown);
    std::erase(l2, shown);
    // Reached when erasing shown drains both pools; the next call then rebuilds them.
    if (l1.empty() && l2.empty()) return shown;
    std::vector<int>* pool = spinCount % 2 == 1 ? &l1 : &l2;
    if (pool->empty()) pool = l1.empty() ? &l2 : &l1;
    return (*pool)[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(pool->size())))];
}

engine::Routine ExtraLevelSpinner::Ramp(engine::Ref<ExtraLevelButtonUI> chooser) {
    engine::ScrollSnap* row = list();
    if (!row) co_return;
    spin = true;
    target = -1;
    row->snapping = false;
    const float normal = row->snapSpeed;
    spinSpeed = normal;
    for (float elapsed = 0.0f; elapsed < kRampSeconds;) {
        co_await engine::NextFrame();
        elapsed += engine::Time::deltaTime();
        spinSpeed = engine::Mathf::Lerp(normal, kTopSpeed, std::min(elapsed / kRampSeconds, 1.0f));
    }
    LevelManager* levels = LevelManager::Instance();
    const int count = row->panelCount();
    const int chosen = ChooseTarget(row->NearestPanel(), levels ? levels->levelId() : 0, count);
    target = chosen;
    row->targetPanel(chosen);
    // Wraps at the row's start: of six panels, target 3 gives 2 and target 0 gives 5.
    tp = chosen - 1 < 0 ? count - 1 : chosen - 1;
    if (chooser) chooser->UnlockLevelType(chosen + 1);
}

void ExtraLevelSpinner::Update() {
    engine::ScrollSnap* row = list();
    if (!spin || !row) return;
    const float width = row->viewportWidth();
    row->MoveContent(width * 0.5f * engine::Time::deltaTime() * spinSpeed);
    if (target < 0) return;  // still ramping up
    const int count = row->panelCount();
    const float near = width * 0.1f;
    if (tp != target) {
        // tp steps down until it wraps round to target, so six panels give five slowdowns: 10 /
        // 1.15^5, about 5.
        if (std::fabs(row->PanelDistanceFromCenter(tp)) < near) {
            spinSpeed /= kSlowing;
            tp = tp - 1 < 0 ? count - 1 : tp - 1;
        }
        return;
    }
    if (std::fabs(row->PanelDistanceFromCenter(target)) >= near) {
        row->RaisePanelChanging();
        return;
    }
    spin = false;
    row->currentPanel(target);
    row->JumpToPanel(target);  // settles the row exactly; no second change event
    row->snapping = true;
    // Raised last, so listeners find the row settled, with spin off and snapping on.
    row->RaisePanelChanged();
}

}  // namespace com::quivo::game
