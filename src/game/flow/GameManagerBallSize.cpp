// GameManager's size-gate forwarders: the ball changes size, and the player hears and feels it.
#include "game/ball/MovingBall.h"
#include "game/flow/GameManager.h"
#include "game/presentation/SoundManager.h"
#include "game/presentation/VibrationManager.h"

namespace com::quivo::game {

namespace {

// The two managers are looked up and tested separately, so a missing sound manager does not cost
// the player the vibration, nor the reverse.
void SizeFeedback() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(sound->unlock, false, true, 0.5f);
    if (VibrationManager* vibration = VibrationManager::Instance()) vibration->Vibrate();
}

}  // namespace

// Only the resize depends on movingBall; the sound and vibration follow even when no ball is set.
// The three forwarders below keep the same pattern.
void GameManager::SetBallScaleBig(float radius) {
    if (movingBall) movingBall->SetBallScaleBig(radius);
    SizeFeedback();
}

void GameManager::SetBallScaleSmall(float radius) {
    if (movingBall) movingBall->SetBallScaleSmall(radius);
    SizeFeedback();
}

void GameManager::SetBallScaleBigAdd(float radius) {
    if (movingBall) movingBall->SetBallScaleBigAdd(radius);
    SizeFeedback();
}

void GameManager::SetBallScaleSmallAdd(float radius) {
    if (movingBall) movingBall->SetBallScaleSmallAdd(radius);
    SizeFeedback();
}

}  // namespace com::quivo::game
