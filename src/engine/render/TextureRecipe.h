#pragma once
// Textures painted in code from a small JSON recipe, so track tiles, fences and banners
// stay crisp and tiny in the repository:
//   {"recipe": "tiles", "size": 128, "background": "#e8eef5", "line": "#b8c6d8",
//    "tiles": 2, "lineWidth": 4, "bevel": 0.08, "filter": "trilinear", "wrap": "repeat"}
// Recipes: "solid" (color), "tiles" (background, line, tiles, lineWidth, bevel),
// "checker" (colors [a, b], cells), "stripes" (colors [...], count, direction
// "vertical" | "horizontal" | "diagonal"), "gradient" (bottom, top), "softdot" (color:
// a round spot fading to transparent at the edge, for particles).
#include <memory>

#include "engine/assets/JsonReader.h"
#include "engine/render/Texture2D.h"

namespace engine {

struct TextureRecipe {
    // Throws AssetError naming the field on a bad recipe.
    static std::shared_ptr<Texture2D> Build(const JsonReader& recipe);
};

}  // namespace engine
