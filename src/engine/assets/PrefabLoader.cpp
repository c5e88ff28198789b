/*
 * Builds a tree of game objects from prefab JSON in two passes. Builder::Node walks the document
 * recursively, creating objects, placing nested prefabs, recording ids and adding components
 * without their fields; SetFields then reads the queued fields and overrides, when the id table is
 * complete. Both passes share one PrefabContext, which carries that table, the current object and
 * the collected errors. Many errors do not stop the work, so one load can report several, but Load
 * destroys the tree if there were any. Activation is deferred across both passes.
 */
#include "engine/assets/PrefabLoader.h"

#include <unordered_map>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/DataAsset.h"
#include "engine/assets/Prefab.h"
#include "engine/core/JsonNumbers.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {

using Json = nlohmann::json;

std::string LastSegment(const std::string& file) {
    std::size_t slash = file.find_last_of('/');
    return slash == std::string::npos ? file : file.substr(slash + 1);
}

// The root has an empty parent path, so paths start with the root's name and have no leading
// slash.
std::string JoinPath(const std::string& parent, const std::string& name) {
    if (parent.empty()) return name;
    std::string out = parent;
    out += '/';
    out += name;
    return out;
}

// Component on go whose registered type (or one of its registered bases) is called name.
Component* FindComponentNamed(GameObject* go, std::string_view name) {
    // The loop below starts at index 1, so the Transform gets its own answer here.
    if (name == "Transform") return go->transform();
    const auto& comps = go->components();
    for (std::size_t i = 1; i < comps.size(); ++i) {
        // Walks from the component's own type up its registered bases, so a base name finds a
        // derived component. When several components match, the first in the object's list wins.
        for (const TypeInfo* t = TypeRegistry::Of(comps[i].get()); t;
             t = t->base ? TypeRegistry::Find(*t->base) : nullptr)
            if (t->name == name) return comps[i].get();
    }
    return nullptr;
}

class PrefabContext final : public LoadContext {
public:
    // Filled by Node and read by ResolveRef during SetFields; a lookup before the first pass ends
    // could miss an id that comes later in the file.
    std::unordered_map<std::string, GameObject*> ids;
    // Object that a reference without an id starts from; SetFields sets it before reading each
    // queued component or override.
    GameObject* self = nullptr;

    std::shared_ptr<Asset> LoadAsset(std::string_view path, std::type_index type,
                                     std::string& error) override {
        return LoadContentAsset(path, type, error);
    }

    bool ResolveRef(std::string_view text, RefTarget& out, std::string& error) override {
        if (text.empty() || text[0] != '@') {
            error = "a reference starts with '@'";
            return false;
        }
        text.remove_prefix(1);
        std::size_t colon = text.find(':');
        // For "@menu/Panel/Ok:Button" the target is "menu/Panel/Ok" and the type "Button"; the
        // target then splits into id "menu" and inner path "Panel/Ok". Without a colon, substr
        // takes the whole text.
        std::string_view target = text.substr(0, colon);
        std::string_view type = colon == std::string_view::npos ? std::string_view() : text.substr(colon + 1);
        // "@id/Child/Grandchild" reaches into a node by child names, so a scene can point at
        // objects inside a placed prefab (its screens, say) without giving them ids.
        std::size_t slash = target.find('/');
        std::string id(target.substr(0, slash));
        std::string_view inside =
            slash == std::string_view::npos ? std::string_view() : target.substr(slash + 1);
        // An empty id means the current object, so "@:Button" is a component on it and "@/Panel"
        // starts the child search from it.
        GameObject* go = self;
        if (!id.empty()) {
            auto it = ids.find(id);
            if (it == ids.end()) {
                error = "no object with id '" + id + "' in this file";
                return false;
            }
            go = it->second;
        }
        if (go && !inside.empty()) {
            Transform* found = go->transform()->Find(inside);
            if (!found) {
                error = "object '" + go->name() + "' has no child path '" + std::string(inside) + "'";
                return false;
            }
            go = found->gameObject();
        }
        if (!go) {
            error = "'@' has no object here";
            return false;
        }
        out.gameObject = go;
        if (!type.empty()) {
            out.component = FindComponentNamed(go, type);
            if (!out.component) {
                error = "object '" + go->name() + "' has no component " + std::string(type);
                return false;
            }
        }
        return true;
    }
};

// A component added in the first pass whose fields are still to be read. json points into the
// caller's document, which must stay alive and unchanged until SetFields is done; path is kept so
// that late errors still name the right object.
struct PendingComponent {
    Component* component;
    const TypeInfo* type;
    const Json* json;
    std::string path;
    GameObject* go;
};

struct PendingOverride {
    GameObject* go;
    const Json* json;
    std::string path;
};

class Builder {
public:
    Builder(Scene& scene, PrefabContext& ctx, const PrefabLoader::PrefabSource& source)
        : _scene(scene), _ctx(ctx), _source(source) {}

    GameObject* Node(const Json& node, Transform* parent, const std::string& parentPath,
                     const std::string& defaultName, int depth);
    void SetFields();

private:
    // Records message against field when ok is false and hands ok back, so a caller can report a
    // problem and skip the dependent step in one condition, then go on with the rest of the node.
    bool Check(bool ok, std::string_view field, std::string_view message) {
        if (!ok) {
            FieldScope scope(_ctx, field);
            _ctx.Error(message);
        }
        return ok;
    }
    void Pose(const Json& node, GameObject* go);
    void Components(const Json& list, GameObject* go, const std::string& path);
    GameObject* Place(const Json& node, Transform* parent);

    Scene& _scene;
    PrefabContext& _ctx;
    const PrefabLoader::PrefabSource& _source;
    std::vector<PendingComponent> _components;
    std::vector<PendingOverride> _overrides;
};

// "comment" is the author's note on an object (a screen's index map, say); it is not loaded.
const char* const kNodeKeys[] = {"name",     "tag",       "layer",      "active",   "position",
                                 "rotation", "scale",     "components", "children", "id",
                                 "prefab",   "overrides", "comment"};

// Builds one node and its subtree and returns its object. Null means no object was made for this
// node; errors found after that point are only recorded and the object is still returned, so
// success has to be judged from the context.
GameObject* Builder::Node(const Json& node, Transform* parent, const std::string& parentPath,
                          const std::string& defaultName, int depth) {
    _ctx.objectPath = parentPath;
    if (!node.is_object()) {
        _ctx.Error("expected an object node, got " + detail::JsonKindName(node));
        return nullptr;
    }
    // An explicit "name" wins over the last segment of the prefab path, which wins over the
    // default. {"prefab": "props/Coin"} is thus called "Coin" in errors until the copy exists.
    std::string name = defaultName;
    if (node.contains("prefab") && node["prefab"].is_string())
        name = LastSegment(node["prefab"].get<std::string>());
    if (node.contains("name")) {
        if (Check(node["name"].is_string(), "name", "expected a string"))
            name = node["name"].get<std::string>();
    }
    std::string path = JoinPath(parentPath, name);
    _ctx.objectPath = path;
    // The root has depth 0, so depth 128 is still built and 129 is refused, which bounds the
    // recursion.
    if (depth > PrefabLoader::kMaxDepth) {
        _ctx.Error("objects nest deeper than " + std::to_string(PrefabLoader::kMaxDepth) + " levels");
        return nullptr;
    }
    for (auto it = node.begin(); it != node.end(); ++it) {
        bool known = false;
        for (const char* k : kNodeKeys) known = known || it.key() == k;
        Check(known, it.key(),
              "unknown key of an object (expected name, tag, layer, active, position, rotation, "
              "scale, components, children, id, prefab, overrides or comment)");
    }

    GameObject* go = nullptr;
    if (node.contains("prefab")) {
        go = Place(node, parent);
        if (!go) return nullptr;
        // Without an explicit name the copy keeps its template root's name, which may differ from
        // the path's last segment, so the error path is rebuilt from it.
        if (node.contains("name"))
            go->name(name);
        else {
            path = JoinPath(parentPath, go->name());
            _ctx.objectPath = path;
        }
        if (node.contains("overrides")) {
            if (Check(node["overrides"].is_object(), "overrides", "expected an object {\"Type\": {fields}}"))
                _overrides.push_back({go, &node["overrides"], path});
        }
    } else {
        go = _scene.CreateGameObject(name, parent);
        Check(!node.contains("overrides"), "overrides", "overrides need a \"prefab\" on the same object");
    }
    // Runs after placement, so the node's values replace those copied from the template; a key the
    // node leaves out keeps the template's value.
    Pose(node, go);

    if (node.contains("id")) {
        const Json& id = node["id"];
        if (Check(id.is_string() && !id.get_ref<const std::string&>().empty(), "id",
                  "expected a non-empty string")) {
            const std::string& s = id.get_ref<const std::string&>();
            // ResolveRef splits at the first ':', so a reference to an id "a:b" would be read as
            // component b on object a.
            Check(s.find(':') == std::string::npos, "id", "an id cannot contain ':'");
            // emplace keeps the first object under a repeated id and reports false, which becomes
            // the error.
            Check(_ctx.ids.emplace(s, go).second, "id", "id '" + s + "' is used twice in this file");
        }
    }
    if (node.contains("components")) Components(node["components"], go, path);
    if (node.contains("children")) {
        const Json& kids = node["children"];
        if (Check(kids.is_array(), "children", "expected a list of objects")) {
            for (std::size_t i = 0; i < kids.size(); ++i) {
                Node(kids[i], go->transform(), path, "GameObject", depth + 1);
                // The recursive call changed objectPath, so this object's path is put back.
                _ctx.objectPath = path;
            }
        }
    }
    return go;
}

GameObject* Builder::Place(const Json& node, Transform* parent) {
    const Json& p = node["prefab"];
    if (!Check(p.is_string(), "prefab", "expected a prefab path")) return nullptr;
    std::string error;
    std::shared_ptr<const Prefab> prefab = _source(p.get<std::string>(), error);
    if (!prefab || !prefab->root()) {
        Check(false, "prefab", error.empty() ? "prefab '" + p.get<std::string>() + "' did not load" : error);
        return nullptr;
    }
    GameObject* go = _scene.Instantiate(prefab->root(), parent);
    // A fresh copy is named like "Coin(Clone)"; the template's own name is put back, so that paths
    // built from it read "Coin".
    if (go) go->name(prefab->root()->name());
    return go;
}

void Builder::Pose(const Json& node, GameObject* go) {
    if (node.contains("tag") && Check(node["tag"].is_string(), "tag", "expected a string"))
        go->tag(node["tag"].get<std::string>());
    if (node.contains("layer")) {
        int layer = -1;
        // The range is tested only after a successful conversion; a string and the number 32 end
        // in the same message.
        if (Check(JsonToInt(node["layer"], layer) && layer >= 0 && layer <= 31, "layer",
                  "expected a layer number 0..31"))
            go->layer(layer);
    }
    if (node.contains("active") && Check(node["active"].is_boolean(), "active", "expected a bool"))
        go->SetActive(node["active"].get<bool>());
    Transform* t = go->transform();
    Vector3 v;
    Quaternion q;
    if (node.contains("position")) {
        // The scope names the field in errors that Read records; the Transform is changed only
        // when Read succeeds.
        FieldScope scope(_ctx, "position");
        if (FieldTraits<Vector3>::Read(node["position"], v, _ctx)) t->localPosition(v);
    }
    if (node.contains("rotation")) {
        FieldScope scope(_ctx, "rotation");
        if (FieldTraits<Quaternion>::Read(node["rotation"], q, _ctx)) t->localRotation(q);
    }
    if (node.contains("scale")) {
        FieldScope scope(_ctx, "scale");
        if (FieldTraits<Vector3>::Read(node["scale"], v, _ctx)) t->localScale(v);
    }
}

void Builder::Components(const Json& list, GameObject* go, const std::string& path) {
    if (!Check(list.is_array(), "components", "expected a list of components")) return;
    for (std::size_t i = 0; i < list.size(); ++i) {
        FieldScope scope(_ctx, "components");
        FieldScope index(_ctx, IndexName(i));
        const Json& c = list[i];
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
            _ctx.Error("a component is an object with a \"type\"");
            continue;
        }
        const std::string& typeName = c["type"].get_ref<const std::string&>();
        const TypeInfo* type = TypeRegistry::Find(typeName);
        // Tested before the general type check, so the author learns where the pose belongs
        // instead of getting the generic message.
        if (typeName == "Transform") {
            _ctx.Error("every object has its Transform: set position, rotation and scale on the object");
            continue;
        }
        if (!type || !type->isComponent || !type->addTo) {
            _ctx.Error("unknown component type '" + typeName + "'");
            continue;
        }
        Component* added = type->addTo(*go);
        // Fields wait in this queue because they may refer to objects further on in the file.
        if (added) _components.push_back({added, type, &c, path, go});
    }
}

// Must run after Node has returned for the root, when the ids are all in the table. Components are
// handled in the order they were added, an object's own before its children's; overrides follow,
// so where both set the same field the override is written last.
void Builder::SetFields() {
    for (const PendingComponent& p : _components) {
        _ctx.objectPath = p.path;
        _ctx.self = p.go;
        FieldScope scope(_ctx, p.type->name);
        // Works on a copy because the document is const and "enabled" has to be taken out: it is
        // handled here, not by ReadFields.
        Json fields = *p.json;
        if (fields.contains("enabled")) {
            FieldScope f(_ctx, "enabled");
            // The cast gives null for a component that is not a Behaviour, and asking for the flag
            // there is an error.
            auto* b = dynamic_cast<Behaviour*>(p.component);
            if (!fields["enabled"].is_boolean())
                _ctx.Error("expected a bool");
            else if (!b)
                _ctx.Error(p.type->name + " has no enabled flag");
            else
                b->enabled(fields["enabled"].get<bool>());
            fields.erase("enabled");
        }
        TypeRegistry::ReadFields(*p.type, p.type->fromComponent(p.component), fields, _ctx);
    }
    for (const PendingOverride& o : _overrides) {
        _ctx.objectPath = o.path;
        // Within overrides "@" means the placed root, even when the key reaches a deeper child.
        _ctx.self = o.go;
        FieldScope scope(_ctx, "overrides");
        for (auto it = o.json->begin(); it != o.json->end(); ++it) {
            FieldScope type(_ctx, it.key());
            // "Type" is on the placed root; "Child/Path:Type" on an object inside the copy,
            // so a scene can bind a screen's buttons to its own managers.
            const std::string& key = it.key();
            // For "Panel/Ok:Button" the colon is at 8, giving child path "Panel/Ok" and type
            // "Button". The last colon is used, so a child name may itself contain one.
            const std::size_t colon = key.rfind(':');
            GameObject* target = o.go;
            std::string typeName = key;
            if (colon != std::string::npos) {
                Transform* found = o.go->transform()->Find(std::string_view(key).substr(0, colon));
                if (!found) {
                    _ctx.Error("the placed prefab has no child path '" + key.substr(0, colon) + "'");
                    continue;
                }
                target = found->gameObject();
                typeName = key.substr(colon + 1);
            }
            Component* c = FindComponentNamed(target, typeName);
            // The name may have matched a base type, so the component's actual type is looked up
            // to read its fields.
            const TypeInfo* info = c ? TypeRegistry::Of(c) : nullptr;
            if (!c || !info || !info->fromComponent) {
                _ctx.Error(std::string(colon == std::string::npos ? "the placed prefab's root"
                                                                  : "'" + target->name() + "'") +
                           " has no registered component " + typeName);
                continue;
            }
            TypeRegistry::ReadFields(*info, info->fromComponent(c), it.value(), _ctx);
        }
    }
}

}  // namespace

PrefabLoader::PrefabLoader(std::string file) : _file(std::move(file)) {
    // Main() is asked each time a nested prefab is needed, not at construction; prefabSource
    // replaces this whole function.
    _source = [](const std::string& path, std::string& error) -> std::shared_ptr<const Prefab> {
        return AssetDatabase::Main().Load<Prefab>(path, &error).shared();
    };
}

GameObject* PrefabLoader::Load(const nlohmann::json& json, Scene& scene, Transform* parent) {
    _errors.clear();
    PrefabContext ctx;
    ctx.file = _file;
    GameObject* root = nullptr;
    {
        // Has to enclose both passes and the destruction below: the deferral ends with this block,
        // and by then a failed tree is gone and a good one has its fields set.
        Scene::DeferActivation defer(scene);
        Builder builder(scene, ctx, _source);
        root = builder.Node(json, parent, "", _file.empty() ? "GameObject" : LastSegment(_file), 0);
        if (root) builder.SetFields();
        if (ctx.failed() && root) {
            scene.DestroyImmediate(root);
            root = nullptr;
        }
    }
    _errors = ctx.errors();
    // Guarantees that a null result comes with at least one error line.
    if (!root && _errors.empty()) _errors.push_back(_file + ": nothing was built");
    return root;
}

GameObject* PrefabLoader::LoadInto(const std::string& path, Scene& scene, Transform* parent) {
    std::string error;
    auto data = AssetDatabase::Main().Load<DataAsset>(path, &error);
    if (!data) return nullptr;  // the database has logged why
    PrefabLoader loader(path);
    // data has to stay held during this call, since the builder keeps pointers into its JSON.
    GameObject* root = loader.Load(data->json(), scene, parent);
    for (const std::string& e : loader.errors()) Log::Error(e);
    return root;
}

std::string PrefabLoader::errorText() const {
    std::string out;
    for (const auto& e : _errors) {
        // The separator goes in front of later lines only, so there is no trailing newline and an
        // empty list gives an empty string.
        if (!out.empty()) out += '\n';
        out += e;
    }
    return out;
}

}  // namespace engine
