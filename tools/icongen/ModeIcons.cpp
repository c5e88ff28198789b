// Level types and the side panels: race flag, challenge bolt, clock, trail, sky cloud,
// skins palette, language globe, camera angle, level grid and plus.
#include <cmath>

#include "Icons.h"

namespace icongen {

namespace {

// Bends a shape up and down along x; distances shrink by the slope so they stay lower bounds.
Shape WaveY(Shape s, float amplitude, float wavelength, float phaseDeg) {
    const float k = 2.0f * 3.14159265f / wavelength;
    const float slack = 1.0f / std::sqrt(1.0f + amplitude * amplitude * k * k);
    return [=](Vec p) {
        return slack * s({p.x, p.y - amplitude * std::sin(k * p.x + phaseDeg * kDegToRad)});
    };
}

// A waving chequered flag on a pole: the race.
Shape Flag() {
    std::vector<Shape> squares;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col)
            if ((row + col) % 2 == 1)
                squares.push_back(Box({47.0f + col * 18, 29.0f + row * 17}, {9.01f, 8.51f}));
    Shape cloth = Subtract(Box({74, 46}, {36, 25.5f}, 5), Union(std::move(squares)));
    cloth = Union({InnerOutline(Box({74, 46}, {36, 25.5f}, 5), 5), cloth});
    return Union({WaveY(cloth, 4, 80, -60), Capsule({28, 16}, {28, 112}, kLine)});
}

Shape Bolt() {
    return Grow(Polygon({{70, 14}, {30, 72}, {58, 72}, {48, 114}, {98, 52}, {70, 52}, {88, 14}}), 4);
}

Shape Clock() {
    return Union({Arc(kCentre, 48, 0, 360, kLine), Capsule(kCentre, {64, 36}, kLine),
                  Capsule(kCentre, {84, 76}, kLine)});
}

// The ball with speed lines behind it.
Shape Trail() {
    return Union({Circle({84, 64}, 32), Capsule({16, 42}, {44, 42}, kLine),
                  Capsule({10, 64}, {40, 64}, kLine), Capsule({16, 86}, {44, 86}, kLine)});
}

Shape Cloud() {
    // Three puffs on a flat bottom.
    return Union({Circle({40, 76}, 22), Circle({66, 58}, 30), Circle({92, 76}, 22), Box({66, 86}, {26, 12})});
}

Shape Palette() {
    Shape board = Grow(Ellipse({64, 64}, {50, 44}), 4);
    Shape thumb = Union({Circle({84, 86}, 10), Capsule({84, 86}, {112, 112}, 14)});
    Shape dots = Union({Circle({36, 56}, 9), Circle({56, 36}, 9), Circle({84, 38}, 9), Circle({42, 84}, 9)});
    return Subtract(board, Union({thumb, dots}));
}

Shape Globe() {
    const float r = 48;
    Shape inside = Circle(kCentre, r);
    Shape meridian = [=](Vec p) { return std::fabs(Ellipse(kCentre, {20, r})(p)) - 4.5f; };
    Shape parallels = Union({Box(kCentre, {r, 4.5f}), Box({64, 40}, {r, 4.5f}), Box({64, 88}, {r, 4.5f})});
    return Union({Arc(kCentre, r, 0, 360, kLine), Intersect(Union({meridian, parallels}), inside)});
}

Shape Camera() {
    Shape body = Union({Box({64, 74}, {52, 34}, 12), Box({58, 38}, {20, 10}, 6)});
    return Subtract(body, Union({Arc({64, 74}, 21, 0, 360, 8), Circle({100, 54}, 5)}));
}

Shape Grid() {
    std::vector<Shape> cells;
    for (int row = -1; row <= 1; ++row)
        for (int col = -1; col <= 1; ++col)
            cells.push_back(Box({64.0f + col * 38, 64.0f + row * 38}, {15, 15}, 7));
    return Union(std::move(cells));
}

}  // namespace

void AddModeIcons(std::vector<Icon>& icons) {
    icons.push_back(Fitted("flag", Flag()));
    icons.push_back(Fitted("bolt", Bolt()));
    icons.push_back(Glyph("clock", Clock()));
    icons.push_back(Fitted("trail", Trail()));
    icons.push_back(Fitted("cloud", Cloud()));
    icons.push_back(Fitted("palette", Palette()));
    icons.push_back(Glyph("globe", Globe()));
    icons.push_back(Fitted("camera", Camera()));
    icons.push_back(Glyph("grid", Grid()));
    icons.push_back(
        Glyph("plus", Union({Capsule({64, 26}, {64, 102}, 24), Capsule({26, 64}, {102, 64}, 24)})));
}

}  // namespace icongen
