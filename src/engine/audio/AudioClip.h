#pragma once
// A sound held in memory as 16-bit PCM (mono or stereo), loaded from WAV or OGG Vorbis
// through libsndfile or made from samples in code. Shared read-only once made; the
// device buffer is uploaded on first play and released with the clip. The asset database
// loads clips by path ("sounds/coin" → sounds/coin.ogg or .wav), reading only the header
// on its worker: the file stays encoded until the first play on a real device (or the
// first data() call), so a boot decodes nothing and a headless run never decodes.
#include <atomic>
#include <cstdint>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/audio/AudioBackend.h"
#include "engine/core/MemoryTally.h"

namespace engine {

class AudioClip : public Asset {
public:
    // Reads a WAV or OGG file. On failure returns empty and, when given, fills `error`
    // with a line naming the file and the reason (also logged as an error).
    static std::shared_ptr<AudioClip> Load(const std::string& path, std::string* error = nullptr);
    // Decodes a WAV or OGG file held in memory; `name` names it in messages (a path).
    static std::shared_ptr<AudioClip> FromBytes(const std::string& bytes, const std::string& name,
                                                std::string* error = nullptr);
    // Interleaved 16-bit samples; channels 1 or 2. Empty on bad arguments.
    static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<std::int16_t> data,
                                                  int channels, int frequency);
    // Interleaved float samples in −1…1 (clamped).
    static std::shared_ptr<AudioClip> FromFloats(std::string name, const std::vector<float>& data,
                                                 int channels, int frequency);
    // Checks the header of a WAV or OGG file held in memory and keeps the bytes; the
    // samples are decoded on first use. Empty with `error` set when the header is bad.
    static std::shared_ptr<AudioClip> FromEncoded(std::string bytes, const std::string& name,
                                                  std::string& error);

    ~AudioClip() override;
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return _name; }
    // Length in seconds at pitch 1.
    float length() const { return static_cast<float>(samples()) / _frequency; }
    // Sample frames (one per channel group).
    std::size_t samples() const { return _frames; }
    int channels() const { return _channels; }
    int frequency() const { return _frequency; }
    // Interleaved 16-bit samples, decoded now if the clip is still encoded (an encoded
    // file that turns out damaged past its header logs once and reads as silence).
    const std::vector<std::int16_t>& data() const;
    // Whether the samples are in memory now.
    bool decoded() const { return _decoded.load(std::memory_order_acquire); }
    // Starts decoding on a thread of its own; data() and Buffer() wait for what is left of
    // it. For a long clip about to play on a real device (the music, which plays at boot).
    void DecodeAhead() const;
    // Clips loaded by the database at least this long decode ahead on a real device.
    static constexpr float kDecodeAheadSeconds = 10.0f;

    // The buffer of this clip on the current device, uploaded on first use; 0 when the
    // device refused it. A clip from a file lets its decoded samples go once the device
    // holds them (the device copies them); data() decodes the file again if asked.
    AudioBufferId Buffer() const;

    // FromBytes without the log line (for the loader's worker thread): the reason goes
    // to `error` only.
    static std::shared_ptr<AudioClip> Decode(const std::string& bytes, const std::string& name,
                                             std::string& error);

private:
    AudioClip(std::string name, std::vector<std::int16_t> data, int channels, int frequency);
    void DecodeNow() const;
    void Recount() const;

    std::string _name;
    mutable std::vector<std::int16_t> _data;
    mutable std::string _encoded;  // the file's bytes (kept: the samples may go again)
    mutable std::mutex decoding;
    mutable std::atomic<bool> _decoded{false};  // !_data.empty(), readable from any thread
    mutable std::future<void> ahead;            // DecodeAhead's thread
    std::size_t _frames = 0;
    int _channels;
    int _frequency;
    mutable MemoryCharge sampleBytes{MemoryKind::CpuSamples};
    mutable MemoryCharge fileBytes{MemoryKind::EncodedFiles};
    mutable AudioBufferId buffer = 0;
    mutable std::uint64_t bufferGeneration = 0;
};

}  // namespace engine
