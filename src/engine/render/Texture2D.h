#pragma once
// An RGBA8 texture with a CPU copy of its pixels (row 0 is the bottom row, as GL and the
// screen's lower-left origin expect). Made from PNG files (stb_image), raw pixels, or a
// procedural recipe; the GPU copy is uploaded on first use and after every Apply().
// A texture made from a file keeps the file: its pixels are decoded when first asked for
// and may be dropped again once on the GPU (ReleasePixels), so headless runs decode no
// image and a window keeps no second copy of what the GPU holds.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/MemoryTally.h"
#include "engine/render/Texture.h"

namespace engine {

// RGBA32: four bytes a pixel. Alpha8: one byte, sampled as white with that alpha (glyph
// coverage: a quarter of the memory, on the GPU too).
enum class TextureFormat { RGBA32 = 0, Alpha8 = 1 };

class Texture2D : public Texture {
public:
    Texture2D(int w, int h);
    // Alpha8 starts transparent, RGBA32 white.
    Texture2D(int w, int h, TextureFormat format);
    ~Texture2D() override;
    // Pixels are w*h*4 bytes, bottom row first.
    Texture2D(int w, int h, std::vector<uint8_t> rgba);

    // PNG (or any format stb_image reads). Returns null and logs the path and reason on failure.
    static std::shared_ptr<Texture2D> LoadImage(const std::string& path);
    // Largest picture side Decode accepts (the GL limit of small phones).
    static constexpr int kMaxImageSide = 8192;
    // Decodes an in-memory image file. Returns null on failure (reason in error), also for
    // pictures wider or taller than kMaxImageSide.
    static std::shared_ptr<Texture2D> Decode(const uint8_t* data, size_t size, std::string* error = nullptr);
    // Reads only the size of an in-memory image file and keeps the file; the pixels are
    // decoded on first use. Returns null when the header is unreadable (reason in error).
    static std::shared_ptr<Texture2D> FromEncoded(std::string file, std::string* error = nullptr);
    // 1×1 white: what an unset texture slot samples.
    static const std::shared_ptr<Texture2D>& white();

    TextureFormat format() const { return _format; }
    int bytesPerPixel() const { return _format == TextureFormat::Alpha8 ? 1 : 4; }
    const std::vector<uint8_t>& pixels() const;
    // The pixels to change in place (w*h*bytesPerPixel bytes); call Apply() when done.
    std::vector<uint8_t>& MutablePixels();
    // Frees the CPU copy of a texture that came from a file and was not changed since:
    // the next pixels() decodes the file again. Others keep their pixels.
    void ReleasePixels() const;
    // Pictures decoded ahead of their first draw (on the loading thread) that no draw has
    // uploaded for kUnshownFrames frames let their pixels go (a skin nobody looks at);
    // a later draw decodes again. Called once a frame by the renderer.
    static constexpr int kUnshownFrames = 300;
    static void ForgetUnshownPixels();
    bool pixelsInMemory() const { return !_pixels.empty(); }
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color c);
    // Replaces all pixels (w*h*bytesPerPixel bytes, bottom row first); wrong sizes are refused.
    bool SetPixels(std::vector<uint8_t> rgba);
    // Marks the pixels changed so the GPU copy is refreshed before the next draw.
    void Apply() { Touch(); }
    // Writes a PNG (top row first, as image viewers expect). Returns false on failure.
    bool EncodeToPNG(const std::string& path) const;

private:
    struct Encoded {};
    Texture2D(Encoded, int w, int h, std::string file);
    void DecodeFile() const;
    void DropPixels() const;
    void ForgetFile();
    void Recount() const;

    TextureFormat _format = TextureFormat::RGBA32;
    mutable std::vector<uint8_t> _pixels;
    std::string _file;  // the image file this texture was made from, while its pixels match it
    mutable std::mutex decoding;
    mutable MemoryCharge pixelBytes{MemoryKind::CpuPixels};
    mutable MemoryCharge fileBytes{MemoryKind::EncodedFiles};
};

}  // namespace engine
