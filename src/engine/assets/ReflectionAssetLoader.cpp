// Connects "asset:path" fields of components and records to the main asset database.
#include <typeinfo>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/TypeName.h"
#include "engine/reflect/SerializeContext.h"

namespace engine {

namespace {

std::shared_ptr<void> LoadForField(std::string_view path, std::type_index type, std::string& error) {
    std::shared_ptr<Asset> asset = AssetDatabase::Main().Load(type, std::string(path), &error);
    if (!asset) return nullptr;
    // The field casts the pointer straight to its type, so it must address an object of
    // exactly that type (an Asset base need not sit at the object's start).
    if (std::type_index(typeid(*asset)) != type) {
        error = "asset '" + asset->path() + "' is a " + DemangledTypeName(typeid(*asset)) + ", not the type the field holds";
        return nullptr;
    }
    return std::shared_ptr<void>(asset, dynamic_cast<void*>(asset.get()));
}

struct InstallLoader {
    InstallLoader() { SetAssetLoader(LoadForField); }
} const kInstallLoader;

}  // namespace

}  // namespace engine
