// Interface cost per frame on a busy screen: a 9-per-page skin grid of 3 pages (27 buttons
// with icons, lock marks and labels), a HUD with counters and a progress bar.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/platform/Input.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"

using namespace engine;

namespace {

// The new object is parented to parent, which is dereferenced unchecked and so must not be null.
// Returning the object lets callers add the visible component in the same expression.
GameObject* Box(Scene& scene, GameObject* parent, Vector2 size, Vector2 pos) {
    GameObject* go = scene.CreateGameObject("Box", parent->transform());
    auto* rt = go->AddComponent<RectTransform>();
    rt->_sizeDelta = size;
    rt->_anchoredPosition = pos;
    return go;
}

// The root gets its RectTransform and Canvas before any Box hangs from it. Cells are direct
// children of the root, while the two images and the label are children of their cell, so their
// offsets are relative to it.
void BuildScreen(Scene& scene) {
    GameObject* root = scene.CreateGameObject("Canvas");
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>();
    for (int page = 0; page < 3; ++page)
        for (int i = 0; i < 9; ++i) {
            // Both run from -1 to 1, centring the grid on its page: i = 5 gives column 1, row 0,
            // which on page 1 lands at x = 300 + 1080 = 1380.
            const int column = i % 3 - 1, row = i / 3 - 1;  // a 3 x 3 grid per page
            GameObject* cell = Box(scene, root, {280, 280},
                                   {static_cast<float>(column) * 300.0f + static_cast<float>(page) * 1080.0f,
                                    static_cast<float>(row) * 300.0f});
            cell->AddComponent<Image>()->spriteName("ui/RoundedRect");
            cell->AddComponent<Button>();
            Box(scene, cell, {200, 200}, {})->AddComponent<Image>();
            Box(scene, cell, {60, 60}, {90, 90})->AddComponent<Image>();
            auto* label = Box(scene, cell, {260, 60}, {0, -110})->AddComponent<Text>();
            // Numbering runs on across pages: page 2, i = 8 gives 18 + 8 + 1 = 27.
            label->text("Skin " + std::to_string(page * 9 + i + 1));
            label->fontSize = 36;
        }
    // Centres fall at x = -300, -100, 100 and 300, so the 300-wide boxes overlap by 100.
    for (int i = 0; i < 4; ++i) {
        auto* counter = Box(scene, root, {300, 80}, {-300.0f + i * 200.0f, 880})->AddComponent<Text>();
        counter->text(std::to_string(1234 * (i + 1)));
        counter->fontSize = 60;
    }
    auto* bar = Box(scene, root, {800, 40}, {0, 800})->AddComponent<Image>();
    bar->type = ImageType::Filled;
    bar->fillMethod = FillMethod::Horizontal;
    bar->fillAmount(0.6f);
}

void BM_UiDrawListBuild(benchmark::State& state) {
    Scene scene("Bench");
    BuildScreen(scene);
    UiDrawList list;
    list.Build(1080, 1920);  // first frame rasterises the glyphs
    for (auto _ : state) {
        list.Build(1080, 1920);
        benchmark::DoNotOptimize(list.vertices.data());
    }
    // Read after the loop, so these describe the last build alone; the scene never changes between
    // builds.
    state.counters["quads"] = list.quadCount();
    state.counters["batches"] = static_cast<double>(list.batches.size());
}
BENCHMARK(BM_UiDrawListBuild)->Unit(benchmark::kMicrosecond);

void BM_UiPointerFrame(benchmark::State& state) {
    Scene scene("Bench");
    BuildScreen(scene);
    // Input is shared static state, so it is reset before this run sets its own screen size.
    Input::Reset();
    Input::SetScreenSize(1080, 1920);
    // Even values press and odd ones release, so a click spans two iterations and the reported
    // time averages both kinds of frame.
    int frame = 0;
    for (auto _ : state) {
        // A press and release every other frame over a grid cell.
        Input::Push({(frame++ % 2) ? PointerEvent::Kind::Up : PointerEvent::Kind::Down, {540, 960}});
        Input::BeginFrame();
        EventSystem::current().Process(1080, 1920, 1.0f / 60.0f);
    }
    // An odd iteration count ends on a press with no release. The event system outlives this
    // function, so it is reset while the scene still exists.
    EventSystem::current().Reset();
}
BENCHMARK(BM_UiPointerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
