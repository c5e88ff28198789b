#pragma once
// The game's analytics wrapper: one operation per game event, each building the event's
// parameters and reporting it to the analytics service. Every other part of the game
// reports through it and never talks to the service. Events asked for before the service is
// active are held back and sent, in order, once it is (within 5 s; later they are dropped).
// While enabled it also reports the engine's exception lines as errors, and tells the
// service when the application goes to the background and comes back.
//
// Lifetime: one per scene; the first one created serves (Instance), a later one removes
// itself. The service is process-wide (SetService; by default a JSON-lines file in the data
// folder).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/time/Routine.h"
#include "game/flow/LevelDatas.h"
#include "game/services/AnalyticsEvent.h"

class AppMetrica : public engine::Behaviour {
public:
    // The live wrapper (the first one created).
    static AppMetrica* Instance() { return instance.get(); }
    // The service has been activated in this process.
    static inline bool s_isInitialized = false;

    bool ExceptionsReporting = true;
    int SessionTimeoutSec = 10;
    bool Logs = true;
    bool HandleFirstActivationAsUpdate = false;
    bool StatisticsSending = true;
    // Master switch: when false every operation does nothing.
    bool enable = true;
    // Events held back until the service is active.
    std::vector<std::function<void()>> delegates;
    float exitStartedTimer = 0.0f;
    int videoAvailableAdsLevelId = 0;
    std::map<std::string, com::quivo::game::AnalyticsEvent::Value> videoAvailableAdsDict;

    // "level_start" and "level_finish" with the attempt's record.
    void LogLevelStart(const com::quivo::game::LevelDatas& levelDatas);
    void LogLevelEnd(const com::quivo::game::LevelDatas& levelDatas);
    // "level_extra_unlock" with the extra level's number and its type in lower case.
    void LogUnlockLevelExtra(const std::string& level_number, const std::string& leveltype);
    // "skin_unlock" (not flushed): the skin's name, "ball"/"trail"/"world" and how it was won.
    void LogUnlockAchivement(const std::string& skinName, const std::string& skinType,
                             const std::string& unlock_type);
    // "skin_try" (not flushed): a skin tried for a while ("world", "World_try_ads" ...).
    void TryAchivement(const std::string& skinName, const std::string& skinType, const std::string& try_type);
    // "rate_Us" with the rating and the 1-based level number in decimal.
    void LogRateUs(int rate, const std::string& level_number);
    // "app_update_android" with the version being updated.
    void LogInAppUpdateAndroid(const std::string& version);
    // The advert events of a placement: whether one was available ("success" /
    // "not_available"; a repeat of the last answer in the same level is dropped), whether it
    // started ("start" / "fail"), and how it ended ("watched" / "clicked" / "canceled").
    void LogVideoAvailableAds(const std::string& ad_type, const std::string& placement,
                              const std::string& result, bool connection);
    void LogVideoStartedAds(const std::string& ad_type, const std::string& placement,
                            const std::string& result, bool connection);
    void LogVideoWatchAds(const std::string& ad_type, const std::string& placement, const std::string& result,
                          bool connection, int level_number, int level_count, int level_loop,
                          bool level_random, const std::string& level_type);

    // Replaces the service (tests; the desktop build writes JSON lines in the data folder).
    static void SetService(std::shared_ptr<com::quivo::game::AnalyticsService> service);
    static com::quivo::game::AnalyticsService& Service();
    // Tests: the next wrapper created activates the service again.
    static void ResetActivation() { s_isInitialized = false; }

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationPause(bool pauseStatus) override;

private:
    // False (and the call held back) while the service is not active; false when disabled.
    bool Ready(std::function<void()> again);
    void Report(const com::quivo::game::AnalyticsEvent& event, bool flush);
    // The first line, then one "key : value" line per parameter.
    static void LogParameters(const std::string& first, const com::quivo::game::AnalyticsEvent& event);
    void ActivateService();
    engine::Routine ReleaseHeldEvents();

    bool _actualPauseStatus = false;
    int logSink = -1;
    static inline engine::Ref<AppMetrica> instance;
};
