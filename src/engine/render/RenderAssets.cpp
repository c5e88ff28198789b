// The render layer's asset kinds: textures from PNG files or JSON recipes, and materials
// (assets/materials/, assets/skies/) from JSON.
#include <nlohmann/json.hpp>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/AssetError.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/assets/AssetWorker.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/TextureRecipe.h"

namespace engine {

namespace {

struct DecodedImage {
    std::shared_ptr<Texture2D> texture;
    std::string error;
};

// Loads a PNG keeping the file. Read by a background load with a GPU to show it, the pixels
// are decoded here, on the loading thread, so the first draw does not wait; a synchronous
// load (the boot's) leaves them to the first draw, so a start decodes only the pictures it
// shows (one ball of the 27 skins, not all). Headless runs never decode.
std::shared_ptr<Texture2D> LoadPng(std::string bytes, std::string& error) {
    auto texture = Texture2D::FromEncoded(std::move(bytes), &error);
    if (texture && !Graphics::isNull() && AssetWorker::OnWorkerThread()) texture->pixels();
    return texture;
}

const AssetKindRegistrar registrar{[] {
    AssetKind png;
    png.name = "Texture";
    png.type = typeid(Texture2D);
    png.extensions = {".png"};
    // Decoding is pure CPU work: it may run on the loading thread.
    png.prepare = [](AssetSource& source) {
        DecodedImage image;
        image.texture = LoadPng(std::move(source.bytes), image.error);
        source.prepared = image;
    };
    png.create = [](AssetLoadContext& ctx) -> std::shared_ptr<Asset> {
        auto image = std::any_cast<DecodedImage>(ctx.source().prepared);
        if (!image.texture) throw AssetError("not a readable image: " + image.error);
        image.texture->name = ctx.path();
        image.texture->filterMode = FilterMode::Trilinear;
        return image.texture;
    };
    AssetRegistry::Register(std::move(png));

    AssetRegistry::RegisterJson<Texture2D>("TextureRecipe",
                                           [](const JsonReader& json, AssetLoadContext& ctx) {
                                               auto texture = TextureRecipe::Build(json);
                                               texture->name = ctx.path();
                                               return texture;
                                           });

    AssetRegistry::RegisterJson<Material>("Material", [](const JsonReader& json, AssetLoadContext& ctx) {
        std::string error;
        auto material =
            Material::FromJson(json.json(), ctx.path(), &error,
                               [&ctx](const std::string& path, std::string* why) -> std::shared_ptr<Texture> {
                                   try {
                                       return ctx.Dependency<Texture2D>(path).shared();
                                   } catch (const std::exception& e) {
                                       if (why) *why = e.what();
                                       return nullptr;
                                   }
                               });
        if (!material) throw AssetError(error);
        return material;
    });
}};

}  // namespace

}  // namespace engine
