#pragma once
// Contexts the field kinds work in: LoadContext while reading JSON (errors name the file,
// the object path and the field; references and assets resolve through it) and CopyContext
// while Instantiate copies a hierarchy (references into the original map to the copies).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Component;

class Asset;

class LoadContext {
public:
    virtual ~LoadContext() = default;

    std::string file;        // e.g. "Levels/Normal/Level_3"
    std::string objectPath;  // e.g. "Level_3/CheckPoint_0"

    // Records an error "file: object path: field: message".
    void Error(std::string_view message);
    bool failed() const { return !_errors.empty(); }
    const std::vector<std::string>& errors() const { return _errors; }
    // Field path, as a stack: "components[1].DetectionZone.ballTriggerEnter[0].target".
    void PushField(std::string_view name);
    void PopField();
    std::string fieldPath() const;

    struct RefTarget {
        GameObject* gameObject = nullptr;
        Component* component = nullptr;  // set when the reference names a type ("@id:Type")
    };
    // Resolves "@id", "@id:Type" or "@" (the object being loaded). Fills error on failure.
    virtual bool ResolveRef(std::string_view text, RefTarget& out, std::string& error) = 0;
    // Loads "asset:path"'s path (asset fields, engine/assets/AssetFields.h). Contexts that
    // read content with assets override it; this one has none to give.
    virtual std::shared_ptr<Asset> LoadAsset(std::string_view path, std::type_index type, std::string& error);

private:
    std::vector<std::string> _errors;
    std::vector<std::string> _fields;
};

// "[i]", the path entry of a list element.
std::string IndexName(std::size_t i);

// RAII field-path entry.
class FieldScope {
public:
    FieldScope(LoadContext& ctx, std::string_view name) : _ctx(ctx) { _ctx.PushField(name); }
    ~FieldScope() { _ctx.PopField(); }
    FieldScope(const FieldScope&) = delete;
    FieldScope& operator=(const FieldScope&) = delete;

private:
    LoadContext& _ctx;
};

class CopyContext {
public:
    // Objects of the original mapped to their copies (game objects and components).
    std::unordered_map<const Object*, Object*> map;
    Object* Remap(Object* o) const {
        if (!o) return nullptr;
        auto it = map.find(o);
        return it == map.end() ? o : it->second;
    }
};

}  // namespace engine
