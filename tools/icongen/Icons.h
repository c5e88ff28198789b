#pragma once
// The game's interface icons as shape recipes. Design units are pixels of the output
// picture (128 x 128 unless given), y down; glyphs keep inside an 8-unit margin.
#include <string>
#include <vector>

#include "Picture.h"
#include "Shape.h"

namespace icongen {

// Shared proportions, so every icon has the same weight.
constexpr float kMargin = 8.0f;  // empty border of a 128 icon (about 6 %)
constexpr float kBold = 18.0f;   // stroke of line glyphs: close, check, arrows, restart
constexpr float kLine = 12.0f;   // outlines of the empty forms and detail strokes
constexpr float kGap = 6.0f;     // transparent gaps between overlapping parts
constexpr Vec kCentre{64, 64};

struct Icon {
    std::string name;
    Shape shape;
    int width = 128, height = 128;  // design size
    float pixelScale = 1;           // pixels per design unit: 2 for prizes shown large
    Shading light;                  // brightness inside (shaded button faces); null = plain white
    bool fit = false;               // centre the drawn box in the picture before writing
    Shape fitBy;                    // measure that box on this shape instead (an on/off pair shares one)
    bool fullBleed = false;         // backgrounds may reach the edge: no margin rule
};

// A 128 icon drawn where its recipe puts it, or centred on its drawn box.
Icon Glyph(std::string name, Shape shape);
Icon Fitted(std::string name, Shape shape);
// Centred by the box of `fitBy`, so the two forms of a switch line up when swapped.
Icon Fitted(std::string name, Shape shape, Shape fitBy);
// The same icon written at 256 px, for prizes a screen shows large (rating stars, chests).
Icon Large(Icon icon);

// Every icon, in the order of the contact sheet.
const std::vector<Icon>& AllIcons();
// Draws an icon at its pixel scale times `scale` (centred first when it asks to be).
Picture Draw(const Icon& icon, float scale = 1.0f);

void AddRewardIcons(std::vector<Icon>& icons);   // heart, coin and its turn, key, star, ...
void AddControlIcons(std::vector<Icon>& icons);  // pause, play, restart, switches, ...
void AddModeIcons(std::vector<Icon>& icons);     // flag, bolt, clock, trail, cloud, palette, ...
void AddButtonShapes(std::vector<Icon>& icons);  // button_round, pill

// Parts used by more than one recipe.
Shape HeartShape(float grow);
Shape StarShape(Vec centre, float outer, float grow);
// A coin turned `deg` degrees about its vertical axis (0 = face on).
Shape CoinShape(float deg);

}  // namespace icongen
