/*
 * Applies one theme and one sky to a freshly built render sandbox. The prefab is loaded before the
 * sandbox is built, so a failed load leaves the scene untouched; the sky is set before the theme.
 */
#include "harness/ThemeShowcase.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/scene/GameObject.h"
#include "game/presentation/LevelThemeManager.h"
#include "harness/RenderSandbox.h"

namespace cirrus {

bool BuildThemeShowcase(engine::Scene& scene, int theme, int sky) {
    engine::PlayerPrefs::UseMemoryStore();
    std::string error;
    auto prefab = engine::AssetDatabase::Main().Load<engine::Prefab>("themes/LevelThemeManager", &error);
    if (!prefab) {
        engine::Log::Error("cirrus: no theme manager for the showcase: " + error);
        return false;
    }
    RenderSandboxOptions options;
    // A negative sky leaves skyId at the options' own default and also skips the manager's sky
    // call below.
    if (sky >= 0) options.skyId = sky;
    RenderSandbox sandbox = BuildRenderSandbox(scene, options);
    engine::GameObject* root = prefab->Instantiate(scene);
    auto* themes = root ? root->GetComponent<com::quivo::game::LevelThemeManager>() : nullptr;
    if (!themes) return false;
    // The manager comes from a prefab and the sun and camera from the sandbox, so they are joined
    // here, before any theme or sky is applied.
    themes->sun = sandbox.sun->gameObject();
    themes->cameras = {sandbox.camera};
    if (sky >= 0) themes->levelThemeSkyHDRCurrrent(sky);
    // Numbers past the theme list show the fixed looks of the extra level types.
    const int extra = theme - themes->levelThemeCount();
    // With 10 themes, theme 9 gives extra -1 and is an ordinary theme, while theme 10 gives extra
    // 0, the first extra look.
    if (extra >= 0 && extra < static_cast<int>(themes->levelThemeExtraLevels.size())) {
        themes->levelTheme(0);
        themes->SetLevelThemeExtraLevel(extra);
    } else {
        themes->levelTheme(theme);
    }
    engine::Log::Info("cirrus: theme " + std::to_string(theme) + " under sky " +
                      std::to_string(themes->levelThemeSkyHDRSelect()));
    return true;
}

}  // namespace cirrus
