#pragma once
// LevelThemeManager: the look of the level and the camera-angle setting, persisted.
//
//  - Level theme ("LEVELTHEME"): sun rotation and colour, fog colour and the listed cameras'
//    background, the textures of the track, fence and banner materials, the arrow colour
//    and the tint of the tap-to-play buttons. Level creation sets it from the progress
//    index (a new theme every four levels).
//  - Sky ("LEVELTHEME_SKY_HDR"): the sky skin shown behind the level, with fog from −25 to
//    400 units and the main camera's far plane at 410. Ids 2 … skyCount−1 are the player's
//    choices, 1 is the fallback, 0 never results. The sky carousel previews skies through
//    levelThemeSkyHDRSelect without saving them.
//  - Camera angle ("CAMERA_ANGLE_1"): 0 or 1, the follow camera's pitch preset.
//
// Materials are shared assets: theming one recolours every platform that uses it. The
// extra level types show a fixed sky and theme (levelThemeExtraLevels) while active.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/runtime/Event.h"
#include "game/foundation/SceneSingleton.h"
#include "game/presentation/LevelTheme.h"

namespace engine {
class Camera;
class GameObject;
class Graphic;
class Material;
}  // namespace engine

namespace com::quivo::game {

class CharacterSky;
class SmoothFollowCamera;

class LevelThemeManager : public SceneSingleton<LevelThemeManager> {
public:
    static constexpr const char* CAMERA_ANGLE = "CAMERA_ANGLE_1";
    static constexpr const char* LEVEL_THEME_KEY = "LEVELTHEME";
    static constexpr const char* LEVEL_THEME_SKY_HDR_KEY = "LEVELTHEME_SKY_HDR";

    // Raised with the new theme index / sky id; each starts with one empty handler.
    static engine::RunEvent<int> LevelThemeUpdated;
    static engine::RunEvent<int> LevelThemeSkyHDRUpdated;

    // --- Authored ---
    int initialCameraAngle = 1;                   // camera angle while nothing is stored
    int initialLevelTheme = 0;                    // theme index while nothing is stored
    int initialLevelSkyTheme = 2;                 // sky id while nothing is stored
    engine::Ref<engine::GameObject> skiesPrefab;  // holds the sky skins, child order = sky id
    std::shared_ptr<LevelThemeContainer> levelThemeContainer;
    std::vector<engine::Ref<CharacterSky>> levelThemeExtraLevels;  // fixed looks of extra levels
    int levelThemeExtraLevelId = -1;                               // active entry, −1 none
    engine::Ref<engine::GameObject> sun;                           // carries the sun Light
    std::vector<engine::Ref<engine::Camera>> cameras;              // background = fog colour
    std::vector<std::shared_ptr<engine::Material>> platformMaterials1, platformMaterials2, platformMaterials3;
    std::vector<std::shared_ptr<engine::Material>> fenceMaterials1, fenceMaterials2, fenceMaterials3;
    std::vector<std::shared_ptr<engine::Material>> bannerMaterials1, finishBannerMaterials1, arrowMaterials1;
    // Not themed here: pools of random materials for props and skins.
    std::vector<std::shared_ptr<engine::Material>> cubeMaterials1, cubeMaterials2, cubeMaterials3;
    std::vector<std::shared_ptr<engine::Material>> characterMaterials;
    std::vector<engine::Ref<engine::Graphic>> tabToPlayButtons;
    // The rig whose portal view follows the current sky; found in the scene when unset.
    engine::Ref<SmoothFollowCamera> smoothFollowCamera;

    // Camera-angle setting; the setter stores max(value, 0) and flushes.
    int cameraAngle();
    void cameraAngle(int value);

    // Theme index. The setter wraps it into the theme list (negative → 0), stores it,
    // raises LevelThemeUpdated and applies the theme with the current sky.
    int levelTheme();
    void levelTheme(int value);

    // Saved sky id (a stored 0 reads as 2, stored at once). The setter normalises, stores,
    // raises LevelThemeSkyHDRUpdated, shows the sky and rebuilds the portal view.
    int levelThemeSkyHDRCurrrent();
    void levelThemeSkyHDRCurrrent(int id);
    // Sky shown now (a preview while the carousel browses); falls back to the saved sky.
    int levelThemeSkyHDRSelect();
    void levelThemeSkyHDRSelect(int id);

    // k ≥ 0: show extra-level entry k's sky and theme; −1: back to the saved sky.
    void SetLevelThemeExtraLevel(int themeId);

    // The theme applied now: the active extra-level entry's first theme, else the list's
    // theme at levelTheme(); null when there is none (an authoring error).
    const LevelTheme* currentLevelTheme();
    CharacterSky* currentSky();
    CharacterSky* selectedSky();
    int skyCount();
    // The active sky skins under skiesPrefab in hierarchy order (read once).
    const std::vector<CharacterSky*>& characterSkies();
    // Every sky skin under skiesPrefab, inactive ones included (the portal view's list).
    std::vector<CharacterSky*> allSkies() const;
    const std::vector<LevelTheme>& levelThemes() const;
    int levelThemeCount() const;

    // Applies the current theme; with select false it also shows the saved sky.
    void SetTheme(bool select);

    // Sky id after normalisation (below 2 or past the skies → 1).
    int NormalizeSkyId(int id);

private:
    SmoothFollowCamera* followCamera();

    int _cameraAngle = -1;
    std::vector<CharacterSky*> _characterSkies;
    bool _characterSkiesBuilt = false;
    int _levelThemeSkyHDRCurrent = -1;
    int _levelThemeSkyHDRSelect = -1;
    int _levelTheme = -1;
    bool _missingThemeLogged = false;
};

}  // namespace com::quivo::game
