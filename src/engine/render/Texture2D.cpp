/*
 * Keeps a picture's pixels on the CPU, either outright or as an encoded image file that is decoded
 * on demand. An empty _pixels means not decoded yet: pixels() then runs DecodeFile, which also
 * enters the texture in the shared unshown list. ReleasePixels and the per-frame
 * ForgetUnshownPixels drop the buffer again. Edits go through ForgetFile, which discards the file,
 * so changed pixels are not dropped as if they could be decoded again.
 */
#include "engine/render/Texture2D.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <fstream>
#include <iterator>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"

namespace engine {

namespace {

// Decoded pictures from files that wait for their first upload, with the frames waited.
std::mutex unshownLock;
// Holds raw pointers, so each texture takes itself out before it dies. Touched only under
// unshownLock.
std::unordered_map<const Texture2D*, int> unshown;

void Unlist(const Texture2D* t) {
    std::lock_guard lock(unshownLock);
    unshown.erase(t);
}

// Rounds to nearest: 0.5 gives 127.5, stored as 128. Without the clamp 1.2 would give 306, which
// wraps to 50 in a byte.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

Texture2D::Texture2D(int w, int h) : Texture2D(w, h, TextureFormat::RGBA32) {}

// Sides below 1 become 1, so the buffer here is never empty, which pixels() would take for not
// decoded.
Texture2D::Texture2D(int w, int h, TextureFormat format)
    : Texture(std::max(w, 1), std::max(h, 1)), _format(format) {
    _pixels.assign(static_cast<size_t>(_width) * _height * bytesPerPixel(),
                   format == TextureFormat::Alpha8 ? 0 : 255);
    Recount();
}

Texture2D::~Texture2D() { Unlist(this); }

void Texture2D::ForgetUnshownPixels() {
    // Held throughout, so a texture dying on another thread waits in its destructor while
    // its pixels go here (the lock is taken before `decoding`, never after it).
    std::lock_guard lock(unshownLock);
    for (auto it = unshown.begin(); it != unshown.end();) {
        // The count starts at 0 and is raised before the test, so pixels last through 300 calls
        // and go on the 301st. A listed texture still has its file, because ForgetFile unlists it,
        // so they can be decoded again.
        if (++it->second > kUnshownFrames) {
            it->first->DropPixels();
            it = unshown.erase(it);
        } else {
            ++it;
        }
    }
}

// Has to follow each change to _pixels or _file, as the charges keep the last figures set.
// Capacity is counted, not size, because that is the memory really held.
void Texture2D::Recount() const {
    // A glyph atlas's pixels are its pages; other pictures' are copies beside the GPU's.
    pixelBytes.Set(memoryKind == MemoryKind::AtlasTextures ? MemoryKind::AtlasPages : MemoryKind::CpuPixels,
                   static_cast<std::int64_t>(_pixels.capacity()));
    fileBytes.Set(_file.empty() ? 0
                                : static_cast<std::int64_t>(_file.capacity()));  // not the short-string space
}

void Texture2D::ForgetFile() {
    Unlist(this);               // the pixels are the only copy now
    std::string().swap(_file);  // the pixels no longer match the file; its bytes go too
    Recount();
}

// The delegated constructor has already filled the texture white, so a buffer of the wrong size
// leaves a white picture and a logged error.
Texture2D::Texture2D(int w, int h, std::vector<uint8_t> rgba) : Texture2D(w, h) {
    SetPixels(std::move(rgba));
}

std::shared_ptr<Texture2D> Texture2D::Decode(const uint8_t* data, size_t size, std::string* error) {
    int w = 0, h = 0, n = 0;
    // stb takes the length as an int, so a larger size would not survive the casts below.
    if (size > static_cast<size_t>(INT_MAX)) {
        if (error) *error = "larger than 2 GiB";
        return nullptr;
    }
    // The header is checked first: a few bytes may claim a picture of gigabytes.
    if (stbi_info_from_memory(data, static_cast<int>(size), &w, &h, &n) &&
        (w > kMaxImageSide || h > kMaxImageSide)) {
        if (error)
            *error = std::to_string(w) + "x" + std::to_string(h) + " pixels; at most " +
                     std::to_string(kMaxImageSide) + " on a side";
        return nullptr;
    }
    // Decoded top row first; the texture keeps the bottom row first.
    stbi_set_flip_vertically_on_load_thread(1);
    // The final 4 asks for RGBA whatever the file holds; n only receives the file's own channel
    // count.
    uint8_t* pixels = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &n, 4);
    // The flip setting outlives the call, so it is reset for other stb loads on this thread.
    stbi_set_flip_vertically_on_load_thread(0);
    if (!pixels) {
        if (error) *error = stbi_failure_reason() ? stbi_failure_reason() : "unreadable image";
        return nullptr;
    }
    std::vector<uint8_t> rgba(pixels, pixels + static_cast<size_t>(w) * h * 4);
    stbi_image_free(pixels);
    return std::make_shared<Texture2D>(w, h, std::move(rgba));
}

// Leaves _pixels empty, the mark of a picture still to decode. The format stays RGBA32, matching
// the four channels Decode produces.
Texture2D::Texture2D(Encoded, int w, int h, std::string file) : Texture(w, h), _file(std::move(file)) {
    Recount();
}

std::shared_ptr<Texture2D> Texture2D::FromEncoded(std::string file, std::string* error) {
    int w = 0, h = 0, n = 0;
    const auto* bytes = reinterpret_cast<const uint8_t*>(file.data());
    if (!stbi_info_from_memory(bytes, static_cast<int>(file.size()), &w, &h, &n) || w <= 0 || h <= 0) {
        if (error) *error = stbi_failure_reason() ? stbi_failure_reason() : "unreadable image";
        return nullptr;
    }
    // Uses new because make_shared cannot reach the private constructor.
    return std::shared_ptr<Texture2D>(new Texture2D(Encoded{}, w, h, std::move(file)));
}

const std::vector<uint8_t>& Texture2D::pixels() const {
    if (_pixels.empty()) DecodeFile();
    return _pixels;
}

std::vector<uint8_t>& Texture2D::MutablePixels() {
    // Decoding comes first: ForgetFile throws away the file the pixels would be read from.
    pixels();
    ForgetFile();
    return _pixels;
}

void Texture2D::DecodeFile() const {
    {
        std::lock_guard lock(decoding);
        // Another thread may have finished decoding while this one waited for the lock.
        if (!_pixels.empty()) return;
        const std::size_t size = static_cast<std::size_t>(_width) * _height * 4;
        std::string error;
        auto decoded = _file.empty()
                           ? nullptr
                           : Decode(reinterpret_cast<const uint8_t*>(_file.data()), _file.size(), &error);
        if (!decoded || decoded->_pixels.size() != size) {
            // The header read but the image did not: show it white rather than fail every draw.
            Log::Error("Texture2D '" + name + "': cannot decode (" +
                       (error.empty() ? "size changed" : error) + "), drawing it white");
            // The file is kept, so after a ReleasePixels the next pixels() tries to decode it
            // again.
            _pixels.assign(size, 255);
            Recount();
            return;
        }
        _pixels = std::move(decoded->_pixels);
        Recount();
    }
    std::lock_guard listed(unshownLock);  // never while holding `decoding`: see ForgetUnshownPixels
    unshown[this] = 0;
}

void Texture2D::ReleasePixels() const {
    if (_file.empty()) return;
    Unlist(this);
    DropPixels();
}

void Texture2D::DropPixels() const {
    std::lock_guard lock(decoding);
    // Swapping with an empty vector frees the memory; clear() would keep the capacity, and Recount
    // would go on charging it.
    std::vector<uint8_t>().swap(_pixels);
    Recount();
}

// Decodes at once and does not keep the file, unlike FromEncoded, so ReleasePixels leaves these
// pixels alone.
std::shared_ptr<Texture2D> Texture2D::LoadImage(const std::string& path) {
    std::string bytes, error;
    if (!RegularFile::Read(path, bytes, &error, RegularFile::kMaxAssetBytes)) {
        Log::Error("Texture2D: " + error);
        return nullptr;
    }
    auto texture = Decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &error);
    if (!texture) {
        Log::Error("Texture2D: cannot decode " + path + ": " + error);
        return nullptr;
    }
    texture->name = path;
    return texture;
}

const std::shared_ptr<Texture2D>& Texture2D::white() {
    static const std::shared_ptr<Texture2D> texture = [] {
        auto t = std::make_shared<Texture2D>(1, 1);
        t->name = "white";
        return t;
    }();
    return texture;
}

// Coordinates outside the picture read the nearest edge pixel, while SetPixel ignores them. On a
// 4x4 RGBA32 texture (-1, 9) becomes (0, 3), which starts at byte (3 * 4 + 0) * 4 = 48.
Color Texture2D::GetPixel(int x, int y) const {
    x = std::clamp(x, 0, _width - 1);
    y = std::clamp(y, 0, _height - 1);
    const uint8_t* p = &pixels()[(static_cast<size_t>(y) * _width + x) * bytesPerPixel()];
    if (_format == TextureFormat::Alpha8) return {1.0f, 1.0f, 1.0f, p[0] / 255.0f};
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture2D::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    pixels();
    if (!_file.empty()) ForgetFile();
    uint8_t* p = &_pixels[(static_cast<size_t>(y) * _width + x) * bytesPerPixel()];
    if (_format == TextureFormat::Alpha8) {
        p[0] = ToByte(c.a);
        return;
    }
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
}

bool Texture2D::SetPixels(std::vector<uint8_t> rgba) {
    if (rgba.size() != static_cast<size_t>(_width) * _height * bytesPerPixel()) {
        Log::Error("Texture2D: " + std::to_string(rgba.size()) + " bytes given for a " +
                   std::to_string(_width) + "x" + std::to_string(_height) + " texture '" + name + "'");
        return false;
    }
    // The new buffer goes in before ForgetFile, whose Recount then charges its capacity. Nothing
    // is decoded first, since the whole picture is replaced.
    _pixels = std::move(rgba);
    ForgetFile();
    Touch();
    return true;
}

bool Texture2D::EncodeToPNG(const std::string& path) const {
    stbi_flip_vertically_on_write(1);
    // An Alpha8 texture is written with one channel, so its coverage shows as grey levels.
    const int channels = bytesPerPixel();
    int ok = stbi_write_png(path.c_str(), _width, _height, channels, pixels().data(), _width * channels);
    stbi_flip_vertically_on_write(0);
    if (!ok) Log::Error("Texture2D: cannot write " + path);
    return ok != 0;
}

}  // namespace engine
