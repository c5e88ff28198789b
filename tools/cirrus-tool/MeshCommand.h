#pragma once
// `cirrus-tool mesh`: sweeps every CurvePlatform of a prefab or level file and writes a
// Wavefront OBJ (objPath non-empty) or one JSON line of counts and bounds per platform.
#include <ostream>
#include <string>

namespace cirrus::tool {

// Returns 0 when every platform was built, 1 when any was skipped or the file is bad.
int RunMesh(const std::string& file, const std::string& assetRoot, const std::string& objPath,
            std::ostream& out, std::ostream& err);

}  // namespace cirrus::tool
