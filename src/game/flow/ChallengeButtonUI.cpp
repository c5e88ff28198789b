/*
 * Shows one challenge level's status by switching state objects, and passes taps on. The list
 * calls Init once to connect the button and Status whenever levels may have changed. What a tap
 * does is decided by the list, which receives this object and reads its id.
 */
#include "game/flow/ChallengeButtonUI.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "game/flow/ChallengeButtonContollerUI.h"

namespace com::quivo::game {

CIRRUS_REFLECT(ChallengeButtonUI) {
    t.Field("challengeButtonContollerUI", &ChallengeButtonUI::challengeButtonContollerUI)
        .Field("button", &ChallengeButtonUI::button)
        .Field("reach", &ChallengeButtonUI::reach)
        .Field("open", &ChallengeButtonUI::open)
        .Field("completed", &ChallengeButtonUI::completed)
        .Field("failed", &ChallengeButtonUI::failed)
        .Field("lockImg", &ChallengeButtonUI::lockImg)
        .Method("ClickButton", &ChallengeButtonUI::ClickButton);
}

void ChallengeButtonUI::Init(ChallengeButtonContollerUI* controller) {
    challengeButtonContollerUI = controller;
    if (!button) button = GetComponent<engine::Button>();
    if (!button) return;
    // Both the bindings and the listeners are emptied before the one below is added, so a repeated
    // Init cannot make one tap count twice.
    button->onClick.bindings.clear();
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([this] { ClickButton(); });
}

void ChallengeButtonUI::Status(int status) {
    // An unknown status leaves the previous look in place instead of switching every state object
    // off.
    if (status < 0 || status > 3) return;
    auto show = [](engine::Ref<engine::GameObject>& go, bool on) {
        if (go) go->SetActive(on);
    };
    show(reach, status == 0);
    show(lockImg, status == 0);
    show(open, status == 1);
    show(completed, status == 2);
    show(failed, status == 3);
}

void ChallengeButtonUI::ClickButton() {
    if (challengeButtonContollerUI) challengeButtonContollerUI->ClickButton(this);
}

}  // namespace com::quivo::game
