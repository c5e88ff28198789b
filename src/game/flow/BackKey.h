#pragma once
// BackKey: the back key (Escape on a desktop) as a player expects it: during play it opens
// the pause menu; on the pause menu it continues; on a side panel, the chooser (when it may
// be declined) or the challenge list it closes that. Elsewhere it does nothing.
//
// Lifetime: a scene component next to GameManager.
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"

namespace com::quivo::game {

class BackKey : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> challengeList;

    // What one press does (also for tests and the phone's back button).
    void Press();
    void Update() override;
};

}  // namespace com::quivo::game
