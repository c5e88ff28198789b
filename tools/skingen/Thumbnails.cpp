// Grid thumbnails rendered from the catalogue prefabs with the game's own renderer, so a
// cell shows exactly what the skin looks like in play: a ball lit by the sun on a transparent
// background, a trail streaming behind a rolling emitter on a dark tile.
#include <cstdio>
#include <filesystem>

#include "Catalogue.h"
#include "Looks.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Prefab.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

namespace skingen {

namespace fs = std::filesystem;
using engine::Color;
using engine::Quaternion;
using engine::Vector3;

namespace {

// The key colour behind a ball: no skin paints it exactly, so it marks empty pixels.
const Color kKey{1.0f, 0.0f, 1.0f, 1.0f};

// Compares with a small tolerance, so a key pixel still matches after rounding to bytes.
bool IsKey(const Color& c) { return c.r > 0.99f && c.g < 0.01f && c.b > 0.99f; }

// Halves the frame: alpha = share of the 2 x 2 samples the ball covers, colour their mean.
Canvas KeyedHalf(const engine::Texture2D& frame) {
    // Each output pixel takes a 2 x 2 block, so an odd last row or column of the frame would be
    // left out.
    const int w = frame.width() / 2, h = frame.height() / 2;
    Canvas out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Rgb sum{0, 0, 0, 0};
            int n = 0;
            for (int s = 0; s < 4; ++s) {
                // Texture rows run bottom up; the canvas top down.
                const Color c = frame.GetPixel(2 * x + s % 2, frame.height() - 1 - (2 * y + s / 2));
                // Key samples stay out of the sum, or magenta would bleed into the ball's outline.
                if (IsKey(c)) continue;
                sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b, 0};
                ++n;
            }
            // Colour is divided by the covered samples and alpha by all four: three ball samples
            // give their plain mean with alpha 0.75. The zero case also avoids a division by zero.
            out.at(x, y) = n ? Rgb{sum.r / n, sum.g / n, sum.b / n, n / 4.0f} : Rgb{0, 0, 0, 0};
        }
    return out;
}

// Plain 2 x 2 average with alpha 1, used for trails. Keying would not work there: a translucent
// particle blended over magenta gives a mixed colour that IsKey does not recognise.
Canvas Half(const engine::Texture2D& frame) {
    const int w = frame.width() / 2, h = frame.height() / 2;
    Canvas out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Rgb sum{0, 0, 0, 1};
            for (int s = 0; s < 4; ++s) {
                const Color c = frame.GetPixel(2 * x + s % 2, frame.height() - 1 - (2 * y + s / 2));
                sum = {sum.r + c.r / 4, sum.g + c.g / 4, sum.b + c.b / 4, 1};
            }
            out.at(x, y) = sum;
        }
    return out;
}

// One scene with a sun and a camera, ready for a catalogue prefab. WriteThumbnails builds a
// separate stage for balls and for trails, so neither set appears in the other's pictures, and
// sets the background and view itself.
struct Stage {
    engine::Runtime runtime;
    engine::SceneRenderer renderer;
    engine::Camera* camera = nullptr;

    Stage() {
        // A fixed step makes the motion independent of how fast the machine renders: the 71 frames
        // of a trail span about 1.18 s.
        runtime.frameTime(1.0 / 60.0);
        runtime.SetRenderSystem(&renderer);
        engine::Scene& scene = runtime.scene();
        engine::GameObject* sun = scene.CreateGameObject("Sun");
        sun->transform()->rotation(Quaternion::Euler(40, -35, 0));
        sun->AddComponent<engine::Light>();
        engine::GameObject* cam = scene.CreateGameObject("Camera");
        cam->tag("MainCamera");
        camera = cam->AddComponent<engine::Camera>();
        camera->clearFlags(engine::CameraClearFlags::SolidColor);
        // These settings are global rather than part of the scene, so they stay in force after the
        // stage is gone.
        engine::RenderSettings::fog = false;
        engine::RenderSettings::skybox = nullptr;
    }
};

}  // namespace

// Loads both prefabs, then photographs their children one at a time, balls first. It stops at the
// first picture that fails, and pictures written before that stay on disk. The asset root and
// database are set up before anything is loaded, and they are not restored on return.
bool WriteThumbnails(const std::string& assets, int size) {
    engine::Application::SetAssetRootOverride(assets);
    engine::AssetDatabase::ResetMain();
    engine::WindowSettings settings;
    // Rendering at twice the size leaves `size` pixels after halving: 128 renders 256 x 256, and
    // each thumbnail pixel averages four samples, which smooths the edges.
    settings.width = settings.height = size * 2;
    settings.offscreen = true;
    std::string error;
    auto graphics = engine::GraphicsContext::Open(settings, &error);
    if (!graphics) {
        std::fprintf(stderr, "skingen: no offscreen GL context for the thumbnails (%s)\n", error.c_str());
        return false;
    }
    const fs::path out = fs::path(assets) / "skins/thumbs";
    std::error_code ec;
    // The error code overload does not throw; if the folder cannot be made, the first PNG write
    // fails and ends the run.
    fs::create_directories(out, ec);
    auto& db = engine::AssetDatabase::Main();
    auto balls = db.Load<engine::Prefab>("prefabs/skins/Balls");
    auto trails = db.Load<engine::Prefab>("prefabs/skins/Trails");
    if (!balls || !trails) {
        std::fprintf(stderr,
                     "skingen: the catalogue prefabs do not load; run skingen without --thumbs first\n");
        return false;
    }

    {
        Stage stage;
        // Must be the colour IsKey tests for, as KeyedHalf derives the transparency from it.
        stage.camera->backgroundColor(kKey);
        stage.camera->fieldOfView(30);
        // Over a distance of 2.1 a 9 degree pitch drops the line of sight by about 0.33, nearly
        // the camera's height of 0.35, so it passes close to the origin.
        stage.camera->transform()->position({0, 0.35f, -2.1f});
        stage.camera->transform()->rotation(Quaternion::Euler(9, 0, 0));
        engine::GameObject* row = balls->Instantiate(stage.runtime.scene());
        for (int i = 0; i < row->transform()->childCount(); ++i) {
            // All skins come in as children of one instance, so every other child is switched off
            // to leave a single one in the picture.
            for (int j = 0; j < row->transform()->childCount(); ++j)
                row->transform()->GetChild(j)->gameObject()->SetActive(j == i);
            engine::GameObject* ball = row->transform()->GetChild(i)->gameObject();
            // A quarter turn shows the face side and the pattern's middle.
            ball->transform()->localRotation(Quaternion::Euler(0, 0, 0));
            // The frame has to run after the switch and before ReadScreen, otherwise the picture
            // would not show this ball.
            stage.runtime.Frame();
            auto frame = graphics->ReadScreen();
            const std::string path = (out / ("Ball_" + ball->name() + ".png")).string();
            // The null test comes first, so a failed read is never dereferenced.
            if (!frame || !WritePng(KeyedHalf(*frame), path)) {
                std::fprintf(stderr, "skingen: cannot write %s\n", path.c_str());
                return false;
            }
        }
    }
    {
        Stage stage;
        stage.camera->backgroundColor(Color{0.09f, 0.13f, 0.27f, 1.0f});
        stage.camera->fieldOfView(40);
        stage.camera->transform()->position({0, 2.2f, -2.2f});
        stage.camera->transform()->rotation(Quaternion::Euler(40, 0, 0));
        engine::GameObject* row = trails->Instantiate(stage.runtime.scene());
        for (int i = 0; i < row->transform()->childCount(); ++i) {
            for (int j = 0; j < row->transform()->childCount(); ++j)
                row->transform()->GetChild(j)->gameObject()->SetActive(j == i);
            engine::GameObject* trail = row->transform()->GetChild(i)->gameObject();
            auto* fx = trail->GetComponent<engine::ParticleSystem>();
            if (fx) {
                // Starts the effect from empty, so the picture holds only particles from this
                // sweep. A child without a particle system is still moved and photographed.
                fx->Clear();
                fx->Play();
            }
            // The emitter sweeps an S towards the viewer, as behind a ball steering left and right.
            const int frames = 70;
            // The bound is inclusive, so t runs from 0 to exactly 1 in 71 steps.
            for (int f = 0; f <= frames; ++f) {
                const float t = float(f) / frames;
                // x goes 0, 0.9, 0, -0.9, 0 at the quarters of t, while z falls steadily from 2.4
                // to -0.6.
                trail->transform()->position({0.9f * std::sin(t * 6.2831853f), 0.0f, 2.4f - 3.0f * t});
                // A frame runs at every step because emission depends on the distance covered;
                // jumping straight to the end would not lay down the curve.
                stage.runtime.Frame();
            }
            // Only the last frame is kept, when the emitter has reached the near end of its path.
            auto frame = graphics->ReadScreen();
            const std::string path = (out / ("Trail_" + trail->name() + ".png")).string();
            if (!frame || !WritePng(Half(*frame), path)) {
                std::fprintf(stderr, "skingen: cannot write %s\n", path.c_str());
                return false;
            }
        }
    }
    return true;
}

}  // namespace skingen
