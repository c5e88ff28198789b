#pragma once
// An emitter that never rests: from its first enable it fires pooled projectiles from its
// muzzles in turn, the first at once and one every `bulletFireTime` seconds, for as long as
// it exists. The same fields and shots as a Gun, without switching on and off.
#include "game/ball/Gun.h"

namespace com::quivo::game {

class Spark : public Gun {
public:
    void OnEnable() override {}
    void OnDisable() override {}
    void Start() override;
};

}  // namespace com::quivo::game
