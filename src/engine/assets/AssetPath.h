#pragma once
// Asset paths: folders separated by '/', relative to the asset root, without extension
// ("Levels/Normal/Level_3"). Paths come from content, so they must never leave the root:
// "..", absolute paths, drive letters, backslashes and control characters are refused.
#include <string>
#include <string_view>

namespace engine {

class AssetPath {
public:
    // The prefix that marks an asset reference in content files: "asset:shapes/Top".
    static constexpr std::string_view kReferencePrefix = "asset:";

    // Checks path and writes its clean form to out ("./a//b/" -> "a/b"). On refusal
    // returns false with the reason in error.
    static bool Normalize(std::string_view path, std::string& out, std::string& error);
    static bool IsReference(std::string_view text) {
        return text.substr(0, kReferencePrefix.size()) == kReferencePrefix;
    }
    // "asset:shapes/Top" -> "shapes/Top"; text without the prefix is returned unchanged.
    static std::string_view StripReference(std::string_view text) {
        return IsReference(text) ? text.substr(kReferencePrefix.size()) : text;
    }
    static std::string ToReference(std::string_view path) {
        return std::string(kReferencePrefix) + std::string(path);
    }
};

}  // namespace engine
