// Cost of the skin shop in the real game scene. Quote the medians.
//
//   BM_OpenShopFirst   the first opening of the shop after the game starts: the router's
//                      clip, the ball grid set up (27 cells, marks, price), the carousel's
//                      display row placed, and that frame
//   BM_OpenShopAgain   opening it again later (the grid and the row only refresh)
//   BM_CarouselFrame   one 1/60 s frame of the game scene with the shop open on the balls:
//                      the centred ball spinning, the camera in its preview pose, the grid's
//                      price step, the screens drawn (headless: no GL)
#include <benchmark/benchmark.h>

#include "bench/BenchGame.h"
#include "game/flow/GameManager.h"
#include "game/flow/MenuId.h"

using namespace com::quivo::game;

namespace {

using cirrus::bench::BenchGame;

void BM_OpenShopFirst(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto g = std::make_unique<BenchGame>();
        const bool booted = g->Boot();
        state.ResumeTiming();
        if (!booted) {
            state.SkipWithError("the game scene did not boot");
            return;
        }
        g->game->SetMenuUI(MenuId::Skins);
        g->Frames(1);
        state.PauseTiming();
        g.reset();
        state.ResumeTiming();
    }
}

void BM_OpenShopAgain(benchmark::State& state) {
    BenchGame g;
    if (!g.Boot()) {
        state.SkipWithError("the game scene did not boot");
        return;
    }
    g.game->SetMenuUI(MenuId::Skins);
    g.Frames(30);
    for (auto _ : state) {
        state.PauseTiming();
        g.game->SetMenuUI(MenuId::Start);
        g.Frames(30);
        state.ResumeTiming();
        g.game->SetMenuUI(MenuId::Skins);
        g.Frames(1);
    }
}

void BM_CarouselFrame(benchmark::State& state) {
    BenchGame g;
    if (!g.Boot()) {
        state.SkipWithError("the game scene did not boot");
        return;
    }
    g.game->SetMenuUI(MenuId::Skins);
    g.Frames(60);
    for (auto _ : state) g.Frames(1);
}

}  // namespace

BENCHMARK(BM_OpenShopFirst)->Unit(benchmark::kMillisecond)->Iterations(8)->Repetitions(3);
BENCHMARK(BM_OpenShopAgain)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(3);
BENCHMARK(BM_CarouselFrame)->Unit(benchmark::kMicrosecond)->Repetitions(3);
