#include "engine/assets/DataAsset.h"

#include "engine/assets/AssetRegistry.h"

namespace engine {

namespace {

const AssetKindRegistrar kDataAssetKind{[] {
    AssetKind kind;
    kind.name = "DataAsset";
    kind.type = typeid(DataAsset);
    kind.extensions = {".json"};
    kind.parseJson = true;
    // The parsed document is not needed after this: move it instead of copying.
    kind.create = [](AssetLoadContext& ctx) -> std::shared_ptr<Asset> {
        return std::make_shared<DataAsset>(std::move(ctx.source().json));
    };
    AssetRegistry::Register(std::move(kind));
}};

}  // namespace

}  // namespace engine
