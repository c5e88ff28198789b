#pragma once
// The ghost run file: little-endian, 19 bytes a frame (about 23 KB per minute of run).
//
//   "CGHR"  u16 version (1)  u16 frames per second (20)  u32 run count
//   per run: u32 frame count, the frames, u32 CRC-32 of the count and the frames
//   a frame: f32 x, y, z; u16 Euler x, y, z in 1/65536 turns; u8 flags (bit 0: trail on)
//
// Reading keeps every run that is whole and checks out; a run that fails its checksum is
// skipped, and a file cut off mid-run ends there. Each problem becomes one line in `errors`.
#include <string>
#include <vector>

#include "game/ghost/GhostRecord.h"

namespace com::quivo::game {

struct GhostRecordsRead {
    std::vector<GhostRecord> records;
    std::vector<std::string> errors;  // empty for a sound file
    int runsInFile = 0;               // what the header announced
};

class GhostRecordsFile {
public:
    static constexpr int version = 1;
    static constexpr int bytesPerFrame = 19;

    static std::string Write(const std::vector<GhostRecord>& records);
    static GhostRecordsRead Read(const std::string& bytes);
    // Writes atomically (temporary file, then rename); false with `error` set on failure.
    static bool Save(const std::string& file, const std::vector<GhostRecord>& records, std::string& error);
};

}  // namespace com::quivo::game
