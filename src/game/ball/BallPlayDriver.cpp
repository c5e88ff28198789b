/*
 * Forwards the engine's callbacks on this object to one MovingBall; while no ball is found, each
 * of them does nothing. In a fixed step all hooks and ball calls share the one pointer fetched at
 * its top.
 */
#include "game/ball/BallPlayDriver.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "game/ball/MovingBall.h"

namespace com::quivo::game {

CIRRUS_REFLECT(BallPlayDriver) {
    t.Field("movingBall", &BallPlayDriver::movingBall).Field("skipInput", &BallPlayDriver::skipInput);
}

MovingBall* BallPlayDriver::target() {
    // An empty reference is looked up again on the next call, so a ball added later is still
    // picked up.
    if (!movingBall) movingBall = GetComponent<MovingBall>();
    return movingBall.get();
}

void BallPlayDriver::Awake() {
    if (MovingBall* b = target()) b->Awaked();
}

void BallPlayDriver::Start() {
    if (MovingBall* b = target()) {
        // As the game does when it builds a level: the smallest ball, at the checkpoint.
        b->SetBallScaleFirst();
        b->Restart(true);
        b->Started();
    }
}

void BallPlayDriver::FixedUpdate() {
    MovingBall* b = target();
    if (!b) return;
    if (onStep) onStep(*b);
    if (!skipInput) b->InputDriver();
    if (afterInput) afterInput(*b);
    b->FixedUpdated();
    if (afterStep) afterStep(*b);
}

void BallPlayDriver::LateUpdate() {
    if (MovingBall* b = target()) b->LateUpdated();
}

}  // namespace com::quivo::game
