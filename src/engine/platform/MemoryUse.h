#pragma once
// What the running program holds in memory, from /proc/self/smaps (Linux): resident pages in
// all, those in shared libraries' mappings (code and data of SDL, Bullet, the C++ library, the
// GL driver and its LLVM), and the rest: the program's own share (its heap, anonymous
// memory, its own binary). The GL driver's own allocations on the heap (a software
// renderer's copies of textures, its compiled shaders) cannot be told apart from ours there,
// so the own share is an upper bound. All zero where /proc is not readable.
namespace engine {

struct MemoryUse {
    double residentMB = 0;   // every resident page
    double librariesMB = 0;  // resident in shared libraries' mappings
    double driverMB = 0;     // of which the GL driver's libraries (Mesa, LLVM, GLX/EGL)
    double peakMB = 0;       // the largest resident size so far (VmHWM)

    double ownMB() const { return residentMB - librariesMB; }
    static MemoryUse Read();
};

}  // namespace engine
