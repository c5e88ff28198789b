// Frame time, draw calls and triangles of the render sandbox track, drawn offscreen by the
// software GL renderer (Mesa llvmpipe): 1080×1920 (a phone's full resolution) and 540×960
// (the default window). Each iteration is one whole frame of the game loop, finished on
// the GPU side (glFinish) so the time includes the rasterising. The ball rolls with its
// trail and the camera follows, so shadows and particles change every frame.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include "engine/render/Graphics.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SceneRenderer.h"
#include "engine/runtime/Runtime.h"
#include "harness/RenderSandbox.h"

namespace {

void TrackFrame(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    const bool batching = state.range(2) != 0;
    std::string error;
    auto graphics =
        engine::GraphicsContext::Open({.width = width, .height = height, .offscreen = true}, &error);
    if (!graphics) {
        state.SkipWithError(("no offscreen GL context: " + error).c_str());
        return;
    }
    engine::SceneRenderer::batching = batching;
    {
        engine::Runtime runtime;
        engine::SceneRenderer renderer;
        runtime.SetRenderSystem(&renderer);
        cirrus::BuildRenderSandbox(runtime.scene(), {.skyId = 3, .trackPieces = 10, .rolling = true});
        for (int i = 0; i < 3; ++i) runtime.Frame();  // shaders compiled, buffers uploaded, batches merged
        glFinish();
        double drawCalls = 0, triangles = 0, casters = 0;
        for (auto _ : state) {
            runtime.Frame();
            glFinish();
            const engine::RenderStats& s = engine::Graphics::lastFrame();
            drawCalls += s.drawCalls;
            triangles += s.triangles;
            casters += s.shadowCasters;
        }
        // Per-frame means: the ball rolls on, so what is in view changes from frame to frame.
        state.counters["drawCalls"] = benchmark::Counter(drawCalls, benchmark::Counter::kAvgIterations);
        state.counters["triangles"] = benchmark::Counter(triangles, benchmark::Counter::kAvgIterations);
        state.counters["shadowCasters"] = benchmark::Counter(casters, benchmark::Counter::kAvgIterations);
    }
    engine::SceneRenderer::batching = true;
    engine::RenderSettings::Reset();
}

}  // namespace

BENCHMARK(TrackFrame)
    ->ArgNames({"width", "height", "batching"})
    ->Args({1080, 1920, 1})
    ->Args({540, 960, 1})
    ->Args({540, 960, 0})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->MinTime(1.0);
