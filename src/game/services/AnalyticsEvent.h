#pragma once
// One analytics event: a name and its parameters in insertion order.
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace com::quivo::game {

struct AnalyticsEvent {
    using Value = std::variant<std::string, int, bool>;
    std::string name;
    std::vector<std::pair<std::string, Value>> parameters;
};

// Where reported events go: the analytics service on a phone; on desktop a JSON-lines file in
// the data folder and, for tests, a list in memory.
class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    virtual void ReportEvent(const AnalyticsEvent& event) = 0;
    virtual void SendEventsBuffer() {}
    // The application went to the background / came back.
    virtual void PauseSession() {}
    virtual void ResumeSession() {}
    // An unhandled error of the engine, with what is known of where it came from.
    virtual void ReportError(const std::string& message, const std::string& stackTrace) {
        (void)message;
        (void)stackTrace;
    }
};

}  // namespace com::quivo::game
