/*
 * Fills a paged list of challenge buttons and turns taps into level starts. Init numbers the
 * buttons by page and position, CheckEnabled pushes each level's status from the challenge manager
 * to them, and they report taps back to ClickButton. A replay goes through the rewarded video
 * first, with challengeReplayId carrying the chosen level across the wait. Button ids count from 0
 * and level numbers from 1, so every crossing between them adds 1.
 */
#include "game/flow/ChallengeButtonContollerUI.h"

#include <algorithm>

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Transform.h"
#include "engine/ui/ScrollSnap.h"
#include "game/economy/RewardCoin.h"
#include "game/flow/ChallengeButtonUI.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"

namespace com::quivo::game {

CIRRUS_REFLECT(ChallengeButtonContollerUI) {
    t.Field("scrollSnap", &ChallengeButtonContollerUI::scrollSnap)
        .Field("rewardComp", &ChallengeButtonContollerUI::rewardComp)
        .Field("lockPanel", &ChallengeButtonContollerUI::lockPanel)
        .Field("content", &ChallengeButtonContollerUI::content)
        .Method("CheckEnabled", &ChallengeButtonContollerUI::CheckEnabled)
        .Method("ChallengeReplay", &ChallengeButtonContollerUI::ChallengeReplay)
        .Method("ChallengeReplayClosed", &ChallengeButtonContollerUI::ChallengeReplayClosed);
}

namespace {

levelExtraManager* Challenges() {
    LevelManager* levels = LevelManager::Instance();
    return levels ? levels->levelChallengeManager() : nullptr;
}

}  // namespace

void ChallengeButtonContollerUI::Start() {
    if (!isInit) Init();
}

void ChallengeButtonContollerUI::OnEnable() {
    // Before Init there are no buttons to refresh; Start builds them and Init then does the first
    // refresh itself.
    if (isInit) CheckEnabled();
}

void ChallengeButtonContollerUI::Init() {
    isInit = true;
    buttons.clear();
    if (content) {
        for (int p = 0; p < content->childCount(); ++p) {
            engine::Transform* page = content->GetChild(p);
            for (ChallengeButtonUI* button :
                 page->gameObject()->GetComponentsInChildren<ChallengeButtonUI>(true)) {
                buttons.emplace_back(button);
                // The third page (p = 2) and sibling index 4 give id 22, which is level 23. This
                // relies on a page's buttons being siblings at indices 0 to 8, with nothing else
                // ahead of them.
                button->id(kPerPage * p + button->transform()->GetSiblingIndex());
                button->Init(this);
            }
        }
    }
    CheckEnabled();
}

void ChallengeButtonContollerUI::CheckEnabled() {
    levelExtraManager* challenges = Challenges();
    if (!challenges) return;
    for (auto& button : buttons)
        if (button) button->Status(challenges->GetLevelStatus(button->id() + 1));
    // Level 9 gives 8 / 9 = page 0 and level 10 gives 9 / 9 = page 1. The lower bound keeps a
    // level id of 0 on the first page.
    const int page = std::max(challenges->getLevelId() - 1, 0) / kPerPage;
    if (scrollSnap) {
        scrollSnap->startingPanel = page;  // the row's own start, on the list's first showing
        scrollSnap->JumpToPanel(page);
    }
}

void ChallengeButtonContollerUI::ClickButton(ChallengeButtonUI* button) {
    levelExtraManager* challenges = Challenges();
    if (!button || !challenges) return;
    const int number = button->id() + 1;
    // Read afresh from the manager instead of from what the button shows, so the decision uses the
    // current status.
    const int status = challenges->GetLevelStatus(number);
    if (status == 1) {
        Play(number);
    } else if (status == 3) {
        // Stored before the video starts, since ChallengeReplay takes no argument and reads the
        // level from here.
        challengeReplayId = number;
        if (lockPanel) lockPanel->SetActive(true);
        // Without a video component the replay is granted at once, and ChallengeReplay also lifts
        // the lock panel just raised.
        if (rewardComp)
            rewardComp->ShowRewardBasedVideo();
        else
            ChallengeReplay();
    }
}

void ChallengeButtonContollerUI::ChallengeReplay() {
    if (lockPanel) lockPanel->SetActive(false);
    // Zero means no replay was ever chosen, because level numbers start at 1.
    if (challengeReplayId > 0) Play(challengeReplayId);
}

void ChallengeButtonContollerUI::ChallengeReplayClosed() {
    if (lockPanel) lockPanel->SetActive(false);
}

void ChallengeButtonContollerUI::Play(int number) {
    GameManager* game = GameManager::Instance();
    // Leaves before anything is hidden, so the player is not left without a screen when there is
    // no game to start.
    if (!game) return;
    gameObject()->SetActive(false);
    // Out of the start menu straight into the level, as from the extra-level chooser.
    if (game->mainUI) game->mainUI->SetActive(false);
    game->ChallengeLevelOpen(number);
    if (game->tapToPlayUI) game->tapToPlayUI->SetActive(true);
}

}  // namespace com::quivo::game
