#pragma once
// ButtonCoinAnimUI: one coin icon of a reward panel that flies to the HUD coin counter and
// adds its worth to the counter when it lands. The wallet is credited by the panel's owner
// before the flight; the flight only moves the shown number.
//
// A coin-fly group is the set of icons that share one parent. Owners hand a reward to a
// panel with CoinFly::Split / CoinFly::Launch (every group carries the whole amount) and
// then show the panel; each icon starts when it is enabled.
//
// Authoring a group (screens):
//   - put the icons as consecutive children of one group object and nothing else there:
//     the icon whose sibling index is (number of icons - 1) finishes the group;
//   - each icon: RectTransform + Image (the coin picture, tinted gold) + ButtonCoinAnimUI;
//   - "coinTransform": the HUD coin counter's icon, the flight target; it lives in another
//     screen, so set it in Game.json's overrides of the placement
//     ("Path/To/Icon:ButtonCoinAnimUI": {"coinTransform": "@topBar/Coins/..."});
//   - "coinSptite": the ten sprite names of the turning coin, "ui/icons/coin_0" ...
//     "ui/icons/coin_9" (tint the Image gold);
//   - no layout group on the group object: it would pull the flying icons back each frame;
//   - "evt1": [{"target": "@coin_3:ButtonCoinAnimUI", "method": "CoinAdd"}] on every icon,
//     each icon bound to itself (give every icon an id);
//   - "removeCoinUi": true on the complete screen's icons (its labels count down as coins
//     land), "removeCoinClaimUi": true on the slot machine's icons;
//   - "evt2Time" and "evt2" on the last icon: what runs when the group has landed (for
//     example the chest room's AddCoinComplate).
//   - "cam" only for icons on a world-space canvas.
// Timings: the icon with sibling index k waits k x (0.08..0.1) s, flies for 0.8 s
// (unscaled time: it also flies while the game is paused), rests 0.25 s at the counter.
// evt2 waits evt2Time seconds of scaled game time.
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "engine/runtime/AuthoredEvent.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace com::quivo::game {

class ButtonCoinAnimUI : public engine::Behaviour {
public:
    engine::Ref<engine::Camera> cam;               // optional: target converted from screen to world
    bool active = false;                           // flying
    float startTime = 0.0f;                        // start delay of this icon, seconds
    float time = 1.0f;                             // flight duration, seconds (0.8 on every enable)
    float timer = 0.0f;                            // elapsed flight time; negative during the delay
    engine::Ref<engine::Transform> coinTransform;  // the HUD coin counter icon
    std::vector<std::string> coinSptite;           // ten sprite names of the turning coin
    bool firstStep = false;                        // the arrival step has run
    engine::Vector3 scaleOrjinal = engine::Vector3::one();
    engine::Vector3 positionOrjinal;  // world position of the group origin (the parent)
    engine::Vector3 positionRandom;   // world start point of the flight
    int coin = 10;
    int multiply = 1;
    engine::AuthoredEvent<> evt1;  // on arrival
    float evt2Time = 0.0f;         // seconds of game time after the group has finished
    engine::AuthoredEvent<> evt2;
    int coinCount = 0;               // icons under the same parent, inactive included
    bool removeCoinUi = false;       // arrival counts down the complete screen's labels
    bool removeCoinClaimUi = false;  // arrival counts down the slot machine's value

    // Arrival: coin x multiply onto the HUD counter only, the coin sound, then the count-down.
    void CoinAdd();
    void RemoveCoinUI();
    void RemoveCoinClaimUI();
    // Shows frame id mod 10 of coinSptite on the icon's image.
    void SetSptite(int id);
    // Raises evt2 after `time` seconds of scaled game time (a running wait is replaced).
    void Evt2Trigger(float time);
    // First start: remembers the authored scale, draws a start point, counts the group.
    void Init();

    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    void PlaceStart();
    engine::Vector3 Target() const;
    engine::Routine Evt2Routine(float time);

    engine::Coroutine evt2Routine;
    bool warnedNoTarget = false;
    bool warnedFrames = false;
};

}  // namespace com::quivo::game
