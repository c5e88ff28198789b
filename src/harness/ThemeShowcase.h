#pragma once
// The render sandbox dressed by the real theme manager (prefab themes/LevelThemeManager):
// `cirrus --screenshot FILE.png --scene sandbox --theme T [--sky S]` photographs level
// theme T under sky S, for the gallery in docs/gallery/; T past the theme list shows the
// fixed looks of the extra level types (challenge, race). Preferences stay in memory, so a
// screenshot never changes the player's saved theme or sky.
namespace engine {
class Scene;
}

namespace cirrus {

// Builds the sandbox and applies theme `theme` and sky `sky` (−1: the saved default). False
// when the theme manager prefab cannot be loaded.
bool BuildThemeShowcase(engine::Scene& scene, int theme, int sky);

}  // namespace cirrus
