#pragma once
// Assets as fields: "asset:path" loaded (once, at load) through the loading context (the
// prefab loader asks the installed AssetLoader, else AssetDatabase::Main()); null for none.
// Fields are AssetHandle<T> (keeps the path) or std::shared_ptr<T>, T an Asset kind. Asset.h
// and AssetHandle.h include this, so no file sees an asset field without its kind.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>

#include "engine/assets/Asset.h"
#include "engine/assets/AssetHandle.h"
#include "engine/assets/AssetPath.h"
#include "engine/reflect/FieldOps.h"

namespace engine {

// Loads an asset by path (no extension, under assets/) as the given type; returns null and
// fills error when it cannot. Without an installed loader, AssetDatabase::Main() loads.
using AssetLoader =
    std::function<std::shared_ptr<Asset>(std::string_view path, std::type_index type, std::string& error)>;
void SetAssetLoader(AssetLoader loader);
const AssetLoader& GetAssetLoader();
// The installed loader, else the main database: what prefab files load their assets with.
std::shared_ptr<Asset> LoadContentAsset(std::string_view path, std::type_index type, std::string& error);

template <class T>
struct HasOwnFieldKind<AssetHandle<T>> : std::true_type {};

namespace detail {
std::shared_ptr<Asset> ReadAsset(const Json& j, std::type_index type, LoadContext& ctx, bool& isNull);
}

template <class T>
struct FieldTraits<AssetHandle<T>> : ValueTraits<AssetHandle<T>> {
    static std::string Name() { return "asset"; }
    static bool Read(const Json& j, AssetHandle<T>& v, LoadContext& ctx) {
        bool isNull = false;
        std::shared_ptr<Asset> a = detail::ReadAsset(j, typeid(T), ctx, isNull);
        if (isNull) {
            v.Reset();
            return true;
        }
        auto typed = std::dynamic_pointer_cast<T>(a);
        if (a && !typed) ctx.Error("asset '" + a->path() + "' is not of the field's kind");
        if (!typed) return false;
        v = AssetHandle<T>(std::move(typed));
        return true;
    }
    static Json Write(const AssetHandle<T>& v) { return v.empty() ? Json() : Json(v.reference()); }
};

template <class T>
struct SharedFieldTraits<T, std::enable_if_t<std::is_base_of_v<Asset, T>>> : ValueTraits<std::shared_ptr<T>> {
    static std::string Name() { return "asset"; }
    static bool Read(const Json& j, std::shared_ptr<T>& v, LoadContext& ctx) {
        AssetHandle<T> h;
        if (!FieldTraits<AssetHandle<T>>::Read(j, h, ctx)) return false;
        v = h.shared();
        return true;
    }
    static Json Write(const std::shared_ptr<T>& v) {
        return v ? Json(AssetPath::ToReference(v->path())) : Json();
    }
};

}  // namespace engine
