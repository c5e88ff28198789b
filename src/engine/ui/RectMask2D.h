#pragma once
// Clips every graphic below it to its own rectangle (on screen canvases), and pointer hits
// outside that rectangle miss them. Paged views put their pages under one.
#include "engine/scene/Component.h"

namespace engine {

class RectMask2D : public Component {};

}  // namespace engine
