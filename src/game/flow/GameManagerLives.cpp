// GameManager: lives, the key bar, checkpoints and the pickups that zones report.
#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ball/MovingBall.h"
#include "game/flow/GameManager.h"
#include "game/presentation/SoundManager.h"
#include "game/presentation/VibrationManager.h"

namespace com::quivo::game {

namespace {

// Only normal and challenge levels count lives.
bool CountsLives(LevelType type) { return type == LevelType::NORMAL || type == LevelType::CHALLENGE; }

void UnlockFeedback() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(sound->unlock, false, true, 0.5f);
    if (VibrationManager* vibration = VibrationManager::Instance()) vibration->Vibrate();
}

}  // namespace

// Gains, losses and refills all pass through here, so the limits, the icons and the out-of-lives
// reaction stay in one place.
void GameManager::health(int v) {
    engine::GameObject* bar = nullptr;
    if (!healths.empty() && healths.front()) {
        // The bar to show or hide is two levels above the first icon; if either parent is missing,
        // the bar is left alone.
        engine::Transform* parent = healths.front()->transform()->parent();
        if (parent && parent->parent()) bar = parent->parent()->gameObject();
    }
    if ((level && !CountsLives(levelType)) || healthFirst == 0) {
        if (bar) bar->SetActive(false);
        // Where lives do not count, the value asked for is ignored and 5 is stored, so HealthDown
        // cannot run the player out of lives there.
        _health = 5;
        return;
    }
    if (bar) bar->SetActive(true);
    v = std::clamp(v, 0, healthFirst);
    // Each icon's first child is its lit part. With 3 icons and a value of 2, those of icons 0 and
    // 1 are on and that of icon 2 is off.
    for (size_t i = 0; i < healths.size(); ++i) {
        if (!healths[i] || healths[i]->transform()->childCount() == 0) continue;
        healths[i]->transform()->GetChild(0)->gameObject()->SetActive(static_cast<int>(i) < v);
    }
    _health = v;
    // The ball stays off until HealthRestart switches it on again.
    if (v <= 0) {
        SetBallActive(false);
        if (noBallslUI) noBallslUI->SetActive(true);
    }
}

// The statistic counts the pickup even when the lives were already full and the clamp left them
// unchanged.
void GameManager::HealthUp() {
    health(_health + 1);
    levelDatas.level_health_up += 1;
}

void GameManager::HealthDown() { health(_health - 1); }

void GameManager::HealthRestart() {
    health(healthFirst);
    SetBallActive(true);
}

// Continuing after running out is logged as healthFirst lives gained and one continue, unlike the
// plain restart it builds on.
void GameManager::HealthRefill() {
    HealthRestart();
    levelDatas.level_health_up += healthFirst;
    levelDatas.level_continue += 1;
}

void GameManager::keysCurrent(int v) {
    _keysCurrent = std::clamp(v, 0, 3);
    RedrawKeyBar();
}

// The remainder restarts the count for each bar: with six icons and 2 keys, icons 0, 1, 3 and 4
// are filled.
void GameManager::RedrawKeyBar() {
    // keyIcons lists the key bars (the top bar's, the complete screen's) three icons each.
    for (size_t i = 0; i < keyIcons.size(); ++i)
        if (keyIcons[i])
            keyIcons[i]->spriteName(static_cast<int>(i % 3) < _keysCurrent ? keysSprite_Fill
                                                                           : keysSprite_Empty);
}

// Reaching a checkpoint also gives a life, up to the full count.
void GameManager::CheckPoint(engine::GameObject* go) {
    if (movingBall) movingBall->CheckPoint(go, true);
    HealthUp();
}

// The bar stops at three, but keyCollected goes on counting; it is the figure ReplayLevel saves.
void GameManager::AddKey() {
    keysCurrent(_keysCurrent + 1);
    keyCollected += 1;
    UnlockFeedback();
}

void GameManager::AddBall() { UnlockFeedback(); }

void GameManager::AddPortal() {
    if (levelType != LevelType::PORTAL) return;
    portalCollected += 1;
    for (auto& text : portalCollectedTexts)
        if (text) text->text("= " + std::to_string(portalCollected));
    UnlockFeedback();
}

}  // namespace com::quivo::game
