#pragma once
// SkinRandomUI: marks the random-unlock block of a skin grid screen in the layout; it has no
// behaviour of its own.
#include "engine/scene/Behaviour.h"

namespace com::quivo::game {

class SkinRandomUI : public engine::Behaviour {};

}  // namespace com::quivo::game
