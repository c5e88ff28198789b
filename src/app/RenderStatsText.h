#pragma once
// The last finished frame's draw counts as one line, for --stats.
#include <string>

namespace cirrus {

// "draw calls 12, triangles 34567, batches 5, shadow casters 3, cameras 1".
std::string FormatRenderStats();

}  // namespace cirrus
