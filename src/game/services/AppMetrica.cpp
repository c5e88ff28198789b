#include "game/services/AppMetrica.h"

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Scene.h"
#include "game/services/JsonLinesAnalytics.h"

using com::quivo::game::AnalyticsEvent;
using com::quivo::game::AnalyticsService;

CIRRUS_REFLECT(AppMetrica) { t.Field("enable", &AppMetrica::enable); }

namespace {
std::shared_ptr<AnalyticsService>& ServiceSlot() {
    static std::shared_ptr<AnalyticsService> service;
    return service;
}
}  // namespace

void AppMetrica::SetService(std::shared_ptr<AnalyticsService> service) { ServiceSlot() = std::move(service); }

AnalyticsService& AppMetrica::Service() {
    auto& slot = ServiceSlot();
    if (!slot)
        slot = std::make_shared<com::quivo::game::JsonLinesAnalytics>(
            engine::Application::persistentDataPath() + "/analytics.jsonl");
    return *slot;
}

void AppMetrica::Awake() {
    // The first wrapper serves; a later one removes itself.
    if (instance && instance.get() != this) {
        engine::Destroy(this);
        return;
    }
    instance = this;
}

void AppMetrica::OnDestroy() {
    if (instance.get() == this) instance.Reset();
}

void AppMetrica::Report(const AnalyticsEvent& event, bool flush) {
    Service().ReportEvent(event);
    if (flush) Service().SendEventsBuffer();
}

void AppMetrica::LogUnlockLevelExtra(const std::string& level_number, const std::string& leveltype) {
    if (!enable) return;
    Report({"level_extra_unlock", {{"level_number", level_number}, {"level_type", leveltype}}}, true);
    engine::Log::Info("Metrica Level Unlock_" + leveltype + "_" + level_number);
}

void AppMetrica::LogUnlockAchivement(const std::string& skinName, const std::string& skinType,
                                     const std::string& unlock_type) {
    if (!enable) return;
    Report({"skin_unlock", {{"skin_name", skinName}, {"skin_type", skinType}, {"unlock_type", unlock_type}}},
           false);
}

void AppMetrica::LogRateUs(int rate, const std::string& level_number) {
    if (!enable) return;
    Report({"rate_Us", {{"rate_result", rate}, {"level_number", level_number}}}, true);
}

void AppMetrica::LogParameters(const std::string& first, const AnalyticsEvent& event) {
    engine::Log::Info(first);
    for (const auto& [key, value] : event.parameters) {
        std::string text;
        if (const auto* s = std::get_if<std::string>(&value))
            text = *s;
        else if (const auto* i = std::get_if<int>(&value))
            text = std::to_string(*i);
        else
            text = std::get<bool>(value) ? "True" : "False";
        engine::Log::Info(key + " : " + text);
    }
}

void AppMetrica::LogLevelStart(const com::quivo::game::LevelDatas& d) {
    if (!enable) return;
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
    if (!enable) return;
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
