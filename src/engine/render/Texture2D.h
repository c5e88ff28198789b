#pragma once
// An RGBA8 texture with a CPU copy of its pixels (row 0 is the bottom row, as GL and the
// screen's lower-left origin expect). Made from PNG files (stb_image), raw pixels, or a
// procedural recipe; the GPU copy is uploaded on first use and after every Apply().
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/Texture.h"

namespace engine {

class Texture2D : public Texture {
public:
    Texture2D(int w, int h);
    // Pixels are w*h*4 bytes, bottom row first.
    Texture2D(int w, int h, std::vector<uint8_t> rgba);

    // PNG (or any format stb_image reads). Returns null and logs the path and reason on failure.
    static std::shared_ptr<Texture2D> LoadImage(const std::string& path);
    // Decodes an in-memory image file. Returns null on failure (reason in error).
    static std::shared_ptr<Texture2D> Decode(const uint8_t* data, size_t size, std::string* error = nullptr);
    // 1×1 white: what an unset texture slot samples.
    static const std::shared_ptr<Texture2D>& white();

    const std::vector<uint8_t>& pixels() const { return _pixels; }
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color c);
    // Replaces all pixels (w*h*4 bytes, bottom row first); wrong sizes are refused.
    bool SetPixels(std::vector<uint8_t> rgba);
    // Marks the pixels changed so the GPU copy is refreshed before the next draw.
    void Apply() { Touch(); }
    // Writes a PNG (top row first, as image viewers expect). Returns false on failure.
    bool EncodeToPNG(const std::string& path) const;

private:
    std::vector<uint8_t> _pixels;
};

}  // namespace engine
