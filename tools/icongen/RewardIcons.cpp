// Lives, money and prizes: heart, coin (and its turn), key, star, medal, trophy, crown,
// chest, gift, ball.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "Icons.h"

namespace icongen {

namespace {
constexpr float kSqrt2 = std::numbers::sqrt2_v<float>;

// A bold key lying along +x (bow on the left), grown by `grow`, before it is turned.
Shape KeyShape(float grow) {
    const Vec bow{30, 64};
    Shape body = Union({
        Circle(bow, 27 + grow),
        Box({79, 64}, {37 + grow, 9 + grow}, 9 + grow),
        Box({104, 76}, {6 + grow, 12 + grow}, 4 + grow),
        Box({86, 74}, {5 + grow, 9 + grow}, 4 + grow),
    });
    return Subtract(body, Circle(bow, 10 - grow));
}

Shape Key(float grow) { return Turn(KeyShape(grow), kCentre, 45.0f); }

Shape Medal() {
    const Vec c{64, 80};
    Shape disc = Subtract(Circle(c, 38), Union({Arc(c, 29, 0, 360, 5), StarShape(c, 19, 0)}));
    Shape left = Grow(Polygon({{26, 10}, {50, 10}, {70, 52}, {46, 52}}), 2);
    Shape right = Grow(Polygon({{102, 10}, {78, 10}, {58, 52}, {82, 52}}), 2);
    return Over(Over(left, right, 4), disc, kGap);
}

Shape Trophy() {
    // The cup: a deep bowl with a flat rim, handles, a stem and a stepped base.
    Shape bowl = Intersect(Circle({64, 28}, 36), Box({64, 44}, {32, 26}, 0));
    bowl = Grow(Intersect(Grow(bowl, -4), Box({64, 44}, {30, 26}, 0)), 4);
    // Each handle's lower end runs back into the bowl, so it reads as one piece.
    Shape handle = Union({Arc({28, 38}, 13, 90, 180, 9), Capsule({28, 51}, {46, 57}, 9)});
    Shape cup = Union({bowl, handle, MirrorX(handle, 64), Box({64, 76}, {8, 14}, 2),
                       Box({64, 94}, {20, 6}, 4), Box({64, 108}, {32, 8}, 6)});
    return Subtract(cup, StarShape({64, 38}, 14, 0));
}

Shape Crown() {
    Shape body = Grow(Polygon({{26, 92}, {18, 44}, {44, 66}, {64, 34}, {84, 66}, {110, 44}, {102, 92}}), 5);
    Shape jewels = Union({Circle({18, 38}, 9), Circle({64, 26}, 10), Circle({110, 38}, 9)});
    Shape band = Box({64, 106}, {42, 8}, 6);
    return Over(Union({body, jewels}), band, kGap);
}

Shape Chest() {
    Shape lid = Intersect(Box({64, 48}, {52, 30}, 22), Box({64, 37}, {52, 19}, 0));
    Shape base = Box({64, 86}, {52, 26}, 8);
    Shape bands = Union({Box({36, 70}, {3, 60}, 0), Box({92, 70}, {3, 60}, 0)});
    Shape chest = Subtract(Union({lid, base}), Union({Box({64, 58}, {60, 3}, 0), bands}));
    // The lock plate sits over the seam with a gap round it.
    Shape plate =
        Subtract(Box({64, 64}, {11, 14}, 5), Union({Circle({64, 61}, 4), Box({64, 68}, {2, 5}, 1)}));
    return Over(chest, plate, 4);
}

Shape Gift() {
    Shape lid = Box({64, 54}, {52, 12}, 6);
    Shape body = Box({64, 92}, {44, 22}, 6);
    Shape box = Subtract(
        Union({lid, body}),
        Union({Box({64, 67}, {60, 2.5f}, 0), Box({52, 80}, {2.5f, 50}, 0), Box({76, 80}, {2.5f, 50}, 0)}));
    // Two ribbon loops and the knot.
    Shape loops = Union({Arc({44, 28}, 12, 0, 360, 9), Arc({84, 28}, 12, 0, 360, 9)});
    loops = Intersect(Union({loops, Circle({64, 36}, 7)}), Box({64, 24}, {60, 14}, 0));
    return Union({box, loops});
}

Shape Ball() {
    const Vec c{64, 64};
    Shape glint = Union({Arc(c, 38, 195, 55, 11), Circle(Polar(c, 38, 272), 5.5f)});
    return Subtract(Circle(c, 56), glint);
}

}  // namespace

Shape HeartShape(float grow) {
    // A square on its corner with a disc on each upper side, rounded by growing.
    const float r = 32, round = 9, cy = 70;
    const float d = r * kSqrt2, inset = d - round * kSqrt2;
    Shape square = Polygon({{64, cy - inset}, {64 + inset, cy}, {64, cy + inset}, {64 - inset, cy}});
    Shape lobes =
        Union({Circle({64 - d / 2, cy - d / 2}, r - round), Circle({64 + d / 2, cy - d / 2}, r - round)});
    return Grow(Union({square, lobes}), round + grow);
}

Shape StarShape(Vec c, float outer, float grow) {
    const float round = outer * 0.12f;
    return Grow(Star(c, outer - round, (outer - round) * 0.5f), round + grow);
}

Shape CoinShape(float deg) {
    const float radius = 56, halfThickness = 7;
    const float k = std::cos(deg * kDegToRad), s = std::sin(deg * kDegToRad);
    const float rx = radius * std::fabs(k), shift = std::fabs(halfThickness * s);
    // The outline: the face ellipse swept across the coin's thickness.
    Shape ellipse = Ellipse({0, 0}, {rx, radius});
    Shape outline = [=](Vec p) { return ellipse({std::max(std::fabs(p.x - 64) - shift, 0.0f), p.y - 64}); };
    // The face we see (front or back) sits on the side the coin turns towards.
    const float fx = 64 + halfThickness * s * (k >= 0 ? 1.0f : -1.0f);
    Shape face = Ellipse({fx, 64}, {rx, radius});
    Shape rim = Ellipse({fx, 64}, {std::max(rx - 12 * std::fabs(k), 0.5f), radius - 12});
    Shape edgeLine = Intersect([=](Vec p) { return std::fabs(face(p)) - 2.5f; }, Grow(outline, -4));
    Shape rimLine = [=](Vec p) { return std::fabs(rim(p)) - 2.5f; };
    Shape star = SqueezeX(StarShape({fx, 66}, 27, 0), fx, std::fabs(k));
    return Subtract(outline, Union({edgeLine, rimLine, star}));
}

void AddRewardIcons(std::vector<Icon>& icons) {
    icons.push_back(Glyph("heart", HeartShape(0)));
    icons.push_back(Glyph("heart_empty", Subtract(HeartShape(0), HeartShape(-kLine))));
    icons.push_back(Glyph("coin", CoinShape(0)));
    for (int i = 0; i < 10; ++i) icons.push_back(Glyph("coin_" + std::to_string(i), CoinShape(36.0f * i)));
    icons.push_back(Fitted("key", Key(0)));
    icons.push_back(Fitted("key_empty", Subtract(Key(0), Key(-7))));
    icons.push_back(Large(Glyph("star", StarShape({64, 69}, 58, 0))));
    icons.push_back(
        Large(Glyph("star_empty", Subtract(StarShape({64, 69}, 58, 0), StarShape({64, 69}, 58, -kLine)))));
    icons.push_back(Large(Fitted("medal", Medal())));
    icons.push_back(Large(Fitted("trophy", Trophy())));
    icons.push_back(Large(Fitted("crown", Crown())));
    icons.push_back(Large(Fitted("chest", Chest())));
    icons.push_back(Large(Fitted("gift", Gift())));
    icons.push_back(Glyph("ball", Ball()));
}

}  // namespace icongen
