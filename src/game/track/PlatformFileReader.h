#pragma once
// Reads every CurvePlatform of a prefab or level file (the game's JSON hierarchy, placed
// prefabs included) without building a scene: what the authoring tool and the benchmarks
// sweep. Shapes load through a PlatformShapeLoader; "@id" connections between platforms of
// the same file are resolved.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Matrix4x4.h"
#include "game/track/CurvePlatform.h"
#include "game/track/PlatformShapeLoader.h"

namespace com::quivo::BezierCurve {

struct PlatformEntry {
    std::string path;         // object path inside the file: "Level_1/Platform_0"
    engine::Matrix4x4 world;  // the object's placement in the file's root space
    std::unique_ptr<CurvePlatform> platform;
};

class PlatformFileReader {
public:
    explicit PlatformFileReader(PlatformShapeLoader& shapes) : _shapes(shapes) {}

    // Throws std::runtime_error naming the file, object path and field on bad content.
    // Shapes that cannot be loaded are reported the same way.
    std::vector<PlatformEntry> Read(const std::string& file);

private:
    PlatformShapeLoader& _shapes;
};

}  // namespace com::quivo::BezierCurve
