// GameManager: the praise banner (Exelent), the info banner (Info) and the coin banner
// (CoinInfo) that pop up during play.
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "game/flow/CoinText.h"
#include "game/flow/GameManager.h"

namespace com::quivo::game {

namespace {

// The panel's first child's first child holds the alternatives.
engine::Transform* Alternatives(engine::GameObject* panel) {
    // Null stands for a panel without the expected two levels of children. The callers then skip
    // the selection or label step and still replay the panel.
    if (!panel || panel->transform()->childCount() == 0) return nullptr;
    engine::Transform* first = panel->transform()->GetChild(0);
    return first->childCount() > 0 ? first->GetChild(0) : nullptr;
}

void Replay(engine::GameObject* panel) {
    // Hidden and shown again, so its appear animation restarts.
    panel->SetActive(false);
    panel->SetActive(true);
}

// Only the child whose index equals id stays on. An id outside the child range therefore switches
// them all off, while the panel itself still replays.
void ShowAlternative(engine::GameObject* panel, int id) {
    if (!panel) return;
    if (engine::Transform* alternatives = Alternatives(panel))
        for (int i = 0; i < alternatives->childCount(); ++i)
            alternatives->GetChild(i)->gameObject()->SetActive(i == id);
    Replay(panel);
}

}  // namespace

void GameManager::ShowExelentMenuUI(int id) { ShowAlternative(exelentMenuUI.get(), id); }

void GameManager::ShowInfoMenuUI(int id) { ShowAlternative(infoMenuUI.get(), id); }

void GameManager::ShowCoinInfoMenuUI(int coin) {
    engine::GameObject* panel = coinInfoMenuUI.get();
    if (!panel) return;
    if (engine::Transform* holder = Alternatives(panel); holder && holder->childCount() > 0) {
        engine::GameObject* label = holder->GetChild(0)->gameObject();
        if (auto* text = label->GetComponent<engine::Text>()) text->text(Plus(coin));
        label->SetActive(true);
    }
    Replay(panel);
}

// Coins are added to a running sum and the wait starts over, so gains less than 0.75 seconds apart
// share one banner: 5 and then 8 are announced as 13.
void GameManager::ShowExelentMenuUIWait(int coin) {
    exelentMenuUICoin += coin;
    StopCoroutine(exelentMenuRoutine);
    exelentMenuRoutine = StartCoroutine(ExelentMenuRoutine());
}

engine::Routine GameManager::ExelentMenuRoutine() {
    co_await engine::WaitForSeconds(0.75f);
    const int sum = exelentMenuUICoin;
    // The limits are exclusive: a sum of 10 gets no praise, 11 picks entry 0, 31 entry 1, 41 entry
    // 2 and 71 entry 3. The coin banner follows in every case.
    const int praise = sum > 70 ? 3 : sum > 40 ? 2 : sum > 30 ? 1 : sum > 10 ? 0 : -1;
    if (praise >= 0) ShowExelentMenuUI(praise);
    ShowCoinInfoMenuUI(sum);
    // Cleared only here, after the wait, so a routine stopped early by a new gain leaves its sum
    // for the next one.
    exelentMenuUICoin = 0;
}

}  // namespace com::quivo::game
