/*
 * Turns recorded runs into a byte string and back, and puts that string on disk. Write and Read
 * mirror each other through the Put and Get helpers, so a change of field order or width has to be
 * made in both and in bytesPerFrame. Each run carries its own length and checksum, which is how
 * Read can drop one run and still find the next. Save calls Write first and touches the disk only
 * once all the bytes exist.
 */
#include "game/ghost/GhostRecordsFile.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace com::quivo::game {

namespace {

constexpr char kMagic[4] = {'C', 'G', 'H', 'R'};
constexpr int kHeaderBytes = 12;

// Handles one byte per step: the table holds, for each byte value, the result of eight
// shift-and-xor rounds, and is built on the first call only. The nine characters "123456789" give
// 0xCBF43926, a quick check after any change here.
uint32_t Crc32(const char* data, std::size_t size) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i)
        crc = table[(crc ^ static_cast<uint8_t>(data[i])) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

void PutU16(std::string& out, uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

void PutU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Copies the bit pattern instead of converting the number, so GetF32 returns exactly the float
// that was written.
void PutF32(std::string& out, float f) {
    uint32_t v;
    std::memcpy(&v, &f, 4);
    PutU32(out, v);
}

// The casts to uint8_t matter where char is signed: without them a byte of 0x80 or more would
// extend its sign over the other byte.
uint16_t GetU16(const char* p) {
    return static_cast<uint16_t>(static_cast<uint8_t>(p[0]) | (static_cast<uint8_t>(p[1]) << 8));
}

uint32_t GetU32(const char* p) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<uint8_t>(p[i])) << (8 * i);
    return v;
}

float GetF32(const char* p) {
    const uint32_t v = GetU32(p);
    float f;
    std::memcpy(&f, &v, 4);
    return f;
}

// Degrees to 1/65536 turns, any angle folded into one turn.
uint16_t PackAngle(float degrees) {
    // fmod keeps the sign of its input, so −90 gives −0.25 and the added turn makes it 0.75,
    // stored as 49152.
    double turns = std::fmod(static_cast<double>(degrees) / 360.0, 1.0);
    if (turns < 0) turns += 1.0;
    // An angle just below a full turn can round up to 65536; the mask folds that to 0, which is
    // the same orientation.
    return static_cast<uint16_t>(static_cast<uint32_t>(std::lround(turns * 65536.0)) & 0xFFFF);
}

// Results lie from 0 to just under 360 in steps of about 0.0055 degrees, so a recorded −90 comes
// back as 270.
float UnpackAngle(uint16_t v) { return static_cast<float>(v * (360.0 / 65536.0)); }

// Out of line: GCC 12 warns falsely on long literals copied into an inlined string.
[[gnu::noinline]] std::string NotAGhostFile() {
    return "not a ghost run file: it should start with \"CGHR\" and a 12-byte header";
}

std::string RunName(int index, int count) {
    return "run " + std::to_string(index + 1) + " of " + std::to_string(count);
}

}  // namespace

std::string GhostRecordsFile::Write(const std::vector<GhostRecord>& records) {
    std::string out(kMagic, 4);
    PutU16(out, static_cast<uint16_t>(version));
    PutU16(out, static_cast<uint16_t>(GhostRecord::framesPerSecond));
    PutU32(out, static_cast<uint32_t>(records.size()));
    for (const GhostRecord& record : records) {
        // Marks the frame count, not the first frame, so that the checksum covers the count too.
        const std::size_t start = out.size();
        PutU32(out, static_cast<uint32_t>(record.ghostFrames.size()));
        for (const GhostFrame& f : record.ghostFrames) {
            PutF32(out, f.position.x);
            PutF32(out, f.position.y);
            PutF32(out, f.position.z);
            PutU16(out, PackAngle(f.rotation.x));
            PutU16(out, PackAngle(f.rotation.y));
            PutU16(out, PackAngle(f.rotation.z));
            out.push_back(static_cast<char>(f.trailFx ? 1 : 0));
        }
        // The checksum is computed before PutU32 appends anything, so it never includes its own
        // bytes.
        PutU32(out, Crc32(out.data() + start, out.size() - start));
    }
    return out;
}

GhostRecordsRead GhostRecordsFile::Read(const std::string& bytes) {
    GhostRecordsRead result;
    // The size test comes first, so the comparison and the header reads below stay inside the
    // string.
    if (bytes.size() < kHeaderBytes || std::memcmp(bytes.data(), kMagic, 4) != 0) {
        result.errors.push_back(NotAGhostFile());
        return result;
    }
    const char* data = bytes.data();
    const int fileVersion = GetU16(data + 4);
    const int rate = GetU16(data + 6);
    if (fileVersion != version || rate != static_cast<int>(GhostRecord::framesPerSecond)) {
        result.errors.push_back("version " + std::to_string(fileVersion) + " at " + std::to_string(rate) +
                                " frames/s is not readable here (this game reads version " +
                                std::to_string(version) + " at 20 frames/s); record the runs again");
        return result;
    }
    const uint32_t count = GetU32(data + 8);
    result.runsInFile = static_cast<int>(count);
    std::size_t at = kHeaderBytes;
    for (uint32_t r = 0; r < count; ++r) {
        const std::string name = RunName(static_cast<int>(r), static_cast<int>(count));
        // `at` moves forward only over bytes already checked to exist, so it never passes the end
        // and this unsigned subtraction cannot wrap.
        if (bytes.size() - at < 4) {
            result.errors.push_back("the file ends before " + name);
            break;
        }
        const uint32_t frames = GetU32(data + at);
        // The count field plus the frames: 100 frames make 4 + 1900 = 1904 bytes, with the 4
        // checksum bytes following.
        const std::size_t body = 4 + static_cast<std::size_t>(frames) * bytesPerFrame;
        if (bytes.size() - at < body + 4) {
            // Counts complete frames only: 50 bytes after the count field are reported as 2
            // frames. The partial run is not kept.
            const std::size_t whole = (bytes.size() - at - 4) / bytesPerFrame;
            result.errors.push_back("the file is cut off in " + name + " after " +
                                    std::to_string(std::min<std::size_t>(whole, frames)) + " of " +
                                    std::to_string(frames) + " frames");
            break;
        }
        if (Crc32(data + at, body) != GetU32(data + at + body)) {
            result.errors.push_back(name + " is damaged (checksum mismatch); it is skipped");
            at += body + 4;
            continue;
        }
        GhostRecord record;
        record.ghostFrames.resize(frames);
        const char* p = data + at + 4;
        for (GhostFrame& f : record.ghostFrames) {
            f.position = {GetF32(p), GetF32(p + 4), GetF32(p + 8)};
            f.rotation = {UnpackAngle(GetU16(p + 12)), UnpackAngle(GetU16(p + 14)),
                          UnpackAngle(GetU16(p + 16))};
            // Looks at bit 0 alone, so the other flag bits have no effect on the result.
            f.trailFx = (p[18] & 1) != 0;
            p += bytesPerFrame;
        }
        result.records.push_back(std::move(record));
        at += body + 4;
    }
    // Tested only when nothing else went wrong: after a cut-off run `at` stops short of the end,
    // and the rest belongs to that run.
    if (result.errors.empty() && at != bytes.size())
        result.errors.push_back(std::to_string(bytes.size() - at) + " stray bytes after the last run");
    return result;
}

bool GhostRecordsFile::Save(const std::string& file, const std::vector<GhostRecord>& records,
                            std::string& error) {
    namespace fs = std::filesystem;
    const std::string bytes = Write(records);
    const fs::path target(file);
    std::error_code ec;
    // A failure here is not reported at once; if the folder is missing, opening the temporary file
    // fails and supplies the error.
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    // Sits in the same folder as the target, so the rename does not have to cross file systems.
    const fs::path temp = target.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Covers a failed open as well, since writing to a stream that did not open leaves it in a
        // failed state.
        if (!out) {
            error = "cannot write " + temp.string();
            return false;
        }
    }
    fs::rename(temp, target, ec);
    if (ec) {
        error = "cannot replace " + target.string() + ": " + ec.message();
        return false;
    }
    return true;
}

}  // namespace com::quivo::game
