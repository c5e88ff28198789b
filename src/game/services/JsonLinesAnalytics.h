#pragma once
// Desktop analytics: with a file, every event is appended to it as one JSON line and
// flushed (nothing is kept in memory); a file that cannot be written is reported once, with
// its path and the reason, and the events are dropped. Without a file (tests), the events
// are kept in memory for whoever asks.
//
//   {"event":"video_ads_watch","parameters":{"ad_type":"rewarded","placement":"skip",...}}
//   {"error":"message","stackTrace":"..."}
#include <fstream>
#include <string>
#include <vector>

#include "game/services/AnalyticsEvent.h"

namespace com::quivo::game {

class JsonLinesAnalytics : public AnalyticsService {
public:
    // Empty path: memory only.
    explicit JsonLinesAnalytics(std::string path = "") : _path(std::move(path)) {}
    void ReportEvent(const AnalyticsEvent& event) override;
    void ReportError(const std::string& message, const std::string& stackTrace) override;
    const std::vector<AnalyticsEvent>& events() const { return _events; }
    const std::vector<std::string>& errors() const { return _errors; }
    const std::string& path() const { return _path; }

private:
    void WriteLine(const std::string& line);

    std::string _path;
    std::ofstream _out;
    bool _failed = false;  // the file could not be written; reported once
    std::vector<AnalyticsEvent> _events;
    std::vector<std::string> _errors;
};

}  // namespace com::quivo::game
