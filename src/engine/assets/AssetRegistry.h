#pragma once
// The kinds the asset database can load, by name and by C++ type. Systems register
// their kinds once at start-up (or from a static AssetKindRegistrar); registering a name
// again replaces that kind. Several kinds may produce one type (a texture from PNG or
// from a JSON recipe): Load<T> probes them in registration order.
//
//   engine::AssetRegistry::RegisterJson<PlatformShape>("PlatformShape",
//       [](const engine::JsonReader& json, engine::AssetLoadContext& ctx) {
//           return PlatformShape::FromJson(json);
//       });
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/assets/AssetKind.h"
#include "engine/assets/JsonReader.h"

namespace engine {

class AssetRegistry {
public:
    static void Register(AssetKind kind);
    static void Unregister(const std::string& name);
    // Copies of the kinds that produce type, in registration order.
    static std::vector<AssetKind> KindsFor(std::type_index type);
    static bool Has(const std::string& name);

    // A kind read from a JSON file: load gets the parsed top-level value.
    template <class T>
    static void RegisterJson(std::string name,
                             std::function<std::shared_ptr<T>(const JsonReader&, AssetLoadContext&)> load,
                             std::vector<std::string> extensions = {".json"}) {
        AssetKind kind;
        kind.name = std::move(name);
        kind.type = typeid(T);
        kind.extensions = std::move(extensions);
        kind.parseJson = true;
        kind.create = [load = std::move(load)](AssetLoadContext& ctx) -> std::shared_ptr<Asset> {
            return load(JsonReader(ctx.source().json), ctx);
        };
        Register(std::move(kind));
    }

    // A kind made from a file's bytes (PNG, WAV, OGG, OBJ ...).
    template <class T>
    static void RegisterFile(
        std::string name, std::vector<std::string> extensions,
        std::function<std::shared_ptr<T>(const std::string& bytes, AssetLoadContext&)> load) {
        AssetKind kind;
        kind.name = std::move(name);
        kind.type = typeid(T);
        kind.extensions = std::move(extensions);
        kind.create = [load = std::move(load)](AssetLoadContext& ctx) -> std::shared_ptr<Asset> {
            return load(ctx.source().bytes, ctx);
        };
        Register(std::move(kind));
    }
};

// Registers a kind during static initialisation: `static AssetKindRegistrar r{[] {...}};`
struct AssetKindRegistrar {
    explicit AssetKindRegistrar(const std::function<void()>& registerKinds) { registerKinds(); }
};

}  // namespace engine
