#pragma once
// Writes the skin catalogue into the asset tree: ball textures and materials, trail
// materials and particle pictures, and the two catalogue prefabs the game scene places.
#include <string>

namespace skingen {

// File stem of a skin: "BALL_BEACH" -> "Beach".
std::string Stem(const std::string& characterName);

// Writes everything under `assets`; false (reason on stderr) on the first failure.
bool WriteCatalogue(const std::string& assets);

// Renders a thumbnail of every ball and trail from the catalogue prefabs under `assets`
// (offscreen GL) into assets/skins/thumbs/. False when no GL context or a file fails.
bool WriteThumbnails(const std::string& assets, int size);

}  // namespace skingen
