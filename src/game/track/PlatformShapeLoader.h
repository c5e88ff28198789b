#pragma once
// Reads cross-section shapes from JSON data assets (assets/shapes/<Name>.json) and keeps
// each one loaded once, shared read-only. This is the one place to swap for the engine's
// asset database.
//
// File form: { "isPlatform": true, "isbordered": true, "borderCount": 2, "offset": [0, 0],
//   "platformShapeVertices": [ { "point": [x, y], "normal": [nx, ny], "uCoord": u,
//   "border": false, "uVZero": false }, ... ] }. Missing keys take the defaults.
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "game/track/PlatformShape.h"

namespace com::quivo::BezierCurve {

class PlatformShapeLoader {
public:
    // assetRoot: the folder holding shapes/ (the game's assets/ by default).
    explicit PlatformShapeLoader(std::string assetRoot);

    // path: "shapes/TopBordered" (an "asset:" prefix and a ".json" suffix are accepted).
    // Returns null and sets *error (file and field named) when the shape cannot be read.
    std::shared_ptr<const PlatformShape> Load(const std::string& path, std::string* error = nullptr);

    // Parses one shape; throws std::runtime_error naming `source` and the field.
    static PlatformShape FromJson(const nlohmann::json& j, const std::string& source);

    const std::string& assetRoot() const { return _root; }

private:
    std::string _root;
    std::mutex _lock;
    std::map<std::string, std::shared_ptr<const PlatformShape>> _cache;
};

}  // namespace com::quivo::BezierCurve
