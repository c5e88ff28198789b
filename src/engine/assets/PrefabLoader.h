#pragma once
// Builds game objects from a prefab file's JSON (one object per node, children nested):
//
//   { "name": "Level_1", "tag": "Untagged", "layer": 0, "active": true,
//     "position": [0,0,0], "rotation": [0,0,0] (Euler degrees), "scale": [1,1,1],
//     "components": [ { "type": "Level", "levelId": 1, "checkPointFirst": "@start" } ],
//     "children": [ { "id": "start", ... },
//                   { "prefab": "props/Coin", "position": [0,0.6,4],
//                     "overrides": { "DetectionZone": { "coin": 5 } } } ] }
//
// "@id" names the node with that id in the same file, "@id:Type" a component on it, "@" the
// object itself; "asset:path" an asset. A "prefab" node places a copy of another prefab;
// its "overrides" set fields of the copy's root components by type name. A component's
// "enabled": false disables a behaviour. Objects are built first, fields set second (so a
// reference may point forward), and the whole tree wakes only after every field is set.
// Any error (unknown key, type or field, wrong kind, unresolved reference) fails the load;
// every error line names the file, the object path and the field.
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Prefab;
class Scene;
class Transform;

class PrefabLoader {
public:
    // Finds a nested prefab by path; returns null and fills error when it cannot.
    using PrefabSource =
        std::function<std::shared_ptr<const Prefab>(const std::string& path, std::string& error)>;

    // file names the content in error lines (e.g. "Levels/Normal/Level_1").
    explicit PrefabLoader(std::string file);

    // Nested prefabs come from AssetDatabase::Main() unless a source is set.
    void prefabSource(PrefabSource source) { _source = std::move(source); }

    // Builds json's hierarchy in scene under parent. Returns its root, or null (nothing
    // left in the scene) with errors() filled.
    GameObject* Load(const nlohmann::json& json, Scene& scene, Transform* parent = nullptr);

    // Reads the JSON file at an asset path (e.g. the game scene "scenes/Game") through
    // AssetDatabase::Main() and builds it straight into scene, without a template copy.
    // On failure logs every error and returns null.
    static GameObject* LoadInto(const std::string& path, Scene& scene, Transform* parent = nullptr);

    const std::vector<std::string>& errors() const { return _errors; }
    // Errors joined one per line.
    std::string errorText() const;

    // Prefab placements nest at most this deep; content children at most this deep.
    static constexpr int kMaxDepth = 128;

private:
    std::string _file;
    PrefabSource _source;
    std::vector<std::string> _errors;
};

}  // namespace engine
