// GameManager: the game state, pause, the tap that starts play, the restart after a fall and
// the completion sequence.
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/ball/MovingBall.h"
#include "game/economy/RewardCoin.h"
#include "game/flow/GameManager.h"
#include "game/flow/MenuId.h"

namespace com::quivo::game {

// The pause follows from the state's number: 1 to 4 pause, others resume. This overrides any
// gamePause call made just before it, so a caller wanting a different pause must set it
// afterwards.
void GameManager::gameState(GameState v) {
    const int value = static_cast<int>(v);
    gamePause(value >= 1 && value <= 4);
    _gameState = v;
}

void GameManager::gamePause(bool v) {
    // The paused ball touches nothing: no zone fires while the tap-to-play prompt shows.
    if (movingBall)
        if (auto* sphere = movingBall->GetComponent<engine::SphereCollider>()) sphere->enabled(!v);
    _gamePause = v;
}

// Works only from Create, so a second tap does nothing.
void GameManager::TapToPlay() {
    if (_gameState != GameState::Create) return;
    gamePause(false);
    _gameState = GameState::Play;
    if (tapToPlayUI) tapToPlayUI->SetActive(false);
    SetMenuUI(MenuId::Playing);
}

// The race prompt is hidden even when TapToPlay returned early because play had already begun.
void GameManager::RaceStart() {
    TapToPlay();
    if (raceStartUI) {
        raceStartUI->SetActive(false);
        if (raceStartUI->transform()->childCount() > 0)
            raceStartUI->transform()->GetChild(0)->gameObject()->SetActive(false);
    }
}

void GameManager::SetBallActive(bool active) {
    if (movingBall) movingBall->gameObject()->SetActive(active);
}

void GameManager::HidePopUpBanners() {
    StopCoroutine(exelentMenuRoutine);
    exelentMenuRoutine = {};
    for (auto* banner : {&exelentMenuUI, &infoMenuUI, &coinInfoMenuUI})
        if (*banner) (*banner)->SetActive(false);
}

void GameManager::RestartEvent() {
    if (_gameState == GameState::Create || _gameState == GameState::Complete) return;
    levelDatas.level_health_down += 1;
}

// A fall in a PORTAL level completes it instead of costing health. In other levels the ball is
// reset and the game waits in Create for a new tap.
void GameManager::Restart(RewardCoin* rewardCoin) {
    if (_gameState == GameState::Create || _gameState == GameState::Complete) {
        // A fall after the finish or while waiting for the tap costs nothing.
        SetBallActive(false);
        HidePopUpBanners();
        return;
    }
    if (levelType == LevelType::PORTAL) {
        GameComplete(0.0f);
        SetBallActive(false);
        return;
    }
    StopCoroutine(completeRoutine);
    completeRoutine = {};
    if (movingBall) movingBall->Restart(false);
    gamePause(true);
    gameState(GameState::Create);
    SetMenuUI(MenuId::Ready);
    skipLevelMenuActive(true);
    // Compared afterwards so the interstitial comes only when health was really lost and some is
    // left: 3 to 2 shows it, 1 to 0 does not.
    const int before = _health;
    HealthDown();
    if (_health != before && _health > 0 && rewardCoin) rewardCoin->ShowInterstitial();
    HidePopUpBanners();
}

// The state becomes Complete at once while the payout waits out the delay, so coins touched
// meanwhile are not counted and falls cost nothing. A second call during the wait replaces the
// first, and the two pay once.
void GameManager::GameComplete(float time) {
    StopCoroutine(completeRoutine);
    completeRoutine = StartCoroutine(CompleteRoutine(time));
    skipLevelMenuActive(false);
    gamePause(false);
    gameState(GameState::Complete);
}

engine::Routine GameManager::CompleteRoutine(float time) {
    co_await engine::WaitForSeconds(time);
    // Must precede the menu change, which opens the screen laid out here.
    SaveGameCompleteData();
    SetMenuUI(MenuId::Complete);
}

// Acts only on leaving the app; coming back leaves the player in the pause menu.
void GameManager::OnApplicationPause(bool pauseStatus) {
    if (!pauseStatus || isAdOpen) return;
    if (rateUs_UI && rateUs_UI->activeSelf()) return;
    if (noBallslUI && noBallslUI->activeSelf()) return;
    if (uiID == MenuId::Ready || uiID == MenuId::Playing) SetMenuUI(MenuId::Pause);
}

}  // namespace com::quivo::game
