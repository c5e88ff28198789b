#pragma once
// The app store's in-app update service: asked whether an update is offered, it starts a
// flexible (background download) or an immediate update and installs a downloaded one.
// Every answer comes later, on the main thread. The desktop build has no store: its stand-in
// (NoAppUpdateService) answers "no update"; tests script the answers (ScriptedAppUpdateService).
#include <deque>
#include <functional>
#include <memory>

namespace com::quivo::game {

enum class AppUpdateStatus { Unknown, Pending, Downloading, Downloaded, Canceled, Failed };

// The store's answer to an update query.
struct AppUpdateInfo {
    bool updateAvailable = false;
    AppUpdateStatus status = AppUpdateStatus::Unknown;  // of an update already started
};

class AppUpdateService {
public:
    virtual ~AppUpdateService() = default;
    // done(ok, info): ok false when the store could not be asked.
    virtual void RequestUpdateInfo(std::function<void(bool ok, const AppUpdateInfo&)> done) = 0;
    // done(status of the request): Downloaded, Canceled or Failed.
    virtual void StartUpdate(const AppUpdateInfo& info, bool immediate, bool allowAssetPackDeletion,
                             std::function<void(AppUpdateStatus)> done) = 0;
    // Installs a downloaded update (the store restarts the app); done when it has been asked.
    virtual void CompleteUpdate(std::function<void()> done) = 0;

    // The service the game uses: the desktop stand-in unless another was installed.
    static AppUpdateService& Current();
    static void Install(std::shared_ptr<AppUpdateService> service);
};

// No store on this platform: nothing is ever offered.
class NoAppUpdateService : public AppUpdateService {
public:
    void RequestUpdateInfo(std::function<void(bool, const AppUpdateInfo&)> done) override { done(true, {}); }
    void StartUpdate(const AppUpdateInfo&, bool, bool, std::function<void(AppUpdateStatus)> done) override {
        done(AppUpdateStatus::Failed);
    }
    void CompleteUpdate(std::function<void()> done) override { done(); }
};

// Scripted answers for tests: queries pop `answers` (an empty list answers "not asked"),
// started updates pop `requestResults` (Canceled once they run out).
class ScriptedAppUpdateService : public AppUpdateService {
public:
    struct Answer {
        bool ok = true;
        AppUpdateInfo info;
    };
    std::deque<Answer> answers;
    std::deque<AppUpdateStatus> requestResults;
    int queries = 0, updatesStarted = 0, completions = 0;
    bool lastImmediate = false, lastAllowDeletion = false;

    void RequestUpdateInfo(std::function<void(bool, const AppUpdateInfo&)> done) override;
    void StartUpdate(const AppUpdateInfo& info, bool immediate, bool allowAssetPackDeletion,
                     std::function<void(AppUpdateStatus)> done) override;
    void CompleteUpdate(std::function<void()> done) override;
};

}  // namespace com::quivo::game
