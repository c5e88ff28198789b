/*
 * Builds the error lines of a load and the field path they quote. Errors accumulate, so one load
 * can report several, and the path reflects the entries pushed when Error is called.
 */
#include "engine/reflect/SerializeContext.h"

namespace engine {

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

std::string IndexName(std::size_t i) {
    std::string s(1, '[');
    s += std::to_string(i);
    s += ']';
    return s;
}

// The name is copied, so a temporary such as IndexName's result may be passed.
void LoadContext::PushField(std::string_view name) { _fields.emplace_back(name); }
void LoadContext::PopField() {
    if (!_fields.empty()) _fields.pop_back();
}

std::string LoadContext::fieldPath() const {
    std::string out;
    for (const auto& f : _fields) {
        // Index entries attach without a dot: "components", "[1]", "target" gives
        // "components[1].target".
        if (!out.empty() && !f.empty() && f[0] != '[') out += '.';
        out += f;
    }
    return out;
}

std::shared_ptr<Asset> LoadContext::LoadAsset(std::string_view path, std::type_index type,
                                              std::string& error) {
    // The base version fails for every path.
    error = "asset '" + std::string(path) + "': this content cannot refer to assets";
    return nullptr;
}

}  // namespace engine
