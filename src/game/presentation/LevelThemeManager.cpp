/*
 * Keeps the chosen camera angle, theme and sky in the preferences and pushes the look into the
 * shared materials, sun, fog and cameras. Getters read a preference when their cached field is
 * negative; setters update the cache and save before anything else reacts. Theme and sky are
 * applied together: SetTheme(false) selects the saved sky, which calls SetTheme(true), and that
 * flag ends the mutual call. A valid extra-level entry takes precedence over the ordinary sky
 * material, and over the ordinary theme if it has one of its own.
 */
#include "game/presentation/LevelThemeManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Graphic.h"
#include "game/camera/SmoothFollowCamera.h"
#include "game/skins/CharacterSky.h"

namespace com::quivo::game {

using engine::PlayerPrefs;

engine::RunEvent<int> LevelThemeManager::LevelThemeUpdated{[](int) {}};
engine::RunEvent<int> LevelThemeManager::LevelThemeSkyHDRUpdated{[](int) {}};

CIRRUS_REFLECT(LevelThemeManager) {
    t.Field("initialCameraAngle", &LevelThemeManager::initialCameraAngle)
        .Field("initialLevelTheme", &LevelThemeManager::initialLevelTheme)
        .Field("initialLevelSkyTheme", &LevelThemeManager::initialLevelSkyTheme)
        .Field("skiesPrefab", &LevelThemeManager::skiesPrefab)
        .Field("levelThemeContainer", &LevelThemeManager::levelThemeContainer)
        .Field("levelThemeExtraLevels", &LevelThemeManager::levelThemeExtraLevels)
        .Field("levelThemeExtraLevelId", &LevelThemeManager::levelThemeExtraLevelId)
        .Field("sun", &LevelThemeManager::sun)
        .Field("cameras", &LevelThemeManager::cameras)
        .Field("platformMaterials1", &LevelThemeManager::platformMaterials1)
        .Field("platformMaterials2", &LevelThemeManager::platformMaterials2)
        .Field("platformMaterials3", &LevelThemeManager::platformMaterials3)
        .Field("fenceMaterials1", &LevelThemeManager::fenceMaterials1)
        .Field("fenceMaterials2", &LevelThemeManager::fenceMaterials2)
        .Field("fenceMaterials3", &LevelThemeManager::fenceMaterials3)
        .Field("bannerMaterials1", &LevelThemeManager::bannerMaterials1)
        .Field("finishBannerMaterials1", &LevelThemeManager::finishBannerMaterials1)
        .Field("arrowMaterials1", &LevelThemeManager::arrowMaterials1)
        .Field("cubeMaterials1", &LevelThemeManager::cubeMaterials1)
        .Field("cubeMaterials2", &LevelThemeManager::cubeMaterials2)
        .Field("cubeMaterials3", &LevelThemeManager::cubeMaterials3)
        .Field("characterMaterials", &LevelThemeManager::characterMaterials)
        .Field("tabToPlayButtons", &LevelThemeManager::tabToPlayButtons)
        .Field("smoothFollowCamera", &LevelThemeManager::smoothFollowCamera)
        .Method("SetLevelThemeExtraLevel", &LevelThemeManager::SetLevelThemeExtraLevel)
        .Method("SetTheme", &LevelThemeManager::SetTheme);
}

int LevelThemeManager::cameraAngle() {
    if (_cameraAngle < 0) _cameraAngle = PlayerPrefs::GetInt(CAMERA_ANGLE, initialCameraAngle);
    return _cameraAngle;
}

void LevelThemeManager::cameraAngle(int value) {
    // A negative value must not be stored, because the getter would take it for "not loaded" and
    // read the preference again on each call.
    _cameraAngle = std::max(value, 0);
    PlayerPrefs::SetInt(CAMERA_ANGLE, _cameraAngle);
    PlayerPrefs::Save();
}

int LevelThemeManager::levelTheme() {
    if (_levelTheme < 0) _levelTheme = PlayerPrefs::GetInt(LEVEL_THEME_KEY, initialLevelTheme);
    return _levelTheme;
}

void LevelThemeManager::levelTheme(int value) {
    const int count = levelThemeCount();
    if (value < 0) value = 0;
    // Wraps past the end of the list: with 5 themes, 7 becomes 2. With no themes loaded the value
    // is kept as given, which also avoids a division by zero.
    if (count > 0 && value >= count) value %= count;
    _levelTheme = value;
    PlayerPrefs::SetInt(LEVEL_THEME_KEY, value);
    PlayerPrefs::Save();
    // Handlers already read the new value from levelTheme(), but the materials still show the old
    // theme until SetTheme runs below.
    LevelThemeUpdated.Raise(value);
    SetTheme(false);
}

// Ids from 2 up to the last sky stay as they are, and anything else becomes 1. With 6 skies, 5
// stays 5, while 6, 0 and −3 all become 1.
int LevelThemeManager::NormalizeSkyId(int id) {
    if (id < 2 || id >= skyCount()) return 1;
    return id;
}

// A plain read can have effects: a stored 0 goes through the setter, which saves, raises the event
// and applies the sky. The setter fills the cached field before it raises anything, so a nested
// read finds a valid id and does not start over.
int LevelThemeManager::levelThemeSkyHDRCurrrent() {
    if (_levelThemeSkyHDRCurrent < 0) {
        _levelThemeSkyHDRCurrent = PlayerPrefs::GetInt(LEVEL_THEME_SKY_HDR_KEY, initialLevelSkyTheme);
        // Sky 0 is not a choice: old saves holding it move to the first real sky.
        if (_levelThemeSkyHDRCurrent == 0) levelThemeSkyHDRCurrrent(2);
    }
    return _levelThemeSkyHDRCurrent;
}

void LevelThemeManager::levelThemeSkyHDRCurrrent(int id) {
    id = NormalizeSkyId(id);
    _levelThemeSkyHDRCurrent = id;
    PlayerPrefs::SetInt(LEVEL_THEME_SKY_HDR_KEY, id);
    PlayerPrefs::Save();
    LevelThemeSkyHDRUpdated.Raise(id);
    levelThemeSkyHDRSelect(id);
    // Comes after the selection, so the camera rig is set up with the new sky already in place.
    if (SmoothFollowCamera* rig = followCamera()) rig->PortalSetup();
}

// Until a sky has been selected for display, the saved choice stands in for it.
int LevelThemeManager::levelThemeSkyHDRSelect() {
    return _levelThemeSkyHDRSelect < 0 ? levelThemeSkyHDRCurrrent() : _levelThemeSkyHDRSelect;
}

// Shows a sky without saving it: the preference and the current id stay as they were, so a sky can
// be previewed and later undone by selecting the current id again.
void LevelThemeManager::levelThemeSkyHDRSelect(int id) {
    id = NormalizeSkyId(id);
    _levelThemeSkyHDRSelect = id;
    std::shared_ptr<engine::Material> material;
    // The id may be out of range or point at an empty slot; both cases fall back to the ordinary
    // sky.
    const bool extra = levelThemeExtraLevelId >= 0 &&
                       levelThemeExtraLevelId < static_cast<int>(levelThemeExtraLevels.size()) &&
                       levelThemeExtraLevels[levelThemeExtraLevelId];
    if (extra) {
        material = levelThemeExtraLevels[levelThemeExtraLevelId]->material;
    } else if (CharacterSky* sky = selectedSky()) {
        material = sky->material;
    }
    // A sky without a material leaves the previous skybox showing.
    if (material) engine::RenderSettings::skybox = material;
    // With linear fog, the negative start means that fog is already 25/425, about 6 %, at the
    // camera itself.
    engine::RenderSettings::fogStartDistance = -25.0f;
    engine::RenderSettings::fogEndDistance = 400.0f;
    // The far plane lies 10 units beyond the end of the fog, so objects are fully fogged before
    // they are clipped.
    if (engine::Camera* main = engine::Camera::main()) main->farClipPlane(410.0f);
    SetTheme(true);
}

void LevelThemeManager::SetLevelThemeExtraLevel(int themeId) {
    // Stored first, because the selection below reads it to choose both material and theme.
    levelThemeExtraLevelId = themeId;
    if (themeId < 0)
        levelThemeSkyHDRSelect(levelThemeSkyHDRCurrrent());
    else
        levelThemeSkyHDRSelect(2);
}

// Looks at the extra-level entry first and uses the first theme of its list; an entry with no
// themes still supplies its sky material while the theme comes from the ordinary list. A saved
// index beyond that list gives null. The pointer leads into the owning list, so it must not be
// kept across a change of that list.
const LevelTheme* LevelThemeManager::currentLevelTheme() {
    if (levelThemeExtraLevelId >= 0 &&
        levelThemeExtraLevelId < static_cast<int>(levelThemeExtraLevels.size())) {
        CharacterSky* entry = levelThemeExtraLevels[levelThemeExtraLevelId].get();
        if (entry && !entry->levelThemes.empty()) return &entry->levelThemes.front();
    }
    const int index = levelTheme();
    const auto& themes = levelThemes();
    if (index >= 0 && index < static_cast<int>(themes.size())) return &themes[index];
    return nullptr;
}

// Sky ids are indices into this filtered list, so switching a sky off in the prefab moves the
// later ones down by one, and saved ids then name different skies. The result is cached even when
// empty, so skiesPrefab must be set before the first call.
const std::vector<CharacterSky*>& LevelThemeManager::characterSkies() {
    if (!_characterSkiesBuilt) {
        _characterSkiesBuilt = true;
        _characterSkies.clear();
        for (CharacterSky* sky : allSkies())
            if (sky->gameObject()->activeSelf()) _characterSkies.push_back(sky);
    }
    return _characterSkies;
}

std::vector<CharacterSky*> LevelThemeManager::allSkies() const {
    if (!skiesPrefab) return {};
    return skiesPrefab->GetComponentsInChildren<CharacterSky>(true);
}

int LevelThemeManager::skyCount() { return static_cast<int>(characterSkies().size()); }

// The saved sky, which differs from selectedSky() during a preview; null if the id has no entry in
// the list.
CharacterSky* LevelThemeManager::currentSky() {
    const int id = levelThemeSkyHDRCurrrent();
    const auto& skies = characterSkies();
    return id >= 0 && id < static_cast<int>(skies.size()) ? skies[id] : nullptr;
}

CharacterSky* LevelThemeManager::selectedSky() {
    const int id = levelThemeSkyHDRSelect();
    const auto& skies = characterSkies();
    return id >= 0 && id < static_cast<int>(skies.size()) ? skies[id] : nullptr;
}

const std::vector<LevelTheme>& LevelThemeManager::levelThemes() const {
    // The function returns a reference, so the empty list has to outlive the call.
    static const std::vector<LevelTheme> none;
    return levelThemeContainer ? levelThemeContainer->levelThemes : none;
}

int LevelThemeManager::levelThemeCount() const { return static_cast<int>(levelThemes().size()); }

namespace {

// Writes to the material objects themselves, so everything drawn with one of them changes. Empty
// slots are skipped, and a null texture is passed on.
void SetMainTextures(const std::vector<std::shared_ptr<engine::Material>>& materials,
                     const std::shared_ptr<engine::Texture2D>& texture) {
    for (const auto& material : materials)
        if (material) material->mainTexture(texture);
}

}  // namespace

void LevelThemeManager::SetTheme(bool select) {
    if (const LevelTheme* theme = currentLevelTheme()) {
        if (sun) {
            sun->transform()->localRotation(engine::Quaternion::Euler(theme->sunRotation));
            if (auto* light = sun->GetComponent<engine::Light>()) {
                light->color = theme->sunColor;
                light->shadowStrength = 0.75f;
            }
        }
        engine::RenderSettings::fogColor = theme->fogColor;
        for (const auto& camera : cameras)
            if (camera) camera->backgroundColor(theme->fogColor);
    } else if (!_missingThemeLogged) {
        // Logged once per manager, since SetTheme runs again with each change of theme or sky.
        engine::Log::Warning("LevelThemeManager: no level theme to apply");
        _missingThemeLogged = true;
    }
    // Ends any preview by going back to the saved sky. The nested SetTheme(true) does a full pass
    // of its own before this call continues.
    if (!select) levelThemeSkyHDRSelect(levelThemeSkyHDRCurrrent());
    // Evaluated again: showing the sky may have switched to an extra-level entry's theme.
    const LevelTheme* theme = currentLevelTheme();
    if (!theme) return;
    SetMainTextures(platformMaterials1, theme->platformTexture1);
    SetMainTextures(platformMaterials2, theme->platformTexture2);
    SetMainTextures(platformMaterials3, theme->platformTexture3);
    SetMainTextures(fenceMaterials1, theme->fenceTexture1);
    SetMainTextures(fenceMaterials2, theme->fenceTexture2);
    SetMainTextures(fenceMaterials3, theme->fenceTexture3);
    SetMainTextures(bannerMaterials1, theme->bannerTexture1);
    SetMainTextures(finishBannerMaterials1, theme->finishBannerTexture1);
    for (const auto& material : arrowMaterials1)
        if (material) material->SetColor("_Color", theme->arrow1Color);
    for (const auto& graphic : tabToPlayButtons)
        if (graphic) graphic->color = theme->tabToPlayColor;
}

// A wired reference wins; otherwise the scene is searched on each call and the result is not
// stored. Callers must expect null when there is no scene or no such camera.
SmoothFollowCamera* LevelThemeManager::followCamera() {
    if (smoothFollowCamera) return smoothFollowCamera.get();
    engine::Scene* scene = gameObject() ? gameObject()->scene() : engine::Scene::active();
    return scene ? scene->FindObjectOfType<SmoothFollowCamera>() : nullptr;
}

}  // namespace com::quivo::game
