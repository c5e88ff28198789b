#include "game/services/AppMetrica.h"

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Scene.h"
#include "game/services/JsonLinesAnalytics.h"

using com::quivo::game::AnalyticsEvent;
using com::quivo::game::AnalyticsService;

CIRRUS_REFLECT(AppMetrica) {
    t.Field("enable", &AppMetrica::enable);
}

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
        slot = std::make_shared<com::quivo::game::JsonLinesAnalytics>(engine::Application::persistentDataPath() +
                                                                      "/analytics.jsonl");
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
