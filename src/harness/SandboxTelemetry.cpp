/*
 * Formats sandbox samples as JSON text and writes them, one line each, to a file the object owns.
 * Write gets its text from Line, and Line and the public Vector share one helper, so vectors print
 * alike in both. Open has to succeed first: until then Write returns without doing anything.
 */
#include "harness/SandboxTelemetry.h"

#include <cerrno>
#include <cmath>
#include <cstring>

namespace cirrus {

namespace {

void AppendNumber(std::string& out, float v) {
    // The longest result is about 15 characters, such as -1.17549435e-38, so 32 bytes hold it with
    // the terminator.
    char buf[32];
    // Shortest text that reads back as the same float; JSON has no inf or nan.
    std::snprintf(buf, sizeof buf, "%.9g", std::isfinite(v) ? v : 0.0f);
    out += buf;
}

void AppendVector(std::string& out, engine::Vector3 v) {
    out += '[';
    AppendNumber(out, v.x);
    out += ',';
    AppendNumber(out, v.y);
    out += ',';
    AppendNumber(out, v.z);
    out += ']';
}

}  // namespace

std::string SandboxTelemetry::Vector(engine::Vector3 v) {
    std::string out;
    AppendVector(out, v);
    return out;
}

SandboxTelemetry::~SandboxTelemetry() {
    if (file_) std::fclose(file_);
}

bool SandboxTelemetry::Open(const std::string& path, std::string& error) {
    // Closing first keeps one handle per object; after a failed reopen file_ is null.
    if (file_) std::fclose(file_);
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) {
        error = path + ": cannot write telemetry (" + std::strerror(errno) + ")";
        return false;
    }
    return true;
}

std::string SandboxTelemetry::Line(const Sample& s) {
    std::string out = "{\"t\":";
    AppendNumber(out, s.t);
    out += ",\"position\":";
    AppendVector(out, s.position);
    out += ",\"velocity\":";
    AppendVector(out, s.velocity);
    out += ",\"onGround\":";
    out += s.onGround ? "true" : "false";
    out += ",\"groundContacts\":";
    out += std::to_string(s.groundContacts);
    out += ",\"upAxis\":";
    AppendVector(out, s.upAxis);
    out += '}';
    return out;
}

void SandboxTelemetry::Write(const Sample& s) {
    if (!file_) return;
    std::string line = Line(s);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), file_);
    std::fflush(file_);
}

}  // namespace cirrus
