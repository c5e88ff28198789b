#pragma once
// JSON forms of the track's authored records, as they appear in level and prefab files:
// CurveData, PlatformShapeTransform and keyed curves. Every reader throws
// std::runtime_error("<where>.<field>: <problem>") on wrong kinds or unknown fields.
//
// A curve is { "keys": [ [time, value, inTangent, outTangent], ... ] } (tangents optional)
// or the same with key objects { "time", "value", "inTangent", "outTangent" }, plus
// optional "preWrapMode"/"postWrapMode": "Clamp" | "Loop" | "PingPong".
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Vector.h"
#include "game/track/CurveData.h"
#include "game/track/PlatformShapeTransform.h"

namespace com::quivo::BezierCurve::TrackJson {

engine::Vector2 ReadVector2(const nlohmann::json& j, const std::string& where);
engine::AnimationCurve ReadCurve(const nlohmann::json& j, const std::string& where);
CurveData ReadCurveData(const nlohmann::json& j, const std::string& where);
// curveOffsetConnect and platformMesh are references resolved by the caller; they are
// skipped here.
PlatformShapeTransform ReadTransform(const nlohmann::json& j, const std::string& where);

}  // namespace com::quivo::BezierCurve::TrackJson
