/*
 * Formats the counters of Graphics::lastFrame() into one line with no line break; RunWindowed logs
 * it on every 60th frame when options.stats is set.
 */
#include "app/RenderStatsText.h"

#include "engine/render/Graphics.h"

namespace cirrus {

std::string FormatRenderStats() {
    const engine::RenderStats& s = engine::Graphics::lastFrame();
    return "draw calls " + std::to_string(s.drawCalls) + ", triangles " + std::to_string(s.triangles) +
           ", batches " + std::to_string(s.batches) + ", shadow casters " + std::to_string(s.shadowCasters) +
           ", cameras " + std::to_string(s.cameras);
}

}  // namespace cirrus
