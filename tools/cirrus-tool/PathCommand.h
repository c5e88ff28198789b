#pragma once
// `cirrus-tool path`: the samples a platform with a given curveData places along its path.
#include <ostream>
#include <string>
#include <vector>

namespace cirrus::tool {

// curve: "LENGTH,ANGLE,DIRECTION,TILT". Prints one JSON line per distance; a distance off
// the path prints the range error on err and returns 1 (lines before it are printed).
int RunPath(const std::string& curve, const std::vector<float>& at, std::ostream& out, std::ostream& err);

}  // namespace cirrus::tool
