/*
 * Checks a path from content and rebuilds it from its folder names, so different spellings of one
 * path come out the same. Checks on the whole text run first, then the split drops empty and "."
 * parts and refuses "..". The result is written only after the last check, so out stays empty on
 * refusal.
 */
#include "engine/assets/AssetPath.h"

#include <vector>

namespace engine {

bool AssetPath::Normalize(std::string_view path, std::string& out, std::string& error) {
    out.clear();
    if (path.empty()) {
        error = "the path is empty";
        return false;
    }
    // As signed char, UTF-8 bytes from 0x80 up would be negative and fail the < 0x20 test.
    for (unsigned char c : path) {
        if (c < 0x20 || c == 0x7f) {
            error = "control characters are not allowed";
            return false;
        }
        if (c == '\\') {
            error = "use '/' between folders, not '\\'";
            return false;
        }
        if (c == ':') {
            error = "':' is not allowed (drive letters and schemes could leave the asset root)";
            return false;
        }
    }
    if (path.front() == '/') {
        error = "absolute paths are not allowed; give a path relative to the asset root";
        return false;
    }
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string_view::npos) slash = path.size();
        std::string_view part = path.substr(start, slash - start);
        if (part == "..") {
            error = "'..' is not allowed: asset paths cannot leave the asset root";
            return false;
        }
        if (!part.empty() && part != ".") parts.push_back(part);
        // The last part ends at path.size(), so this moves start past the end and stops the loop.
        start = slash + 1;
    }
    if (parts.empty()) {
        error = "the path names no asset";
        return false;
    }
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) out += '/';
        out += parts[i];
    }
    return true;
}

}  // namespace engine
