#include "game/services/JsonLinesAnalytics.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace com::quivo::game {

void JsonLinesAnalytics::ReportEvent(const AnalyticsEvent& event) {
    _events.push_back(event);
    if (_path.empty()) return;
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const auto& [key, value] : event.parameters)
        std::visit([&, &k = key](const auto& v) { params[k] = v; }, value);
    nlohmann::ordered_json line{{"event", event.name}, {"parameters", params}};
    std::ofstream out(_path, std::ios::app);
    out << line.dump() << '\n';
}

}  // namespace com::quivo::game
