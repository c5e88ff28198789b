/*
 * Turns a JSON "asset:path" value into a loaded asset: ReadAsset checks and strips the reference
 * and asks the load context for it, while LoadContentAsset serves a path through one replaceable
 * loader.
 */
#include "engine/assets/AssetFields.h"

#include "engine/assets/AssetDatabase.h"

namespace engine {

namespace {
AssetLoader& LoaderSlot() {
    static AssetLoader loader;
    return loader;
}
}  // namespace

void SetAssetLoader(AssetLoader loader) { LoaderSlot() = std::move(loader); }
const AssetLoader& GetAssetLoader() { return LoaderSlot(); }

std::shared_ptr<Asset> LoadContentAsset(std::string_view path, std::type_index type, std::string& error) {
    // An installed loader replaces the database completely: when it fails, the database is not
    // tried.
    if (const AssetLoader& loader = GetAssetLoader()) return loader(path, type, error);
    std::shared_ptr<Asset> asset = AssetDatabase::Main().Load(type, std::string(path), &error);
    if (!asset && error.empty()) error = "asset '" + std::string(path) + "' could not be loaded";
    return asset;
}

namespace detail {
std::shared_ptr<Asset> ReadAsset(const Json& j, std::type_index type, LoadContext& ctx, bool& isNull) {
    // Both null JSON and a failure return nullptr; isNull tells the caller which it was.
    isNull = j.is_null();
    if (isNull) return nullptr;
    // The type test comes first because get_ref throws on a non-string value.
    if (!j.is_string() || !AssetPath::IsReference(j.get_ref<const std::string&>())) {
        ctx.Error("expected \"asset:path\", got " + detail::JsonKindName(j));
        return nullptr;
    }
    std::string path(AssetPath::StripReference(j.get_ref<const std::string&>()));
    std::string error;
    std::shared_ptr<Asset> a = ctx.LoadAsset(path, type, error);
    if (!a) ctx.Error(error.empty() ? "asset '" + path + "' could not be loaded" : error);
    return a;
}

}  // namespace detail

}  // namespace engine
