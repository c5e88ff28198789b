// The 27 ball skins, painted on the sphere's texture by direction (d) or by texture place
// (u around, v up). The viewer's side of a thumbnail is d = (0, 0, -1).
#include <cmath>

#include "Looks.h"

namespace skingen {

namespace {

constexpr float kPi = 3.14159265f;

// A soft white highlight is lit by the sun; the textures keep to colour and pattern.
Rgb Solid(Rgb c) { return c; }

// t counts in whole turns through the list and wraps both ways: with six colours t = 0.5 picks
// index 3, t = 1 is index 0 again, and t = -0.1 floors to -1 and becomes 5. The second modulo is
// what lifts a negative remainder. The list must not be empty, as n divides.
Rgb Bands(float t, std::initializer_list<const char*> colors) {
    const int n = int(colors.size());
    int i = int(std::floor(t * n));
    i = ((i % n) + n) % n;
    return Hex(*(colors.begin() + i));
}

// Distance-based disc on the sphere around `centre`, radius in radians, soft edge.
float Disc(Dir d, Dir centre, float radius, float soft = 0.02f) {
    // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN,
    // hence the clamp. Only `centre` is normalized here, so callers may pass a rough direction
    // such as {0.33, 0.3, -1}.
    const float angle = std::acos(std::fmax(-1.0f, std::fmin(1.0f, Dot(d, Normalized(centre)))));
    // With radius 0.13 and soft 0.02 the disc is full up to 0.11 rad and gone from 0.15.
    return 1.0f - Smooth(radius - soft, radius + soft, angle);
}

// Dots spread evenly over the sphere (a Fibonacci lattice).
float Dots(Dir d, int count, float radius) {
    float best = 0.0f;
    const float golden = kPi * (3.0f - std::sqrt(5.0f));
    for (int i = 0; i < count; ++i) {
        // The half step keeps the dots off the poles: for 20 dots y runs from 0.95 to -0.95, so r
        // never reaches 0. Each dot turns about 137.5 degrees on from the one before.
        const float y = 1.0f - 2.0f * (i + 0.5f) / count, r = std::sqrt(1.0f - y * y), th = golden * i;
        // The strongest disc wins instead of a sum, so overlapping dots still give a weight of at
        // most 1.
        best = std::fmax(best, Disc(d, {r * std::cos(th), y, r * std::sin(th)}, radius));
    }
    return best;
}

// Layers go on in order, each over the last: eyes, mouth or shades by mood, then cheeks. All
// features sit on the -z side, the one a thumbnail shows.
Rgb Face(Dir d, Rgb skin, Rgb feature, int mood) {
    Rgb c = skin;
    const float eyes = std::fmax(Disc(d, {-0.33f, 0.3f, -1.0f}, 0.13f), Disc(d, {0.33f, 0.3f, -1.0f}, 0.13f));
    c = Mix(c, feature, eyes);
    // The mouth: a band of the circle around the face's centre, below it.
    const float a = std::acos(std::fmax(-1.0f, std::fmin(1.0f, Dot(d, Normalized({0, 0.15f, -1}))))) - 0.55f;
    // `a` is the distance from a ring 0.55 rad around the face's centre; the test on d.y keeps
    // only the ring's lower arc, and that arc is the smile.
    if (mood == 0 && d.y < -0.05f) c = Mix(c, feature, 1.0f - Smooth(0.04f, 0.08f, std::fabs(a)));  // smile
    if (mood == 1 && d.y < -0.05f && d.y > -0.6f && d.z < 0) {  // open mouth
        c = Mix(c, Hex("#7a1f2b"), Disc(d, {0, -0.45f, -1.0f}, 0.2f));
    }
    if (mood == 2) {  // cool shades
        const float shades =
            Disc(d, {-0.33f, 0.3f, -1.0f}, 0.2f, 0.01f) + Disc(d, {0.33f, 0.3f, -1.0f}, 0.2f, 0.01f);
        // The lenses share the eyes' centres and are wider (0.2 against 0.13), so they cover them.
        // This has to come after the eyes are mixed in.
        c = Mix(c, Hex("#15151c"), Clamp01(shades));
        if (d.y < -0.05f) c = Mix(c, feature, 1.0f - Smooth(0.03f, 0.06f, std::fabs(a)));
    }
    const float cheeks =
        std::fmax(Disc(d, {-0.6f, -0.1f, -1.0f}, 0.1f, 0.08f), Disc(d, {0.6f, -0.1f, -1.0f}, 0.1f, 0.08f));
    return Mix(c, Hex("#ff7a8a"), cheeks * 0.5f);
}

// One noise value decides both sides of the coast. Above landLevel the land darkens over the next
// 0.2; below it the sea goes from deep to its plain colour between 0.2 and landLevel, so landLevel
// must stay above 0.2. Ice is laid last over both, fading in between about 51 and 59 degrees of
// latitude.
Rgb Planet(Dir d, int seed, Rgb sea, Rgb land, Rgb ice, float landLevel) {
    const float n = Fractal(d.x * 2.2f + 7, d.y * 2.2f + 3, d.z * 2.2f + 5, 5, seed);
    Rgb c = n > landLevel ? Mix(land, Mix(land, Hex("#2e4a1e"), 0.5f), Smooth(landLevel, landLevel + 0.2f, n))
                          : Mix(Mix(sea, Hex("#0b1f4d"), 0.4f), sea, Smooth(0.2f, landLevel, n));
    return Mix(c, ice, Smooth(0.78f, 0.86f, std::fabs(d.y)));
}

Rgb Craters(Dir d, Rgb base, Rgb dark, int seed) {
    const float n = Fractal(d.x * 3 + 11, d.y * 3, d.z * 3, 4, seed);
    Rgb c = Mix(base, dark, Smooth(0.45f, 0.7f, n) * 0.6f);
    const float spots = Dots(Dir{d.x * 0.9f + d.z * 0.4f, d.y, d.z * 0.9f - d.x * 0.4f}, 14, 0.16f);
    return Mix(c, dark, spots * 0.45f);
}

// The three ranges meet without a step: both sides give `mid` at 0.55 and `dark` at 0.45. Moving
// one limit means moving it in the neighbouring line too.
Rgb Metal(float v, Rgb dark, Rgb mid, Rgb light) {
    // Bands of a sky reflected in a polished ball: bright above, a dark horizon, warm below.
    const float t = v;
    if (t > 0.55f) return Mix(mid, light, Smooth(0.55f, 0.9f, t));
    if (t > 0.45f) return Mix(dark, mid, Smooth(0.45f, 0.55f, t));
    return Mix(mid, dark, Smooth(0.1f, 0.45f, t));
}

Rgb Marble(Dir d, Rgb base, Rgb vein, int seed) {
    const float n = Fractal(d.x * 2 + 1, d.y * 2 + 2, d.z * 2 + 3, 5, seed);
    // s falls to 0 wherever the sum in brackets is a whole number, and those lines are the veins:
    // 2.0 gives the vein colour, 2.5 the base. The noise term bends them.
    const float s = std::fabs(std::sin((d.x * 3 + d.y * 2 + n * 6) * kPi));
    return Mix(vein, base, Smooth(0.0f, 0.25f, s));
}

// The order of the add calls is the order of the shop, since the grid cells are numbered by index
// in this list. A new ball put in the middle renumbers all that follow.
std::vector<BallLook> Make() {
    std::vector<BallLook> b;
    auto add = [&](std::string name, std::function<Rgb(Dir, float, float)> paint, float emission = 0,
                   bool freeRotation = true) {
        b.push_back({std::move(name), std::move(paint), emission, freeRotation, false});
    };
    add("BALL_CLASSIC", [](Dir, float, float) { return Solid(Hex("#e8423a")); });
    // Applies to the entry added last, so it must stay directly after BALL_CLASSIC; add itself
    // sets isFree to false.
    b.back().isFree = true;
    add("BALL_BEACH", [](Dir d, float u, float) {
        if (std::fabs(d.y) > 0.93f) return Hex("#ffffff");
        return Bands(u, {"#e8423a", "#ffffff", "#2f7de1", "#ffd23f", "#ffffff", "#3cb371"});
    });
    add("BALL_POLKA",
        [](Dir d, float, float) { return Mix(Hex("#ff5fa2"), Hex("#ffffff"), Dots(d, 20, 0.22f)); });
    add("BALL_MARBLE", [](Dir d, float, float) { return Marble(d, Hex("#f1efe9"), Hex("#8a8f99"), 3); });
    add("BALL_EARTH", [](Dir d, float, float) {
        return Planet(d, 21, Hex("#2f6fd6"), Hex("#4f9a3a"), Hex("#f4f8ff"), 0.55f);
    });
    add("BALL_MARS", [](Dir d, float, float) { return Craters(d, Hex("#d9643a"), Hex("#7a2e17"), 5); });
    add("BALL_JUPITER", [](Dir d, float, float v) {
        const float w = Fractal(d.x * 4, d.y * 1, d.z * 4, 3, 9) * 0.08f;
        // v * 7 runs through the seven colours seven times, which makes 49 bands from pole to
        // pole, and w makes their edges wavy.
        Rgb c = Bands(v * 7 + w * 6,
                      {"#e9d2b0", "#c98b5a", "#f4e6cf", "#a8643e", "#e3c295", "#b87750", "#f0dcc0"});
        return Mix(c, Hex("#b0412a"), Disc(d, {0.6f, -0.35f, -0.7f}, 0.22f, 0.06f));
    });
    // The three faces pass false for freeRotation; the other balls keep add's default of true.
    add(
        "BALL_SMILE", [](Dir d, float, float) { return Face(d, Hex("#ffd23f"), Hex("#3b2a12"), 0); }, 0,
        false);
    add(
        "BALL_WOW", [](Dir d, float, float) { return Face(d, Hex("#7fd3ff"), Hex("#16324a"), 1); }, 0, false);
    add(
        "BALL_COOL", [](Dir d, float, float) { return Face(d, Hex("#9be564"), Hex("#1f3a12"), 2); }, 0,
        false);
    add("BALL_GOLD",
        [](Dir, float, float v) { return Metal(v, Hex("#7a5410"), Hex("#e0a82e"), Hex("#fff1b8")); });
    add("BALL_CHROME",
        [](Dir, float, float v) { return Metal(v, Hex("#3a4048"), Hex("#b8c2cc"), Hex("#ffffff")); });
    add(
        "BALL_NEON",
        [](Dir d, float u, float v) {
            // A line lies where the fraction is 0.5, the middle of each cell: eight around at u =
            // 1/16, 3/16 and so on, and six rings at v = 1/12, 3/12 and so on.
            const float lines =
                std::fmax(1.0f - Smooth(0.0f, 0.04f, std::fabs(std::fmod(u * 8, 1.0f) - 0.5f)),
                          1.0f - Smooth(0.0f, 0.05f, std::fabs(std::fmod(v * 6, 1.0f) - 0.5f)));
            return Mix(Hex("#12002b"), Hex("#22f2ff"), lines);
        },
        0.8f);
    add(
        "BALL_LAVA",
        [](Dir d, float, float) {
            const float n = Fractal(d.x * 3 + 4, d.y * 3, d.z * 3, 5, 13);
            // Cracks follow the contour where the noise crosses 0.5, so they form connected lines
            // rather than spots.
            const float crack = 1.0f - Smooth(0.0f, 0.06f, std::fabs(n - 0.5f));
            return Mix(Hex("#2a1410"), Hex("#ff7a1a"), crack);
        },
        0.5f);
    add("BALL_CHECKER", [](Dir, float u, float v) {
        // Twelve columns, an even number, let the squares alternate across the seam too: column 11
        // is odd and its neighbour 0 even.
        return ((int(u * 12) + int(v * 6)) % 2) ? Hex("#1b1b1f") : Hex("#f5f5f5");
    });
    add("BALL_ZEBRA", [](Dir d, float, float) {
        const float n = Fractal(d.x * 2, d.y * 2, d.z * 2, 3, 17);
        return std::sin((d.y * 9 + n * 5) * kPi) > 0.1f ? Hex("#111114") : Hex("#f7f7f2");
    });
    add("BALL_TIGER", [](Dir d, float u, float) {
        const float n = Fractal(d.x * 3, d.y * 3, d.z * 3, 3, 19);
        // u * 14 gives seven whole sine periods around the ball, so the stripes join at u = 0 and
        // 1. An odd factor would break them there; the noise reads d and has no seam.
        const float s = std::sin((u * 14 + n * 3) * kPi);
        return s > 0.75f ? Hex("#1a1208") : Mix(Hex("#f28a1c"), Hex("#ffd9a0"), Smooth(0.5f, 1.0f, -d.y));
    });
    add("BALL_MELON", [](Dir d, float u, float) {
        const float n = Fractal(d.x * 6, d.y * 6, d.z * 6, 3, 23) * 0.3f;
        return std::sin((u * 16 + n) * kPi) > 0.2f ? Hex("#1f6b2a") : Hex("#7cc36b");
    });
    add("BALL_MOON", [](Dir d, float, float) { return Craters(d, Hex("#cfd3d8"), Hex("#6d737c"), 29); });
    add(
        "BALL_SUN",
        [](Dir d, float, float) {
            const float n = Fractal(d.x * 4, d.y * 4, d.z * 4, 4, 31);
            return Mix(Hex("#ff9a1a"), Hex("#fff36b"), n);
        },
        0.7f);
    add("BALL_CANDY", [](Dir, float u, float v) {
        // Six whole periods in u close the pattern at the seam, and v * 3 makes each stripe wind
        // half a turn from pole to pole.
        return std::fmod(u * 6 + v * 3 + 10, 1.0f) < 0.5f ? Hex("#ff4f7b") : Hex("#fff5f8");
    });
    add(
        "BALL_GALAXY",
        [](Dir d, float, float) {
            const float n = Fractal(d.x * 2 + 5, d.y * 2, d.z * 2, 5, 37);
            Rgb c = Mix(Hex("#0c0626"), Hex("#7a2fd0"), Smooth(0.45f, 0.8f, n));
            c = Mix(c, Hex("#2fc6ff"), Smooth(0.72f, 0.9f, n) * 0.6f);
            const float stars = Noise(d.x * 60, d.y * 60, d.z * 60, 41);
            // Stars go on last so the nebula colours don't tint them; only noise peaks above 0.9
            // show.
            return Mix(c, Hex("#ffffff"), Smooth(0.9f, 0.96f, stars));
        },
        0.25f);
    add("BALL_ICE", [](Dir d, float, float) {
        const float n = Fractal(d.x * 4, d.y * 4, d.z * 4, 4, 43);
        const float crack = 1.0f - Smooth(0.0f, 0.03f, std::fabs(n - 0.5f));
        return Mix(Mix(Hex("#bfe9ff"), Hex("#e9f8ff"), n), Hex("#ffffff"), crack);
    });
    add("BALL_WOOD", [](Dir d, float, float) {
        const float n = Fractal(d.x * 2, d.y * 8, d.z * 2, 3, 47);
        // Rings are shells around the y axis, eight per unit of distance, shifted by the noise.
        // Each one darkens from 0.6 to 0.9 and drops back to light at the wrap.
        const float rings = std::fmod(std::sqrt(d.x * d.x + d.z * d.z) * 8 + n * 2, 1.0f);
        return Mix(Hex("#a8692f"), Hex("#6b3b17"), Smooth(0.6f, 0.9f, rings));
    });
    add("BALL_BASKET", [](Dir d, float u, float) {
        // Distance to the nearest seam: the circles y = 0 and x = 0, and the two circles 0.8 out
        // from the z axis, one on each side as z's sign plays no part.
        const float seam = std::fmin(std::fmin(std::fabs(d.y), std::fabs(d.x)),
                                     std::fabs(std::sqrt(d.x * d.x + d.y * d.y) - 0.8f));
        (void)u;
        return Mix(Hex("#1a0f08"), Hex("#e8762b"), Smooth(0.02f, 0.045f, seam));
    });
    add("BALL_TENNIS", [](Dir d, float, float) {
        // The seam swings up and down twice around the y axis, as the angle is doubled, reaching
        // 0.55 either way.
        const float curve = std::fabs(d.y - 0.55f * std::sin(std::atan2(d.z, d.x) * 2.0f));
        return Mix(Hex("#ffffff"), Hex("#d7f03a"), Smooth(0.04f, 0.07f, curve));
    });
    add("BALL_RAINBOW", [](Dir, float, float v) {
        // Without the 0.999, v = 1 would wrap to index 0 and put violet on the red pole; 0.999 * 7
        // still floors to 6.
        return Bands(v * 0.999f,
                     {"#8a3ffc", "#3f6bfc", "#2fc6ff", "#39d353", "#ffd23f", "#ff8a1c", "#ff3b3b"});
    });
    return b;
}

}  // namespace

const std::vector<BallLook>& BallLooks() {
    // Built on the first call and kept for the whole run, so references and indexes into it stay
    // good between callers.
    static const std::vector<BallLook> looks = Make();
    return looks;
}

}  // namespace skingen
