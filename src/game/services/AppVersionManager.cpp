#include "game/services/AppVersionManager.h"

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/TypeRegistry.h"

namespace com::quivo::game {

CIRRUS_REFLECT(AppVersionManager) {
    t.Method("UpdateShowMenu", &AppVersionManager::UpdateShowMenu)
        .Method("UpdateFlexibleComplete", &AppVersionManager::UpdateFlexibleComplete);
}

const std::string& AppVersionManager::appVersion() {
    if (_AppVersion.empty()) _AppVersion = engine::PlayerPrefs::GetString(APP_VERSION_KEY, "0");
    return _AppVersion;
}

void AppVersionManager::appVersion(const std::string& value) {
    _AppVersion = value;
    engine::PlayerPrefs::SetString(APP_VERSION_KEY, value);
}

void AppVersionManager::Awake() {
    const std::string running = engine::Application::version();
    if (appVersion() != running) {
        appVersionNew = true;
        appVersion(running);
    }
}

void AppVersionManager::UpdateShowMenu(int option) {
    updateAvaibleAndroid = false;
    updateCompleteFlexible = false;
    // Options 0 to 3 would hand the store's last answer to its update service; this build
    // has none, so nothing starts.
    (void)option;
}

void AppVersionManager::UpdateFlexibleComplete() {
    engine::Log::Info("Completed_2");
    // The store would install the downloaded update and restart the app here.
}

}  // namespace com::quivo::game
