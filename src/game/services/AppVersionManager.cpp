/*
 * Compares the running version with the stored one at Awake, then drives the store's update
 * through coroutines. Start schedules a delayed network check, which launches a query whose answer
 * lands in appUpdateInfoResult and the update flags; the menu's choice then starts an update with
 * that stored answer. Failed queries and canceled updates lead back to the same delayed check.
 * Each store call hands its callback a shared result that the waiting routine polls once per
 * frame.
 */
#include "game/services/AppVersionManager.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "game/services/AppMetrica.h"

namespace com::quivo::game {

CIRRUS_REFLECT(AppVersionManager) {
    t.Method("UpdateShowMenu", &AppVersionManager::UpdateShowMenu)
        .Method("UpdateFlexibleComplete", &AppVersionManager::UpdateFlexibleComplete)
        .Method("DeleteAllPreferences", &AppVersionManager::DeleteAllPreferences);
}

namespace {
// An answer the routines wait for.
template <class T>
struct Pending {
    bool done = false;
    T value{};
};
}  // namespace

const std::string& AppVersionManager::appVersion() {
    // Read once and cached. The "0" default differs from a normal version string, so a fresh
    // install also counts as a new version in Awake.
    if (_AppVersion.empty()) _AppVersion = engine::PlayerPrefs::GetString(APP_VERSION_KEY, "0");
    return _AppVersion;
}

void AppVersionManager::appVersion(const std::string& value) {
    _AppVersion = value;
    engine::PlayerPrefs::SetString(APP_VERSION_KEY, value);
}

void AppVersionManager::Awake() {
    const std::string running = engine::Application::version();
    // The comparison must come before the store, because the setter overwrites the only record of
    // the previous version.
    if (appVersion() != running) {
        appVersionNew = true;
        appVersion(running);
    }
}

void AppVersionManager::Start() { CheckForUpdateInternetConnections(1.0f); }

void AppVersionManager::CheckForUpdateInternetConnections(float wait) {
    // Only one check is pending at a time: a new request replaces the old one, whatever wait it
    // had left. On an inactive object the old check is still stopped but no new one starts.
    StopCoroutine(CheckForUpdateInternetConnectionsCo);
    CheckForUpdateInternetConnectionsCo = {};
    if (gameObject()->activeInHierarchy())
        CheckForUpdateInternetConnectionsCo = StartCoroutine(CheckForUpdateInternetConnectionsRoutine(wait));
}

engine::Routine AppVersionManager::CheckForUpdateInternetConnectionsRoutine(float wait) {
    co_await engine::WaitForSecondsRealtime(wait);
    if (engine::Application::internetReachability() != engine::NetworkReachability::NotReachable) {
        tryInternetCount = 0;
        // Counts 0, 1 and 2 pass, so the fourth and later checks only raise the counter. The query
        // runs as its own coroutine, so replacing the pending check does not stop it.
        if (tryUpdateCount <= 2) StartCoroutine(UpdateInfoQuery());
        tryUpdateCount += 1;
    } else {
        // Counted after the decision, so a run without network tries ten more times.
        const bool again = tryInternetCount <= 9;
        tryInternetCount += 1;
        if (again) CheckForUpdateInternetConnections(5.0f);
    }
}

engine::Routine AppVersionManager::UpdateInfoQuery() {
    // Shared by the routine and the callback, so the callback can still write to it if the routine
    // has gone. An answer given during the call ends the wait without a single frame passing.
    auto answer = std::make_shared<Pending<std::pair<bool, AppUpdateInfo>>>();
    AppUpdateService::Current().RequestUpdateInfo([answer](bool ok, const AppUpdateInfo& info) {
        answer->done = true;
        answer->value = {ok, info};
    });
    while (!answer->done) co_await engine::NextFrame();
    if (!answer->value.first) {
        // The new check passes through the same counter, so failed queries use up the three
        // allowed.
        CheckForUpdateInternetConnections(5.0f);
        co_return;
    }
    appUpdateInfoResult = answer->value.second;
    hasUpdateInfo = true;
    if (appUpdateInfoResult.updateAvailable) updateAvaibleAndroid = true;
}

void AppVersionManager::UpdateShowMenu(int option) {
    updateAvaibleAndroid = false;
    updateCompleteFlexible = false;
    if (option < 0 || option > 3 || !gameObject()->activeInHierarchy()) return;
    // Odd options allow the deletion: 3 gives true here, fails the option <= 1 test below and ends
    // in ImmediateUpdate(true).
    const bool allowDeletion = option == 1 || option == 3;
    if (option <= 1)
        StartCoroutine(FlexibleUpdate(allowDeletion));
    else
        StartCoroutine(ImmediateUpdate(allowDeletion));
}

engine::Routine AppVersionManager::FlexibleUpdate(bool allowAssetPackDeletion) {
    auto request = std::make_shared<Pending<AppUpdateStatus>>();
    AppUpdateService::Current().StartUpdate(appUpdateInfoResult, false, allowAssetPackDeletion,
                                            [request](AppUpdateStatus s) {
                                                request->done = true;
                                                request->value = s;
                                            });
    while (!request->done) co_await engine::NextFrame();
    // Remembers that this request was canceled, since the second test below reads another status:
    // the one the last query stored.
    bool canceled = false;
    if (request->value == AppUpdateStatus::Downloaded) {
        updateCompleteFlexible = true;
        engine::Log::Info("Downloaded_1");
    } else if (request->value == AppUpdateStatus::Canceled) {
        CheckForUpdateInternetConnections(30.0f);
        engine::Log::Info("Canceled_1");
        canceled = true;
    }
    if (appUpdateInfoResult.status == AppUpdateStatus::Canceled) {
        // If both statuses are Canceled, this call replaces the check scheduled above, so one
        // check follows, not two.
        CheckForUpdateInternetConnections(30.0f);
        engine::Log::Info("Canceled_2");
    } else if (appUpdateInfoResult.status == AppUpdateStatus::Downloaded) {
        updateCompleteFlexible = true;
        engine::Log::Info("Downloaded_2");
        // A canceled request is not reported as an update, even when the stored status says
        // Downloaded.
        if (!canceled)
            if (AppMetrica* metrica = AppMetrica::Instance()) metrica->LogInAppUpdateAndroid(appVersion());
    }
}

engine::Routine AppVersionManager::ImmediateUpdate(bool allowAssetPackDeletion) {
    auto request = std::make_shared<Pending<AppUpdateStatus>>();
    AppUpdateService::Current().StartUpdate(appUpdateInfoResult, true, allowAssetPackDeletion,
                                            [request](AppUpdateStatus s) {
                                                request->done = true;
                                                request->value = s;
                                            });
    while (!request->done) co_await engine::NextFrame();
    bool canceled = false;
    if (request->value == AppUpdateStatus::Canceled) {
        CheckForUpdateInternetConnections(30.0f);
        canceled = true;
    }
    // As in FlexibleUpdate, this is the last query's status, not the request's. The event is sent
    // only when neither of the two is Canceled.
    if (appUpdateInfoResult.status == AppUpdateStatus::Canceled) {
        CheckForUpdateInternetConnections(30.0f);
    } else if (!canceled) {
        if (AppMetrica* metrica = AppMetrica::Instance()) metrica->LogInAppUpdateAndroid(appVersion());
    }
}

void AppVersionManager::UpdateFlexibleComplete() {
    if (gameObject()->activeInHierarchy()) StartCoroutine(CompleteFlexibleUpdate());
}

engine::Routine AppVersionManager::CompleteFlexibleUpdate() {
    engine::Log::Info("Completed_2");
    auto done = std::make_shared<bool>(false);
    AppUpdateService::Current().CompleteUpdate([done] { *done = true; });
    while (!*done) co_await engine::NextFrame();
}

void AppVersionManager::DeleteAllPreferences() {
    engine::PlayerPrefs::DeleteAll();
    engine::PlayerPrefs::Save();
    // Drops the cached copy too; otherwise appVersion() would go on returning the erased value
    // instead of "0".
    _AppVersion.clear();
}

}  // namespace com::quivo::game
