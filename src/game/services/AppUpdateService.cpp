/*
 * Keeps the process-wide update service in one function-local slot that Current and Install share,
 * and plays back the queued answers of the scripted service, which calls back before its methods
 * return.
 */
#include "game/services/AppUpdateService.h"

namespace com::quivo::game {

namespace {
std::shared_ptr<AppUpdateService>& Slot() {
    static std::shared_ptr<AppUpdateService> service;
    return service;
}
}  // namespace

AppUpdateService& AppUpdateService::Current() {
    if (!Slot()) Slot() = std::make_shared<NoAppUpdateService>();
    return *Slot();
}

void AppUpdateService::Install(std::shared_ptr<AppUpdateService> service) { Slot() = std::move(service); }

void ScriptedAppUpdateService::RequestUpdateInfo(std::function<void(bool, const AppUpdateInfo&)> done) {
    ++queries;
    // With no answer queued, this default goes out: ok false and an info offering nothing.
    Answer answer{false, {}};
    if (!answers.empty()) {
        answer = answers.front();
        answers.pop_front();
    }
    done(answer.ok, answer.info);
}

void ScriptedAppUpdateService::StartUpdate(const AppUpdateInfo&, bool immediate, bool allowAssetPackDeletion,
                                           std::function<void(AppUpdateStatus)> done) {
    ++updatesStarted;
    lastImmediate = immediate;
    lastAllowDeletion = allowAssetPackDeletion;
    // The result once the queue is empty.
    AppUpdateStatus status = AppUpdateStatus::Canceled;
    if (!requestResults.empty()) {
        status = requestResults.front();
        requestResults.pop_front();
    }
    done(status);
}

void ScriptedAppUpdateService::CompleteUpdate(std::function<void()> done) {
    ++completions;
    done();
}

}  // namespace com::quivo::game
