#pragma once
// A plain JSON record loaded as it stands ("DataAsset" kind, .json files): theme lists,
// ghost runs, settings. Typed values come through reader():
//
//   auto data = engine::AssetDatabase::Main().Load<engine::DataAsset>("themes/Themes");
//   float speed = data->reader()["race"].Get<float>("speed", 1.0f);
//
// reader() errors (AssetError) name the field; ReadOr logs them with the asset's path and
// hands back a fallback, for code that must go on with defaults.
#include <nlohmann/json.hpp>

#include "engine/assets/Asset.h"
#include "engine/assets/AssetError.h"
#include "engine/assets/JsonReader.h"
#include "engine/core/Log.h"

namespace engine {

class DataAsset : public Asset {
public:
    explicit DataAsset(nlohmann::json value) : _json(std::move(value)) {}

    const nlohmann::json& json() const { return _json; }
    JsonReader reader() const { return JsonReader(_json); }

    // Runs read(reader()); on bad content logs "Bad data in asset '<path>' (<file>): ..."
    // and returns fallback.
    template <class T, class Read>
    T ReadOr(Read&& read, T fallback) const {
        try {
            return read(reader());
        } catch (const std::exception& e) {
            Log::Error("Bad data in asset '" + path() + "' (" + file() + "): " + e.what());
            return fallback;
        }
    }

private:
    nlohmann::json _json;
};

}  // namespace engine
