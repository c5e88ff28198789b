#pragma once
// ChallengeButtonUI: one level button of the challenge list. It shows the level's status
// with its state objects and hands its taps to the list.
//
// Lifetime: a scene component on the button, set up once by its list.
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"

namespace engine {
class Button;
}

namespace com::quivo::game {

class ChallengeButtonContollerUI;

class ChallengeButtonUI : public engine::Behaviour {
public:
    engine::Ref<ChallengeButtonContollerUI> challengeButtonContollerUI;
    engine::Ref<engine::Button> button;
    // State objects: reach and lockImg (status 0), open (1), completed (2), failed (3).
    engine::Ref<engine::GameObject> reach, open, completed, failed, lockImg;

    int id() const { return _id; }  // 0-based challenge index; -1 until the list sets it
    void id(int v) { _id = v; }

    // Takes the button's clicks for this list (every other handler is dropped).
    void Init(ChallengeButtonContollerUI* controller);
    void Status(int status);
    void ClickButton();

private:
    int _id = -1;
};

}  // namespace com::quivo::game
