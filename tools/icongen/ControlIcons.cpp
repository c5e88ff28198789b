// Buttons and switches: pause, play, restart, home, music, sound, vibrate (and their
// "off" forms), skip, lock, gear, close, check, arrows, watch-ad mark, hand, shop, info.
#include <cmath>

#include "Icons.h"

namespace icongen {

namespace {

// The slash of an "off" form runs corner to corner.
Shape Off(Shape s) { return Slashed(s, {22, 22}, {106, 106}, kLine, kGap); }

// The points span x 44 to 100, so the triangle sits right of centre until Fitted shifts it.
Shape Play() { return Grow(Polygon({{44, 30}, {44, 98}, {100, 64}}), 9); }

Shape Restart() {
    const Vec c{64, 66};
    const float r = 38;
    // The arrow runs clockwise and ends at the top, its head pointing along the turn.
    Shape arc = Arc(c, r, -40, 295, kBold);
    // Repeats the start and sweep passed to Arc, so the two must change together or the head
    // leaves the stroke. The arc stops at 255 degrees and the tip lies at 277, just past the top
    // at 270.
    const float end = -40 + 295;
    const Vec tip = Polar(c, r, end + 22);
    Shape head = Grow(Polygon({Polar(c, r - 21, end), tip, Polar(c, r + 21, end)}), 4);
    return Union({arc, head});
}

// The door runs from y 80 to 120 but the body ends at 112, so the cut opens through the bottom
// edge instead of leaving a sill.
Shape Home() {
    Shape roof = Grow(Polygon({{64, 22}, {112, 62}, {16, 62}}), 6);
    Shape body = Box({64, 84}, {34, 28}, 8);
    Shape door = Box({64, 100}, {11, 20}, 6);
    return Subtract(Union({roof, body}), door);
}

// The second note is the first moved by (52, -12), head and stem alike. Each stem ends at the
// height of its head's centre, so they overlap without a gap.
Shape Music() {
    Shape heads = Union(
        {Turn(Ellipse({36, 94}, {17, 13}), {36, 94}, -20), Turn(Ellipse({88, 82}, {17, 13}), {88, 82}, -20)});
    Shape stems = Union({Box({47, 62}, {5, 32}, 3), Box({99, 50}, {5, 32}, 3)});
    Shape beam = Grow(Polygon({{44, 26}, {102, 14}, {102, 30}, {44, 42}}), 2);
    return Union({heads, stems, beam});
}

// Both sound forms use this same shape, so the speaker does not change when they swap. The box and
// the cone overlap from x 30 to 36, which avoids a seam.
Shape Speaker() {
    return Grow(Union({Box({24, 64}, {12, 18}, 0), Polygon({{30, 46}, {60, 22}, {60, 106}, {30, 82}})}), 4);
}

Shape Sound() {
    const Vec c{58, 64};
    return Union({Speaker(), Arc(c, 22, -42, 84, kLine), Arc(c, 44, -45, 90, kLine)});
}

// A cross takes the place of the waves here, where the other "off" forms get a slash from Off().
Shape SoundOff() {
    const Vec c{94, 64};
    return Union({Speaker(), Capsule(c + Vec{-15, -15}, c + Vec{15, 15}, kLine),
                  Capsule(c + Vec{-15, 15}, c + Vec{15, -15}, kLine)});
}

// The bars mirror each other about x 64 (28 with 100, 13 with 115), so the icon is already centred
// and needs no fitting.
Shape Vibrate() {
    Shape phone =
        Subtract(Box(kCentre, {23, 42}, 10), Union({Box({64, 58}, {14, 27}, 3), Circle({64, 96}, 4)}));
    Shape buzz = Union({Capsule({28, 48}, {28, 80}, 8), Capsule({13, 56}, {13, 72}, 8),
                        Capsule({100, 48}, {100, 80}, 8), Capsule({115, 56}, {115, 72}, 8)});
    return Union({phone, buzz});
}

Shape Skip() {
    Shape a = Grow(Polygon({{18, 36}, {18, 92}, {54, 64}}), 6);
    Shape b = Grow(Polygon({{56, 36}, {56, 92}, {92, 64}}), 6);
    return Union({a, b, Capsule({106, 32}, {106, 96}, kBold - 2)});
}

// The shackle's legs run down to y 60 while the body starts at 54, so they join. The keyhole is
// cut last, from the finished union.
Shape Lock() {
    Shape body = Box({64, 84}, {40, 30}, 10);
    Shape shackle = Union({Arc({64, 50}, 25, 180, 180, kLine + 2), Capsule({39, 50}, {39, 60}, kLine + 2),
                           Capsule({89, 50}, {89, 60}, kLine + 2)});
    Shape hole = Union({Circle({64, 78}, 9), Box({64, 92}, {4, 11}, 3)});
    return Subtract(Union({body, shackle}), hole);
}

// Teeth reach from y 8 to 32 and the disc starts at 24, so each is rooted 8 units deep. The outer
// end lies right on the 8-unit margin.
Shape Gear() {
    std::vector<Shape> parts{Circle(kCentre, 40)};
    for (int i = 0; i < 8; ++i) parts.push_back(Turn(Box({64, 20}, {11, 12}, 4), kCentre, 45.0f * i));
    return Subtract(Union(std::move(parts)), Circle(kCentre, 17));
}

Shape Close() {
    return Union({Capsule({32, 32}, {96, 96}, kBold + 2), Capsule({96, 32}, {32, 96}, kBold + 2)});
}

Shape Check() { return Polyline({{24, 68}, {50, 94}, {104, 38}}, kBold + 2); }

Shape ArrowLeft() { return Polyline({{80, 22}, {38, 64}, {80, 106}}, kBold + 4); }

// The play mark is a hole in the screen. It is cut before the stand is added, 7 units below.
Shape WatchAd() {
    Shape screen = Box({64, 60}, {50, 38}, 16);
    Shape play = Grow(Polygon({{54, 44}, {54, 76}, {80, 60}}), 4);
    return Union({Subtract(screen, play), Box({64, 110}, {22, 5}, 5)});
}

// A hand with its index finger up, for "tap here" hints: the folded fingers and the thumb
// lie over the fist with gaps so each reads on its own.
Shape Hand() {
    // Built from back to front: Over lays its second shape on the first and keeps a gap of 3
    // around it. Swapping the arguments would change which finger appears in front.
    Shape fist = Union({Capsule({50, 22}, {50, 80}, 22), Box({76, 92}, {34, 22}, 20)});
    Shape folded = Capsule({70, 60}, {70, 80}, 20);
    folded = Over(folded, Capsule({88, 64}, {88, 82}, 19), 3);
    folded = Over(folded, Capsule({104, 70}, {104, 86}, 17), 3);
    Shape hand = Over(Over(fist, folded, 3), Capsule({62, 102}, {32, 80}, 19), 3);
    return Turn(hand, kCentre, -10);
}

// The rivets sit straight below the handle's ends, at x 42 and 86, and are cut after the union so
// they show as holes.
Shape Shop() {
    Shape bag = Grow(Polygon({{28, 48}, {100, 48}, {106, 106}, {22, 106}}), 6);
    Shape handle = Arc({64, 50}, 22, 180, 180, kLine);
    Shape rivets = Union({Circle({42, 62}, 5), Circle({86, 62}, 5)});
    return Subtract(Union({handle, bag}), rivets);
}

Shape Info() {
    Shape ring = Arc(kCentre, 50, 0, 360, kLine);
    return Union({ring, Circle({64, 38}, 9), Capsule({64, 58}, {64, 92}, 17)});
}

}  // namespace

// Recipes that are already balanced about the centre use Glyph. Lopsided ones use Fitted, which
// measures and shifts them.
void AddControlIcons(std::vector<Icon>& icons) {
    icons.push_back(Glyph("pause", Union({Box({44, 64}, {13, 44}, 9), Box({84, 64}, {13, 44}, 9)})));
    icons.push_back(Fitted("play", Play()));
    icons.push_back(Fitted("restart", Restart()));
    icons.push_back(Fitted("home", Home()));
    icons.push_back(Fitted("music", Music()));
    // Measured on the plain note, without the slash, so both forms get the same shift and the note
    // stays still when they swap.
    icons.push_back(Fitted("music_off", Off(Music()), Music()));
    // Waves and cross reach different widths. Measuring both forms on their union gives one shift,
    // so the speaker does not jump.
    icons.push_back(Fitted("sound", Sound(), Union({Sound(), SoundOff()})));
    icons.push_back(Fitted("sound_off", SoundOff(), Union({Sound(), SoundOff()})));
    icons.push_back(Glyph("vibrate", Vibrate()));
    icons.push_back(Glyph("vibrate_off", Off(Vibrate())));
    icons.push_back(Fitted("skip", Skip()));
    icons.push_back(Fitted("lock", Lock()));
    icons.push_back(Glyph("gear", Gear()));
    icons.push_back(Glyph("close", Close()));
    icons.push_back(Fitted("check", Check()));
    icons.push_back(Fitted("arrow_left", ArrowLeft()));
    icons.push_back(Fitted("arrow_right", MirrorX(ArrowLeft(), 64)));
    icons.push_back(Fitted("ad", WatchAd()));
    icons.push_back(Fitted("ad_off", Off(WatchAd()), WatchAd()));
    icons.push_back(Fitted("hand", Hand()));
    icons.push_back(Fitted("shop", Shop()));
    icons.push_back(Glyph("info", Info()));
}

}  // namespace icongen
