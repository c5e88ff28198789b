#pragma once
// Thrown by asset loaders for bad content; the database catches it and reports
// "Cannot load asset ..." with the asset's path and file, so the game never crashes on it.
#include <stdexcept>
#include <string>

namespace engine {

class AssetError : public std::runtime_error {
public:
    explicit AssetError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace engine
