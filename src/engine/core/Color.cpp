/*
 * Converts packed hex values and HSV to Color, and prints colours as text.
 */
#include "engine/core/Color.h"

namespace engine {

Color Color::Hex(uint32_t v, bool hasAlpha) {
    // Adds an opaque alpha byte so both forms unpack alike: 0xFF8000 becomes 0xFF8000FF.
    if (!hasAlpha) v = (v << 8) | 0xFFu;
    return {((v >> 24) & 0xFF) / 255.0f, ((v >> 16) & 0xFF) / 255.0f, ((v >> 8) & 0xFF) / 255.0f,
            (v & 0xFF) / 255.0f};
}

// Hue wraps at 1. With h 0.5, s 1 and v 1, the sector is 3 and f is 0, giving (0, 1, 1).
Color Color::HSVToRGB(float h, float s, float v) {
    h = Mathf::Repeat(h, 1.0f) * 6.0f;
    int i = static_cast<int>(h) % 6;
    float f = h - Mathf::Floor(h);
    float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (i) {
        case 0:
            return {v, t, p};
        case 1:
            return {q, v, p};
        case 2:
            return {p, v, t};
        case 3:
            return {p, q, v};
        case 4:
            return {t, p, v};
        default:
            return {v, p, q};
    }
}

std::ostream& operator<<(std::ostream& os, const Color& c) {
    return os << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

}  // namespace engine
