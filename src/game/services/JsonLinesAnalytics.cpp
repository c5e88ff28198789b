/*
 * Turns analytics events and errors into JSON text for a file, or collects them in vectors when
 * the path is empty. Both report methods hand a one-line dump to WriteLine, which opens the file
 * on first use and shares one failure flag between events and errors.
 */
#include "game/services/JsonLinesAnalytics.h"

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"

namespace com::quivo::game {

void JsonLinesAnalytics::WriteLine(const std::string& line) {
    if (_failed) return;
    if (!_out.is_open()) {
        // Cleared so that a code left by earlier, unrelated calls is not given as the reason when
        // opening fails.
        errno = 0;
        // The data folder is the player's: a FIFO or device in the file's place would block
        // or swallow the writes, so only a regular file (or none yet) is opened.
        if (!engine::RegularFile::AbsentOrRegular(_path)) {
            _failed = true;
            engine::Log::Error("Analytics: the events file " + _path +
                               " is not a regular file; analytics events of this run are not recorded");
            return;
        }
        _out.open(_path, std::ios::app);
    }
    if (_out.is_open()) {
        _out << line << '\n';
        _out.flush();
    }
    // Catches a failed open as well as a failed write or flush; the flag then makes later calls
    // return at the top.
    if (!_out.is_open() || !_out) {
        _failed = true;
        const char* reason = errno ? std::strerror(errno) : "write error";
        engine::Log::Error("Analytics: the events file " + _path + " cannot be written (" + reason +
                           "); analytics events of this run are not recorded");
        _out.close();
    }
}

void JsonLinesAnalytics::ReportEvent(const AnalyticsEvent& event) {
    if (_path.empty()) {
        _events.push_back(event);
        return;
    }
    // Starting from an object makes an event without parameters print {} rather than null.
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const auto& [key, value] : event.parameters)
        std::visit([&, &k = key](const auto& v) { params[k] = v; }, value);
    nlohmann::ordered_json line{{"event", event.name}, {"parameters", params}};
    // Invalid UTF-8 is replaced, where the default handler would throw; indent -1 keeps the dump
    // on one line.
    WriteLine(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void JsonLinesAnalytics::ReportError(const std::string& message, const std::string& stackTrace) {
    if (_path.empty()) {
        _errors.push_back(message);
        return;
    }
    nlohmann::ordered_json line{{"error", message}, {"stackTrace", stackTrace}};
    WriteLine(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

}  // namespace com::quivo::game
