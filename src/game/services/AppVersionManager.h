#pragma once
// Remembers which version of the game last ran ("APP_VERSION") and flags the first run of a
// new version, which the game flow reads once at start. Drives the store's in-app update
// (AppUpdateService): a background check when it starts (at most three store queries and ten
// retries without network, 5 s apart, per run), a flexible or immediate update when the start
// menu asks (UpdateShowMenu), and the installation of a downloaded one (UpdateFlexibleComplete).
// On desktop the store's stand-in offers nothing, so both update flags stay false there.
//
// Lifetime: one per scene (SceneSingleton).
#include <memory>
#include <string>

#include "engine/time/Routine.h"
#include "game/foundation/SceneSingleton.h"
#include "game/services/AppUpdateService.h"

namespace com::quivo::game {

class AppVersionManager : public SceneSingleton<AppVersionManager> {
public:
    static inline const std::string APP_VERSION_KEY = "APP_VERSION";

    // First run of a new version; the game flow clears it after use.
    bool appVersionNew = false;
    // The store offers an update / a background-downloaded update waits to be installed.
    bool updateAvaibleAndroid = false;
    bool updateCompleteFlexible = false;
    // The store's last answer, and whether there is one.
    AppUpdateInfo appUpdateInfoResult;
    bool hasUpdateInfo = false;
    int tryInternetCount = 0;  // consecutive checks without network
    int tryUpdateCount = 0;    // store queries made in this run

    // The version that last ran ("0" on a fresh install).
    const std::string& appVersion();
    void appVersion(const std::string& value);

    // Starts an update with the store's last answer: 0 flexible, 1 flexible allowing the
    // store's cleanup, 2 immediate, 3 immediate allowing cleanup; others start nothing.
    // Clears both update flags first, for every option.
    void UpdateShowMenu(int option);
    // Installs a downloaded flexible update (the store restarts the app); logs "Completed_2".
    void UpdateFlexibleComplete();
    // Erases every stored preference (progress, wallets, settings); nothing in play calls it.
    void DeleteAllPreferences();

    void Awake() override;
    void Start() override;

private:
    // Waits `wait` s, then queries the store when the network is up, or checks again later.
    void CheckForUpdateInternetConnections(float wait);
    engine::Routine CheckForUpdateInternetConnectionsRoutine(float wait);
    engine::Routine UpdateInfoQuery();
    engine::Routine FlexibleUpdate(bool allowAssetPackDeletion);
    engine::Routine ImmediateUpdate(bool allowAssetPackDeletion);
    engine::Routine CompleteFlexibleUpdate();

    std::string _AppVersion;  // empty: not read yet
    engine::Coroutine CheckForUpdateInternetConnectionsCo;
};

}  // namespace com::quivo::game
