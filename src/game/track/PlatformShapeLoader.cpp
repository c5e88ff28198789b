/*
 * Turns a shape path into a shared, parsed shape. Load reduces the path to one cache key, looks it
 * up under the lock, and on a miss opens the file, parses it and hands the JSON to FromJson.
 * FromJson signals bad data by throwing; Load catches that and returns null with the message, so
 * its callers test the pointer. FromJson touches no cache and leaves the shape's name for Load to
 * fill in.
 */
#include "game/track/PlatformShapeLoader.h"

#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "game/track/TrackJson.h"

using nlohmann::json;

namespace com::quivo::BezierCurve {

namespace {
[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw std::runtime_error(where + ": " + what);
}

// Strict on type: 0, 1 or "true" in a file is an error, not a converted flag.
bool Bool(const json& j, const std::string& where) {
    if (!j.is_boolean()) Fail(where, "expected true or false, got " + j.dump());
    return j.get<bool>();
}

float Float(const json& j, const std::string& where) {
    if (!j.is_number()) Fail(where, "expected a number, got " + j.dump());
    return j.get<float>();
}
}  // namespace

PlatformShapeLoader::PlatformShapeLoader(std::string assetRoot) : _root(std::move(assetRoot)) {}

PlatformShape PlatformShapeLoader::FromJson(const json& j, const std::string& source) {
    if (!j.is_object()) Fail(source, "expected a shape object");
    PlatformShape s;
    // Walking the keys that are present, instead of asking for known ones, makes a misspelt key
    // fail at the end of the chain rather than silently leave a default.
    for (const auto& [name, value] : j.items()) {
        const std::string at = source + ": " + name;
        if (name == "type") {
            if (value != "PlatformShape") Fail(at, "expected \"PlatformShape\"");
        } else if (name == "isPlatform") s.isPlatform(Bool(value, at));
        else if (name == "isFence") s.isFence(Bool(value, at));
        else if (name == "isbordered") s.isbordered(Bool(value, at));
        else if (name == "isBorder") s.isBorder(Bool(value, at));
        else if (name == "borderCount") {
            if (!value.is_number_integer()) Fail(at, "expected a whole number");
            s.borderCount(value.get<int>());
        } else if (name == "offset") s.offset = TrackJson::ReadVector2(value, at);
        else if (name == "comment") continue;
        else if (name == "platformShapeVertices") {
            if (!value.is_array()) Fail(at, "expected a list of vertices");
            s.platformShapeVertices.reserve(value.size());
            for (size_t i = 0; i < value.size(); ++i) {
                // Builds the place for messages: a bad x in the third vertex reads "<source>:
                // platformShapeVertices[2].point[0]: expected a number, got ...".
                const std::string vi = at + "[" + std::to_string(i) + "]";
                if (!value[i].is_object()) Fail(vi, "expected a vertex object");
                PlatformShapeVertex v;
                for (const auto& [vn, vv] : value[i].items()) {
                    if (vn == "point") v.point = TrackJson::ReadVector2(vv, vi + ".point");
                    else if (vn == "normal") v.normal = TrackJson::ReadVector2(vv, vi + ".normal");
                    else if (vn == "uCoord") v.uCoord = Float(vv, vi + ".uCoord");
                    else if (vn == "border") v.border = Bool(vv, vi + ".border");
                    else if (vn == "uVZero") v.uVZero = Bool(vv, vi + ".uVZero");
                    else Fail(vi + "." + vn, "unknown vertex field");
                }
                s.platformShapeVertices.push_back(v);
            }
        } else {
            Fail(at, "unknown field");
        }
    }
    return s;
}

std::shared_ptr<const PlatformShape> PlatformShapeLoader::Load(const std::string& pathIn, std::string* error) {
    std::string path = pathIn;
    // With the next step, "asset:shapes/Top.json" and "shapes/Top" both become "shapes/Top", so
    // the two spellings share one cache entry.
    if (path.rfind("asset:", 0) == 0) path = path.substr(6);
    if (path.size() > 5 && path.compare(path.size() - 5, 5, ".json") == 0) path.resize(path.size() - 5);
    // Held through the file read and parse as well, so two threads asking for the same new shape
    // load it once; the second waits and finds it cached.
    std::lock_guard<std::mutex> guard(_lock);
    auto it = _cache.find(path);
    if (it != _cache.end()) return it->second;
    // Asset paths are relative names inside the root; nothing may climb out of it.
    if (path.empty() || path[0] == '/' || path.find("..") != std::string::npos) {
        if (error) *error = "bad shape path \"" + pathIn + "\"";
        return nullptr;
    }
    const std::string file = _root + "/" + path + ".json";
    try {
        std::ifstream in(file);
        if (!in) throw std::runtime_error(file + ": cannot open the shape file");
        json j;
        try {
            j = json::parse(in);
        } catch (const json::exception& e) {
            // Rethrown because the parser's own message does not name the file.
            throw std::runtime_error(file + ": not valid JSON (" + e.what() + ")");
        }
        auto shape = std::make_shared<PlatformShape>(FromJson(j, file));
        shape->name = path;
        // Reached after a successful parse, so a failure is not remembered and the next call reads
        // the file again.
        _cache[path] = shape;
        return shape;
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return nullptr;
    }
}

}  // namespace com::quivo::BezierCurve
