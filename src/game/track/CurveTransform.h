#pragma once
// Marks an object of a level as a point of a track path (a ride's anchor); it carries no
// data and does nothing.
#include "engine/scene/Behaviour.h"

namespace com::quivo::BezierCurve {

class CurveTransform : public engine::Behaviour {};

}  // namespace com::quivo::BezierCurve
