#pragma once
// Remembers which version of the game last ran ("APP_VERSION") and flags the first run of a
// new version, which the game flow reads once at start. Holds the in-app update flags the
// start menu reads; the store's update service itself exists only on Android.
#include <string>

#include "game/foundation/SceneSingleton.h"

namespace com::quivo::game {

class AppVersionManager : public SceneSingleton<AppVersionManager> {
public:
    static inline const std::string APP_VERSION_KEY = "APP_VERSION";

    // First run of a new version; the game flow clears it after use.
    bool appVersionNew = false;
    // The store offers an update / a background-downloaded update waits to be installed.
    // There is no in-app update service on the desktop build, so both stay false there.
    bool updateAvaibleAndroid = false;
    bool updateCompleteFlexible = false;

    // The version that last ran ("0" on a fresh install).
    const std::string& appVersion();
    void appVersion(const std::string& value);

    // Starts an update with the store's last answer: 0 flexible, 1 flexible allowing the
    // store's cleanup, 2 immediate, 3 immediate allowing cleanup; others start nothing.
    // Clears both update flags first, for every option.
    void UpdateShowMenu(int option);
    // Installs a downloaded flexible update (the store restarts the app); logs "Completed_2".
    void UpdateFlexibleComplete();

    void Awake() override;

private:
    std::string _AppVersion;  // empty: not read yet
};

}  // namespace com::quivo::game
