#pragma once
// A track cross-section: the profile swept along a platform's path, with the flags that
// say what part of the track it is. Loaded from data assets (assets/shapes/<Name>.json,
// asset kind "PlatformShape") and shared read-only between every platform that uses it.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/Vector.h"
#include "game/track/PlatformShapeVertex.h"

namespace com::quivo::BezierCurve {

class PlatformShape : public engine::Asset {
public:
    std::string name;  // asset path, for messages
    std::vector<PlatformShapeVertex> platformShapeVertices;
    engine::Vector2 offset;  // added to every profile point (x lateral, y up)

    bool isPlatform() const { return _isPlatform; }  // a walkable top
    void isPlatform(bool v) { _isPlatform = v; }
    bool isFence() const { return _isFence; }  // a fence or rail (needs 13+ profile vertices)
    void isFence(bool v) { _isFence = v; }
    bool isbordered() const { return _isbordered; }  // on a platform's first shape: borders follow
    void isbordered(bool v) { _isbordered = v; }
    bool isBorder() const { return _isBorder; }  // a side border
    void isBorder(bool v) { _isBorder = v; }
    static constexpr int kMaxBorderCount = 64;        // largest borderCount a shape file may give
    int borderCount() const { return _borderCount; }  // samples in a capped end's border band
    void borderCount(int v) { _borderCount = v; }

    // Parses a shape file's JSON; throws std::runtime_error naming `source` and the field.
    // File form: { "isPlatform": true, "isbordered": true, "borderCount": 2, "offset": [0, 0],
    //   "platformShapeVertices": [ { "point": [x, y], "normal": [nx, ny], "uCoord": u,
    //   "border": false, "uVZero": false }, ... ] }; missing keys take the defaults.
    static PlatformShape FromJson(const nlohmann::json& j, const std::string& source);

    // The fewest profile vertices a fence may have.
    static constexpr int kFenceVertices = 13;

private:
    bool _isPlatform = false;
    bool _isFence = false;
    bool _isbordered = false;
    bool _isBorder = false;
    int _borderCount = 2;
};

}  // namespace com::quivo::BezierCurve
