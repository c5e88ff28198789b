/*
 * Turns game events such as level starts, skin unlocks and advert views into named analytics
 * events and passes them to one shared service, by default a JSON-lines file. Each logging method
 * first asks Ready: a disabled wrapper drops the call, and one that is not yet initialized stores
 * it for a routine to repeat later. The component also forwards pauses and resumes as session
 * changes, and reports engine exceptions by listening to the log. Awake settles which wrapper is
 * the instance before it starts the service.
 */
#include "game/services/AppMetrica.h"

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "game/flow/LevelManager.h"
#include "game/services/JsonLinesAnalytics.h"

using com::quivo::game::AnalyticsEvent;
using com::quivo::game::AnalyticsService;

CIRRUS_REFLECT(AppMetrica) {
    t.Field("enable", &AppMetrica::enable)
        .Field("ExceptionsReporting", &AppMetrica::ExceptionsReporting)
        .Field("SessionTimeoutSec", &AppMetrica::SessionTimeoutSec)
        .Field("Logs", &AppMetrica::Logs)
        .Field("HandleFirstActivationAsUpdate", &AppMetrica::HandleFirstActivationAsUpdate)
        .Field("StatisticsSending", &AppMetrica::StatisticsSending);
}

namespace {
// One slot for the whole process, not one per component, so a service set before a scene loads is
// still there when the wrapper wakes.
std::shared_ptr<AnalyticsService>& ServiceSlot() {
    static std::shared_ptr<AnalyticsService> service;
    return service;
}

// Used for log text; the events themselves carry the bool.
std::string BoolText(bool b) { return b ? "True" : "False"; }

// Falls back to 0 when there is no level manager, so adverts can be reported outside a level.
int ProgressIndex() {
    com::quivo::game::LevelManager* levels = com::quivo::game::LevelManager::Instance();
    return levels ? levels->levelId() : 0;
}

// The engine's lines that report an exception caught at a component hook or in a routine.
bool IsExceptionLine(const std::string& line) {
    // Searching backwards from position 0 makes this a prefix test: "Exception in X" matches, "An
    // Exception in X" does not. The texts must stay equal to the ones the engine logs.
    return line.rfind("Exception in ", 0) == 0 || line.rfind("Routine stopped by an exception", 0) == 0;
}
}  // namespace

// Setting null brings the default service back at the next use. A reference from Service() may not
// survive this call, which is why the methods here fetch the service anew each time.
void AppMetrica::SetService(std::shared_ptr<AnalyticsService> service) { ServiceSlot() = std::move(service); }

AnalyticsService& AppMetrica::Service() {
    auto& slot = ServiceSlot();
    // The default is built only when nothing was set, so a test that sets its own service first
    // does not get the file service.
    if (!slot)
        slot = std::make_shared<com::quivo::game::JsonLinesAnalytics>(
            engine::Application::persistentDataPath() + "/analytics.jsonl");
    return *slot;
}

void AppMetrica::Awake() {
    // The first wrapper serves; a later one removes itself.
    if (instance && instance.get() != this) {
        // Returns before the service is started or the instance is replaced, so a duplicate leaves
        // the first wrapper's state alone.
        engine::Destroy(this);
        return;
    }
    // Set even when analytics is disabled: callers still find the instance, and Ready turns their
    // events away.
    instance = this;
    if (!enable) return;
    if (!s_isInitialized) ActivateService();
    // Calls made before this point were stored by Ready; the routine repeats them now that the
    // service is active.
    StartCoroutine(ReleaseHeldEvents());
}

void AppMetrica::ActivateService() {
    // Must be set before the held calls are repeated, otherwise Ready would store them again.
    s_isInitialized = true;
    Service();  // the desktop service needs nothing more than its file
    if (Logs)
        engine::Log::Info("Analytics active (session timeout " + std::to_string(SessionTimeoutSec) + " s)");
}

engine::Routine AppMetrica::ReleaseHeldEvents() {
    // Waits for initialization, but gives up once more than 5 seconds of frame time have been
    // added. When the flag is already set, as after Awake, the loop is skipped and the held calls
    // go out without a wait.
    while (!s_isInitialized && exitStartedTimer <= 5.0f) {
        co_await engine::NextFrame();
        exitStartedTimer += engine::Time::deltaTime();
    }
    // After a timeout, say 4.9 + 0.2 = 5.1, the calls stay in the list for a later run of this
    // routine.
    if (exitStartedTimer < 5.0f) {
        std::vector<std::function<void()>> held;
        // Emptying the list first matters because each action calls its logging method again. If
        // one were stored anew, it would go into the empty list and not into the one being walked.
        held.swap(delegates);
        for (auto& action : held) action();
    }
    exitStartedTimer = 0.0f;
}

void AppMetrica::Start() {
    if (enable) Service().ResumeSession();
}

void AppMetrica::OnEnable() {
    // A sink number of 0 or more means one is already installed; a second would report each
    // exception twice.
    if (!enable || !ExceptionsReporting || logSink >= 0) return;
    // The sink holds a bare pointer to this component, so it has to be removed before the
    // component goes away. Both switches are tested again for each line, so turning one off takes
    // effect at once, while turning one on needs another OnEnable if no sink was installed.
    logSink = engine::Log::AddSink([this](engine::LogLevel level, const std::string& line) {
        if (level == engine::LogLevel::Error && enable && ExceptionsReporting && IsExceptionLine(line))
            Service().ReportError(line, "");
    });
}

void AppMetrica::OnDisable() {
    if (logSink >= 0) engine::Log::RemoveSink(logSink);
    logSink = -1;
}

void AppMetrica::OnDestroy() {
    // Repeats the removal in case the sink is still installed; with logSink at -1 it does nothing.
    OnDisable();
    // A duplicate that is being destroyed must not clear the reference to the wrapper that serves.
    if (instance.get() == this) instance.Reset();
}

void AppMetrica::OnApplicationPause(bool pauseStatus) {
    // Repeated notices of the same state are dropped, so the service does not get two pauses in a
    // row from here.
    if (pauseStatus == _actualPauseStatus) return;
    // Recorded before the enable test, so the state stays correct while analytics is switched off.
    _actualPauseStatus = pauseStatus;
    if (!enable) return;
    if (pauseStatus)
        Service().PauseSession();
    else
        Service().ResumeSession();
}

// True means the caller may report now. On false the caller just returns: the event was either
// dropped because analytics is disabled or stored as `again`, which repeats the whole call with
// its original arguments.
bool AppMetrica::Ready(std::function<void()> again) {
    if (!enable) return false;
    if (!s_isInitialized) {
        delegates.push_back(std::move(again));
        return false;
    }
    return true;
}

// Does not check the state itself, so callers go through Ready first. With flush the service is
// asked to send its buffer at once; without it the event leaves whenever the service chooses.
void AppMetrica::Report(const AnalyticsEvent& event, bool flush) {
    Service().ReportEvent(event);
    if (flush) Service().SendEventsBuffer();
}

void AppMetrica::LogUnlockLevelExtra(const std::string& level_number, const std::string& leveltype) {
    // The capture copies the strings although the parameters are references, so the stored call
    // stays valid after the caller's strings are gone. The other logging methods rely on the same.
    if (!Ready([=, this] { LogUnlockLevelExtra(level_number, leveltype); })) return;
    Report({"level_extra_unlock", {{"level_number", level_number}, {"level_type", leveltype}}}, true);
    engine::Log::Info("Metrica Level Unlock_" + leveltype + "_" + level_number);
}

void AppMetrica::LogUnlockAchivement(const std::string& skinName, const std::string& skinType,
                                     const std::string& unlock_type) {
    if (!Ready([=, this] { LogUnlockAchivement(skinName, skinType, unlock_type); })) return;
    Report({"skin_unlock", {{"skin_name", skinName}, {"skin_type", skinType}, {"unlock_type", unlock_type}}},
           false);
}

void AppMetrica::TryAchivement(const std::string& skinName, const std::string& skinType,
                               const std::string& try_type) {
    if (!Ready([=, this] { TryAchivement(skinName, skinType, try_type); })) return;
    Report({"skin_try", {{"skin_name", skinName}, {"skin_type", skinType}, {"try_type", try_type}}}, false);
}

void AppMetrica::LogRateUs(int rate, const std::string& level_number) {
    if (!Ready([=, this] { LogRateUs(rate, level_number); })) return;
    Report({"rate_Us", {{"rate_result", rate}, {"level_number", level_number}}}, true);
}

void AppMetrica::LogInAppUpdateAndroid(const std::string& version) {
    if (!Ready([=, this] { LogInAppUpdateAndroid(version); })) return;
    Report({"app_update_android", {{"version", version}}}, true);
}

void AppMetrica::LogVideoAvailableAds(const std::string& ad_type, const std::string& placement,
                                      const std::string& result, bool connection) {
    if (!Ready([=, this] { LogVideoAvailableAds(ad_type, placement, result, connection); })) return;
    // A map is used for the comparison only; the event below lists its parameters separately, in
    // the order they should appear.
    const std::map<std::string, AnalyticsEvent::Value> dict{
        {"ad_type", ad_type}, {"placement", placement}, {"result", result}, {"connection", connection}};
    // Read when the event is really reported, so a held call is matched against the level current
    // at its release.
    const int index = ProgressIndex();
    // The same answer again in the same level is reported once.
    if (!videoAvailableAdsDict.empty() && index == videoAvailableAdsLevelId && dict == videoAvailableAdsDict)
        return;
    // Only the latest answer is remembered: A, A, B, A in one level reports A, B, A. A new level
    // index also lets the same answer through again.
    videoAvailableAdsDict = dict;
    videoAvailableAdsLevelId = index;
    Report({"video_ads_available",
            {{"ad_type", ad_type}, {"placement", placement}, {"result", result}, {"connection", connection}}},
           true);
    engine::Log::Info("video_ads_available_" + ad_type + "_" + placement + "_" + result + "_" +
                      BoolText(connection));
}

void AppMetrica::LogVideoStartedAds(const std::string& ad_type, const std::string& placement,
                                    const std::string& result, bool connection) {
    if (!Ready([=, this] { LogVideoStartedAds(ad_type, placement, result, connection); })) return;
    Report({"video_ads_started",
            {{"ad_type", ad_type}, {"placement", placement}, {"result", result}, {"connection", connection}}},
           true);
    engine::Log::Info("video_ads_started_" + ad_type + "_" + placement + "_" + result + "_" +
                      BoolText(connection));
}

void AppMetrica::LogVideoWatchAds(const std::string& ad_type, const std::string& placement,
                                  const std::string& result, bool connection, int level_number,
                                  int level_count, int level_loop, bool level_random,
                                  const std::string& level_type) {
    if (!Ready([=, this] {
            LogVideoWatchAds(ad_type, placement, result, connection, level_number, level_count, level_loop,
                             level_random, level_type);
        }))
        return;
    Report({"video_ads_watch",
            {{"ad_type", ad_type},
             {"placement", placement},
             {"result", result},
             {"connection", connection},
             {"level_number", level_number},
             {"level_loop", level_loop},
             {"level_count", level_count},
             {"level_random", level_random},
             {"level_type", level_type}}},
           true);
    // The line leaves out level_count, which only the event carries. Level 3, loop 0, not random,
    // type "normal" ends in "_3_0_False_normal".
    engine::Log::Info("video_ads_watch_" + ad_type + "_" + placement + "_" + result + "_" +
                      BoolText(connection) + "_" + std::to_string(level_number) + "_" +
                      std::to_string(level_loop) + "_" + BoolText(level_random) + "_" + level_type);
}

// Writes to the log only; the event has already been sent by the caller. A parameter "connection"
// holding true appears as "connection : True". The last branch takes the value as a bool, so a
// further type in AnalyticsEvent::Value needs its own branch, or std::get throws.
void AppMetrica::LogParameters(const std::string& first, const AnalyticsEvent& event) {
    engine::Log::Info(first);
    for (const auto& [key, value] : event.parameters) {
        std::string text;
        if (const auto* s = std::get_if<std::string>(&value))
            text = *s;
        else if (const auto* i = std::get_if<int>(&value))
            text = std::to_string(*i);
        else
            text = BoolText(std::get<bool>(value));
        engine::Log::Info(key + " : " + text);
    }
}

void AppMetrica::LogLevelStart(const com::quivo::game::LevelDatas& d) {
    if (!Ready([=, this] { LogLevelStart(d); })) return;
    // Kept in a variable because it is used twice: reported first, then written to the log
    // parameter by parameter.
    AnalyticsEvent event{"level_start",
                         {{"level_number", d.level_number},
                          {"level_type", d.level_type},
                          {"level_count", d.level_count},
                          {"level_loop", d.level_loop},
                          {"level_random", d.level_random},
                          {"level_replay", d.level_replay},
                          {"level_coin_total", d.level_coin_total},
                          {"level_health_total", d.level_health_total},
                          {"level_world", d.level_world},
                          {"level_trail", d.level_trail},
                          {"level_ball", d.level_ball},
                          {"level_camera", d.level_camera}}};
    Report(event, true);
    LogParameters("Metrica Level Start_" + std::to_string(d.level_number), event);
}

void AppMetrica::LogLevelEnd(const com::quivo::game::LevelDatas& d) {
    if (!Ready([=, this] { LogLevelEnd(d); })) return;
    // Some keys differ from level_start although the source field is the same: level_replay is
    // sent as "replay" here and as "level_replay" there. Whoever reads the events depends on these
    // names.
    AnalyticsEvent event{"level_finish",
                         {{"level_number", d.level_number},
                          {"level_type", d.level_type},
                          {"level_loop", d.level_loop},
                          {"level_count", d.level_count},
                          {"level_random", d.level_random},
                          {"replay", d.level_replay},
                          {"continue", d.level_continue},
                          {"level_health_down", d.level_health_down},
                          {"level_health_up", d.level_health_up},
                          {"level_coin_up", d.level_coin_up},
                          {"level_health_total", d.level_health_total},
                          {"time", d.level_time},
                          {"result", d.level_result}}};
    Report(event, true);
    LogParameters("Metrica Level End_" + std::to_string(d.level_number), event);
}
