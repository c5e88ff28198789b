#pragma once
// Marks a scene that plays the ball without the game around it (the ball sandbox and the
// worlds built on it): the managers are left out on purpose there, so SceneSingleton finds
// none without logging an error. The game's scenes never carry it: a manager missing from
// them is an authoring error and is still logged.
#include "engine/scene/Component.h"

namespace com::quivo::game {

class BareWorld : public engine::Component {};

}  // namespace com::quivo::game
