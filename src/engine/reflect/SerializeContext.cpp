#include "engine/reflect/SerializeContext.h"

namespace engine {

namespace {
AssetLoader& LoaderSlot() {
    static AssetLoader loader;
    return loader;
}
}  // namespace

void SetAssetLoader(AssetLoader loader) { LoaderSlot() = std::move(loader); }
const AssetLoader& GetAssetLoader() { return LoaderSlot(); }

void LoadContext::Error(std::string_view message) {
    std::string line = file.empty() ? std::string("<memory>") : file;
    line += ": ";
    line += objectPath.empty() ? std::string("<root>") : objectPath;
    std::string fp = fieldPath();
    if (!fp.empty()) {
        line += ": ";
        line += fp;
    }
    line += ": ";
    line += message;
    _errors.push_back(std::move(line));
}

void LoadContext::PushField(std::string_view name) { _fields.emplace_back(name); }
void LoadContext::PopField() {
    if (!_fields.empty()) _fields.pop_back();
}

std::string LoadContext::fieldPath() const {
    std::string out;
    for (const auto& f : _fields) {
        if (!out.empty() && !f.empty() && f[0] != '[') out += '.';
        out += f;
    }
    return out;
}

std::shared_ptr<void> LoadContext::LoadAsset(std::string_view path, std::type_index type, std::string& error) {
    const AssetLoader& loader = GetAssetLoader();
    if (!loader) {
        error = "no asset loader is installed to load '" + std::string(path) + "'";
        return nullptr;
    }
    return loader(path, type, error);
}

}  // namespace engine
