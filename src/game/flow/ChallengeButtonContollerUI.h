#pragma once
// ChallengeButtonContollerUI: the challenge list, pages of nine level buttons in a paged
// row. Each time it is shown the buttons show their levels' statuses and the row turns to
// the page of the next challenge level. A tap on an opened level plays it; a tap on a
// completed one plays it again after a rewarded video (the lock panel covers the list while
// the video runs).
//
// Lifetime: a scene component on the challenge list screen.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"

namespace engine {
class ScrollSnap;
class Transform;
}  // namespace engine

namespace com::quivo::game {

class ChallengeButtonUI;
class RewardCoin;

class ChallengeButtonContollerUI : public engine::Behaviour {
public:
    static constexpr int kPerPage = 9;

    engine::Ref<engine::ScrollSnap> scrollSnap;
    engine::Ref<RewardCoin> rewardComp;  // the replay video
    engine::Ref<engine::GameObject> lockPanel;
    engine::Ref<engine::Transform> content;  // parent of the pages
    std::vector<engine::Ref<ChallengeButtonUI>> buttons;
    bool isInit = false;
    int challengeReplayId = 0;

    void Init();
    void CheckEnabled();
    void ClickButton(ChallengeButtonUI* button);
    // The replay video paid: level challengeReplayId is played again.
    void ChallengeReplay();
    // The replay video closed without paying: the list is free again.
    void ChallengeReplayClosed();

    void Start() override;
    void OnEnable() override;

private:
    void Play(int number);
};

}  // namespace com::quivo::game
