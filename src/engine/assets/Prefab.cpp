/*
 * Loads prefab files into template hierarchies and copies those templates into other scenes. Each
 * Prefab owns a scene, made dormant in the constructor before PrefabLoader builds anything in it.
 * The FromJson overload taking a file name forwards to the one taking a loader; the asset kind
 * registered at the bottom calls the latter directly, so that nested prefabs come from the
 * database doing the load.
 */
#include "engine/assets/Prefab.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/AssetError.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/assets/PrefabLoader.h"
#include "engine/scene/Scene.h"

namespace engine {

Prefab::Prefab() : _scene(std::make_unique<Scene>("Prefab")) { _scene->dormant(true); }

// Defined here, where Scene is a complete type, because the unique_ptr member needs that to delete
// it.
Prefab::~Prefab() = default;

std::shared_ptr<Prefab> Prefab::FromJson(const nlohmann::json& json, const std::string& file,
                                         std::string* errors) {
    PrefabLoader loader(file);
    return FromJson(json, loader, errors);
}

std::shared_ptr<Prefab> Prefab::FromJson(const nlohmann::json& json, PrefabLoader& loader,
                                         std::string* errors) {
    auto prefab = std::make_shared<Prefab>();
    prefab->_root = loader.Load(json, *prefab->_scene);
    if (!prefab->_root) {
        if (errors) *errors = loader.errorText();
        return nullptr;
    }
    return prefab;
}

GameObject* Prefab::Instantiate(Transform* parent) const {
    Scene* s = parent ? parent->scene() : Scene::active();
    // With neither a parent nor an active scene there is nowhere to put a copy, and the result is
    // null.
    return s ? Instantiate(*s, parent) : nullptr;
}

GameObject* Prefab::Instantiate(Scene& scene, Transform* parent) const {
    return _root ? scene.Instantiate(_root, parent) : nullptr;
}

namespace {
// The "Prefab" asset kind: .json files holding one object hierarchy.
const AssetKindRegistrar prefabKind{[] {
    AssetKind kind;
    kind.name = "Prefab";
    kind.type = typeid(Prefab);
    kind.extensions = {".json"};
    kind.parseJson = true;
    kind.create = [](AssetLoadContext& ctx) -> std::shared_ptr<Asset> {
        PrefabLoader loader(ctx.path());
        AssetDatabase& db = ctx.database();
        loader.prefabSource(
            [&db](const std::string& path, std::string& error) -> std::shared_ptr<const Prefab> {
                return db.Load<Prefab>(path, &error).shared();
            });
        std::string errors;
        std::shared_ptr<Prefab> built = Prefab::FromJson(ctx.source().json, loader, &errors);
        // FromJson signals failure with null; here that becomes an exception carrying the joined
        // error lines.
        if (!built) throw AssetError(errors);
        return built;
    };
    AssetRegistry::Register(std::move(kind));
}};
}  // namespace

}  // namespace engine
