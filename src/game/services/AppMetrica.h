#pragma once
// The game's analytics wrapper: one operation per game event, each building the event's
// parameters and reporting it to the analytics service. Every other part of the game
// reports through it and never talks to the service.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "game/flow/LevelDatas.h"
#include "game/services/AnalyticsEvent.h"

class AppMetrica : public engine::Behaviour {
public:
    // The live wrapper (the first one created).
    static AppMetrica* Instance() { return instance.get(); }

    // Master switch: when false every operation does nothing.
    bool enable = true;

    // "level_start" and "level_finish" with the attempt's record.
    void LogLevelStart(const com::quivo::game::LevelDatas& levelDatas);
    void LogLevelEnd(const com::quivo::game::LevelDatas& levelDatas);
    // "level_extra_unlock" with the extra level's number and its type in lower case.
    void LogUnlockLevelExtra(const std::string& level_number, const std::string& leveltype);

    // "skin_unlock" (not flushed): the skin's name, "ball"/"trail"/"world" and how it was won.
    void LogUnlockAchivement(const std::string& skinName, const std::string& skinType,
                             const std::string& unlock_type);
    // "rate_Us" with the rating and the 1-based level number in decimal.
    void LogRateUs(int rate, const std::string& level_number);

    // Replaces the service (tests; the desktop build writes JSON lines in the data folder).
    static void SetService(std::shared_ptr<com::quivo::game::AnalyticsService> service);
    static com::quivo::game::AnalyticsService& Service();

    void Awake() override;
    void OnDestroy() override;

private:
    void Report(const com::quivo::game::AnalyticsEvent& event, bool flush);
    // The first line, then one "key : value" line per parameter.
    static void LogParameters(const std::string& first, const com::quivo::game::AnalyticsEvent& event);
    static inline engine::Ref<AppMetrica> instance;
};
