#pragma once
// Desktop analytics: every event appended as one JSON line to a file (the data folder's
// analytics.jsonl), and kept in memory for whoever asks (tests, the debug overlay).
#include <string>
#include <vector>

#include "game/services/AnalyticsEvent.h"

namespace com::quivo::game {

class JsonLinesAnalytics : public AnalyticsService {
public:
    // Empty path: memory only.
    explicit JsonLinesAnalytics(std::string path = "") : _path(std::move(path)) {}
    void ReportEvent(const AnalyticsEvent& event) override;
    const std::vector<AnalyticsEvent>& events() const { return _events; }

private:
    std::string _path;
    std::vector<AnalyticsEvent> _events;
};

}  // namespace com::quivo::game
