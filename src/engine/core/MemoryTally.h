#pragma once
// What the game holds in memory, counted by kind where it is made, so a run can say what
// is its own apart from the GL driver's and the libraries' (docs/render.md, Memory).
// Device kinds are what we asked the GPU and the sound device to keep: on a software
// renderer they sit in the driver's heap, on a phone in video memory, ours either way.
// CPU kinds are copies we keep on the heap; they are part of heap(), not added to it.
#include <cstdint>
#include <string>

namespace engine {

enum class MemoryKind {
    // held by the GPU or the sound device
    Textures,       // pictures as uploaded, mipmaps included
    RenderTargets,  // render textures, their depth buffers, the shadow map
    MeshBuffers,    // vertex and index buffers
    AtlasTextures,  // the glyph atlases' textures
    SoundBuffers,   // decoded samples handed to the sound device
    // kept on the heap by us
    CpuPixels,     // decoded pictures kept beside their texture
    CpuSamples,    // decoded sounds kept beside their buffer
    EncodedFiles,  // image and sound files kept to decode on first use
    MeshArrays,    // meshes' vertex and triangle arrays
    AtlasPages,    // the glyph atlases' pixels
    Count
};

struct MemoryFigures {
    std::int64_t bytes[static_cast<int>(MemoryKind::Count)] = {};
    std::int64_t heap = 0;        // our operator new bytes (HeapCount), CPU kinds included
    std::int64_t driverHeap = 0;  // the GL driver's operator new bytes

    std::int64_t of(MemoryKind k) const { return bytes[static_cast<int>(k)]; }
    std::int64_t device() const;  // the device kinds together
    // What the game holds: the device kinds plus its heap.
    std::int64_t own() const { return device() + heap; }
};

class MemoryTally {
public:
    // Adds (or with a negative count, takes off) bytes of one kind.
    static void Add(MemoryKind kind, std::int64_t bytes);
    // The figures now; also compares them with the peak.
    static MemoryFigures Now();
    // The figures at the moment own() was largest (checked at every Now and every Add of
    // 64 KB or more).
    static MemoryFigures AtPeak();
    static const char* Name(MemoryKind kind);
    // "41.2 MB: textures 6.1, render targets 6.2, …, heap 22.0 of which CPU copies 5.1 …"
    static std::string Describe(const MemoryFigures& figures);
};

// Bytes of one kind held by an object for as long as it lives: Set() whenever the size
// changes; the charge is taken off when the holder dies. A copy charges the same again.
class MemoryCharge {
public:
    explicit MemoryCharge(MemoryKind kind) : _kind(kind) {}
    MemoryCharge(const MemoryCharge& other) : _kind(other._kind) { Set(other._bytes); }
    MemoryCharge& operator=(const MemoryCharge& other);
    // A move hands the charge over, as a moved container hands over its bytes.
    MemoryCharge(MemoryCharge&& other) noexcept : _kind(other._kind), _bytes(other._bytes) {
        other._bytes = 0;
    }
    MemoryCharge& operator=(MemoryCharge&& other) noexcept;
    ~MemoryCharge() { Set(0); }

    void Set(std::int64_t bytes);
    // The same, counted as another kind from now on.
    void Set(MemoryKind kind, std::int64_t bytes);
    std::int64_t bytes() const { return _bytes; }

private:
    MemoryKind _kind;
    std::int64_t _bytes = 0;
};

}  // namespace engine
