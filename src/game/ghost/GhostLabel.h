#pragma once
// Rank labels of the race float beside their ball and always face the camera.
#include "engine/core/Vector.h"

namespace engine {
class Transform;
}

namespace com::quivo::game {

// Moves anchor to `at` and turns it to face the scene's main camera (look rotation towards
// the camera with the camera's up, then a half turn about the vertical, so the label's text
// reads the right way round). Without a camera only the position changes.
void PlaceLabel(engine::Transform* anchor, engine::Vector3 at);

}  // namespace com::quivo::game
