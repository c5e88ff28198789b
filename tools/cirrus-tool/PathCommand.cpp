/*
 * Turns a curve given as text into a platform's spline and prints a JSON line for each requested
 * distance. ParseCurve fills the curveData of a local platform, which must happen before GetSpline
 * reads it. A malformed curve returns 2 before anything is printed, and a distance the spline
 * rejects stops the loop with 1.
 */
#include "PathCommand.h"

#include <charconv>
#include <sstream>
#include <stdexcept>

#include "game/track/CurvePlatform.h"

namespace cirrus::tool {

namespace {
std::string Num(float v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v + 0.0f);  // no "-0"
    return std::string(buf, r.ptr);
}

// Needs four comma-separated numbers, the first a whole one. On false, c may already hold some of
// the new values, so the caller must not use it.
bool ParseCurve(const std::string& text, com::quivo::BezierCurve::CurveData& c) {
    std::vector<std::string> parts;
    std::stringstream ss(text);
    std::string item;
    while (std::getline(ss, item, ',')) parts.push_back(item);
    if (parts.size() != 4) return false;
    try {
        size_t used = 0;
        c.length = std::stoi(parts[0], &used);
        // stoi stops at the first character it can't use, so "6.5" would pass as 6. Comparing the
        // count of characters read with the part's size rejects it.
        if (used != parts[0].size()) return false;
        float* fields[] = {&c.angle, &c.directionAngle, &c.tilt};
        for (int i = 0; i < 3; ++i) {
            *fields[i] = std::stof(parts[static_cast<size_t>(i) + 1], &used);
            if (used != parts[static_cast<size_t>(i) + 1].size()) return false;
        }
    } catch (const std::exception&) {
        return false;
    }
    return true;
}
}  // namespace

int RunPath(const std::string& curve, const std::vector<float>& at, std::ostream& out, std::ostream& err) {
    com::quivo::BezierCurve::CurvePlatform platform;
    if (!ParseCurve(curve, platform.curveData) || platform.curveData.length < 1) {
        err << "path: --curve expects LENGTH,ANGLE,DIRECTION,TILT with LENGTH >= 1, got \"" << curve
            << "\"\n";
        return 2;
    }
    const com::quivo::BezierCurve::Spline spline = platform.GetSpline();
    for (float d : at) {
        try {
            const auto s = spline.GetSample(d);
            out << "{\"distance\":" << Num(d) << ",\"position\":[" << Num(s.position.x) << ","
                << Num(s.position.y) << "," << Num(s.position.z) << "],\"rotation\":[" << Num(s.rotation.x)
                << "," << Num(s.rotation.y) << "," << Num(s.rotation.z) << "," << Num(s.rotation.w)
                << "],\"roll\":[" << Num(s.roll.x) << "," << Num(s.roll.y) << "," << Num(s.roll.z) << ","
                << Num(s.roll.w) << "]}\n";
        } catch (const std::invalid_argument& e) {
            // Pushes out the samples already printed, so they come before the error when both
            // streams share a terminal.
            out.flush();
            err << e.what() << "\n";
            return 1;
        }
    }
    return 0;
}

}  // namespace cirrus::tool
