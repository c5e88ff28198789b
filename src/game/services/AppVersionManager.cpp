#include "game/services/AppVersionManager.h"

#include "engine/platform/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/TypeRegistry.h"

namespace com::quivo::game {

CIRRUS_REFLECT(AppVersionManager) {}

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

}  // namespace com::quivo::game
