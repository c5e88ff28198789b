/*
 * Walks a JSON object tree depth first and returns one entry per CurvePlatform component, with its
 * object path and its matrix in root space. Object multiplies placements on the way down, follows
 * a placed prefab before the object's own components and children, and passes CurvePlatform
 * components to Platform, which builds them into the shared Walk. Connections wait until the whole
 * tree is read, so a platform can name one that comes later in the file. The first bad value
 * throws, and the partial result is dropped.
 */
#include "game/track/PlatformFileReader.h"

#include <fstream>
#include <map>
#include <set>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/Quaternion.h"
#include "game/track/TrackJson.h"

using nlohmann::json;

namespace com::quivo::BezierCurve {

namespace {

// A connection still to be resolved, held as indexes into `out` and into that platform's
// transforms, because references into `out` would dangle when the vector grows.
struct Pending {
    size_t entry;
    size_t transform;
    std::string target;  // object id the connection names
    std::string where;
};

// State of one Read call. Read fills it by position, so the order of the members must match that
// initialiser.
struct Walk {
    PlatformShapeLoader& shapes;
    std::string assetRoot;
    std::vector<PlatformEntry> out;
    std::map<std::string, size_t> idToEntry;  // ids of objects holding platforms (this file only)
    std::vector<Pending> pending;
    std::set<std::string> openFiles;           // guards against prefabs placing themselves

    [[noreturn]] static void Fail(const std::string& where, const std::string& what) {
        throw std::runtime_error(where + ": " + what);
    }

    static engine::Vector3 Vec3(const json& j, const std::string& where) {
        // The size test must come before the indexing: reading past the end of a const json array
        // is undefined.
        if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number())
            Fail(where, "expected [x, y, z], got " + j.dump());
        return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
    }

    static json Parse(const std::string& file) {
        std::ifstream in(file);
        if (!in) throw std::runtime_error(file + ": cannot open the file");
        // A syntax error leaves as a runtime_error that names the file, the one exception type
        // Read promises its callers.
        try {
            return json::parse(in);
        } catch (const json::exception& e) {
            throw std::runtime_error(file + ": not valid JSON (" + e.what() + ")");
        }
    }

    // Builds one platform from its component and appends it to `out`. A field outside the known
    // names throws, so a misspelt name is not silently dropped.
    void Platform(const json& c, const std::string& file, const std::string& path, const engine::Matrix4x4& world,
                  bool topLevelFile, const std::string& id) {
        const std::string where = file + ": " + path + ": CurvePlatform";
        auto p = std::make_unique<CurvePlatform>();
        p->platformName = path;
        p->levelName = file;
        std::vector<std::pair<size_t, std::string>> connects;
        for (const auto& [name, value] : c.items()) {
            const std::string at = where + "." + name;
            // A component with "enabled" set to false is still read and returned like the others.
            if (name == "type" || name == "enabled") continue;
            if (name == "curveData") {
                p->curveData = TrackJson::ReadCurveData(value, at);
            } else if (name == "platformShapes") {
                if (!value.is_array()) Fail(at, "expected a list of shape assets");
                for (size_t i = 0; i < value.size(); ++i) {
                    // A null slot is kept as a null pointer so that the shapes after it keep their
                    // list positions; the sweep skips null shapes.
                    if (value[i].is_null()) {
                        p->platformShapes.push_back(nullptr);
                        continue;
                    }
                    if (!value[i].is_string()) Fail(at + "[" + std::to_string(i) + "]", "expected \"asset:shapes/Name\"");
                    std::string error;
                    auto shape = shapes.Load(value[i].get<std::string>(), &error);
                    if (!shape) Fail(at + "[" + std::to_string(i) + "]", error);
                    p->platformShapes.push_back(shape);
                }
            } else if (name == "platformShapeTransforms") {
                if (!value.is_array()) Fail(at, "expected a list of transforms");
                for (size_t i = 0; i < value.size(); ++i) {
                    const std::string ti = at + "[" + std::to_string(i) + "]";
                    p->platformShapeTransforms.push_back(TrackJson::ReadTransform(value[i], ti));
                    const json& t = value[i];
                    if (t.contains("platformMesh") && !t["platformMesh"].is_null())
                        Fail(ti + ".platformMesh", "authored meshes need the game's asset database; not readable here");
                    // Only string references are handled here, and the target is not looked up yet
                    // because its object may not have been visited.
                    if (t.contains("curveOffsetConnect") && t["curveOffsetConnect"].is_string()) {
                        std::string ref = t["curveOffsetConnect"].get<std::string>();
                        if (ref.rfind('@', 0) != 0) Fail(ti + ".curveOffsetConnect", "expected \"@id\" or \"@id:CurvePlatform\"");
                        // Keeps the text between '@' and the first ':'. For "@p7:CurvePlatform"
                        // the colon is at 3, so substr(1, 2) gives "p7"; with no colon the rest of
                        // the string is taken.
                        ref = ref.substr(1, ref.find(':') == std::string::npos ? std::string::npos : ref.find(':') - 1);
                        connects.emplace_back(i, ref);
                    }
                }
            } else if (name == "isSetup") {
                continue;
            } else {
                Fail(at, "unknown field");
            }
        }
        // Taken before the push_back below, so it is the position this platform is about to get.
        const size_t index = out.size();
        for (auto& [ti, ref] : connects) {
            // Ids are recorded for the top-level file alone, so a reference from inside a prefab
            // would have nothing to resolve against.
            if (!topLevelFile) Fail(where, "curveOffsetConnect inside a placed prefab is not supported here");
            pending.push_back({index, ti, ref, where});
        }
        // When several platforms share an id, such as two components on one object, the last one
        // read is the target.
        if (topLevelFile && !id.empty()) idToEntry[id] = index;
        out.push_back({path, world, std::move(p)});
    }

    // Visits one object and recurses into its prefab and children. `parent` is the accumulated
    // placement of everything above it, and `topLevelFile` turns false for all that lies below a
    // prefab.
    void Object(const json& o, const std::string& file, const std::string& parentPath, const engine::Matrix4x4& parent,
                bool topLevelFile) {
        if (!o.is_object()) Fail(file + ": " + parentPath, "expected an object");
        const std::string name = o.contains("name") && o["name"].is_string() ? o["name"].get<std::string>() : "GameObject";
        const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        const std::string where = file + ": " + path;
        // Scale is preset to 1 so that an object without the field keeps its parent's size.
        engine::Vector3 pos, rot, scale(1, 1, 1);
        if (o.contains("position")) pos = Vec3(o["position"], where + ".position");
        if (o.contains("rotation")) rot = Vec3(o["rotation"], where + ".rotation");
        if (o.contains("scale")) scale = Vec3(o["scale"], where + ".scale");
        // Parent on the left, local placement on the right: a child's coordinates go through its
        // own placement first, then through each ancestor's.
        const engine::Matrix4x4 world = parent * engine::Matrix4x4::TRS(pos, engine::Quaternion::Euler(rot), scale);
        const std::string id = o.contains("id") && o["id"].is_string() ? o["id"].get<std::string>() : "";

        if (o.contains("prefab")) {
            if (!o["prefab"].is_string()) Fail(where + ".prefab", "expected a prefab path");
            const std::string prefab = o["prefab"].get<std::string>();
            if (prefab.find("..") != std::string::npos || prefab.empty() || prefab[0] == '/')
                Fail(where + ".prefab", "bad prefab path \"" + prefab + "\"");
            // Prefab names are relative to the asset root and carry no extension: "prefabs/Gate"
            // becomes the root followed by "/prefabs/Gate.json".
            const std::string sub = assetRoot + "/" + prefab + ".json";
            if (openFiles.count(sub)) Fail(where + ".prefab", "prefab places itself: " + prefab);
            openFiles.insert(sub);
            json j = Parse(sub);
            // The prefab's root hangs under this object's matrix but under `parentPath`, so entry
            // paths show the prefab root's name in place of the placing object's.
            Object(j, sub, parentPath, world, false);
            // Leaving the set holds just the chain of prefabs now open, so the same prefab can be
            // placed again by a sibling, while a loop through several files is still caught.
            openFiles.erase(sub);
        }
        if (o.contains("components")) {
            const json& cs = o["components"];
            if (!cs.is_array()) Fail(where + ".components", "expected a list");
            for (const json& c : cs) {
                // Components of other types are passed over without an error.
                if (c.is_object() && c.value("type", "") == "CurvePlatform") Platform(c, file, path, world, topLevelFile, id);
            }
        }
        if (o.contains("children")) {
            const json& ch = o["children"];
            if (!ch.is_array()) Fail(where + ".children", "expected a list");
            for (const json& c : ch) Object(c, file, path, world, topLevelFile);
        }
    }
};

}  // namespace

std::vector<PlatformEntry> PlatformFileReader::Read(const std::string& file) {
    // The starting file is already in `openFiles`, so the loop check covers it as well.
    Walk w{_shapes, _shapes.assetRoot(), {}, {}, {}, {file}};
    w.Object(Walk::Parse(file), file, "", engine::Matrix4x4::identity(), true);
    for (const Pending& p : w.pending) {
        auto it = w.idToEntry.find(p.target);
        if (it == w.idToEntry.end()) Walk::Fail(p.where, "curveOffsetConnect names \"@" + p.target + "\", which holds no CurvePlatform");
        // The target is a heap object owned by its entry, so the pointer survives moving the
        // vector but lasts only as long as that entry.
        w.out[p.entry].platform->platformShapeTransforms[p.transform].curveOffsetConnect = w.out[it->second].platform.get();
    }
    // A member is not moved implicitly on return, and a copy would not compile because the entries
    // hold unique_ptr.
    return std::move(w.out);
}

}  // namespace com::quivo::BezierCurve
