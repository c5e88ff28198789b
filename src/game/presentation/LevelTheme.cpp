/*
 * Describes the fields of a theme to the reflection system and registers the loader that turns a
 * JSON theme list into a LevelThemeContainer. The loader checks the outer shape, then lets the
 * reflection reader fill one theme per list entry, with ThemeLoadContext answering its requests
 * for assets and object references. Field errors gather in that context and are judged once, after
 * the last entry.
 */
#include "game/presentation/LevelTheme.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/AssetError.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/reflect/FieldOps.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Texture2D.h"

namespace com::quivo::game {

CIRRUS_REFLECT(LevelTheme) {
    t.Field("sunRotation", &LevelTheme::sunRotation)
        .Field("sunColor", &LevelTheme::sunColor)
        .Field("sunShadowStrength", &LevelTheme::sunShadowStrength)
        .Field("fogColor", &LevelTheme::fogColor)
        .Field("platformTexture1", &LevelTheme::platformTexture1)
        .Field("platformTexture2", &LevelTheme::platformTexture2)
        .Field("platformTexture3", &LevelTheme::platformTexture3)
        .Field("fenceTexture1", &LevelTheme::fenceTexture1)
        .Field("fenceTexture2", &LevelTheme::fenceTexture2)
        .Field("fenceTexture3", &LevelTheme::fenceTexture3)
        .Field("bannerTexture1", &LevelTheme::bannerTexture1)
        .Field("finishBannerTexture1", &LevelTheme::finishBannerTexture1)
        .Field("arrow1Color", &LevelTheme::arrow1Color)
        .Field("tabToPlayColor", &LevelTheme::tabToPlayColor);
}

namespace {

// Theme files hold plain values and asset paths; object references have nothing to name.
class ThemeLoadContext : public engine::LoadContext {
public:
    explicit ThemeLoadContext(engine::AssetDatabase& database) : _database(database) {}
    // The target is left untouched; the false result and the message are how a reference in the
    // file is reported.
    bool ResolveRef(std::string_view text, RefTarget&, std::string& error) override {
        error = "a theme file cannot refer to scene objects (" + std::string(text) + ")";
        return false;
    }
    // Textures come from the database that loads the theme list.
    std::shared_ptr<engine::Asset> LoadAsset(std::string_view path, std::type_index type,
                                             std::string& error) override {
        return _database.Load(type, std::string(path), &error);
    }

private:
    // Held by reference, which is enough because the context lives only for one run of the loader.
    engine::AssetDatabase& _database;
};

const engine::AssetKindRegistrar registerContainer{[] {
    engine::AssetRegistry::RegisterJson<LevelThemeContainer>(
        "LevelThemeContainer", [](const engine::JsonReader& json, engine::AssetLoadContext& asset) {
            const auto& root = json.json();
            // A missing or misshapen list stops the load here, while an empty list passes and
            // gives a container with no themes.
            if (!root.is_object() || !root.contains("levelThemes") || !root["levelThemes"].is_array())
                throw engine::AssetError("levelThemes: expected a list of themes");
            ThemeLoadContext ctx(asset.database());
            ctx.file = asset.path();
            auto container = std::make_shared<LevelThemeContainer>();
            const auto& list = root["levelThemes"];
            // Sized before reading, so the address handed to ReadRecord stays valid while each
            // theme is filled in place.
            container->levelThemes.resize(list.size());
            for (std::size_t i = 0; i < list.size(); ++i) {
                engine::FieldScope scope(ctx, "levelThemes" + engine::IndexName(i));
                engine::detail::ReadRecord(list[i], &container->levelThemes[i], typeid(LevelTheme), ctx);
            }
            // Every entry has been read by now, but only the first error is passed on, and the
            // container is dropped.
            if (ctx.failed()) throw engine::AssetError(ctx.errors().front());
            return container;
        });
}};

}  // namespace

}  // namespace com::quivo::game
