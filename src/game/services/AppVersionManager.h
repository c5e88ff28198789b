#pragma once
// Remembers which version of the game last ran ("APP_VERSION") and flags the first run of a
// new version, which the game flow reads once at start.
#include <string>

#include "game/foundation/SceneSingleton.h"

namespace com::quivo::game {

class AppVersionManager : public SceneSingleton<AppVersionManager> {
public:
    static inline const std::string APP_VERSION_KEY = "APP_VERSION";

    // First run of a new version; the game flow clears it after use.
    bool appVersionNew = false;

    // The version that last ran ("0" on a fresh install).
    const std::string& appVersion();
    void appVersion(const std::string& value);

    void Awake() override;

private:
    std::string _AppVersion;  // empty: not read yet
};

}  // namespace com::quivo::game
