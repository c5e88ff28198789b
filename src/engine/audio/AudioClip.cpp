#include "engine/audio/AudioClip.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// Longest clip we accept, so a broken header cannot ask for gigabytes.
constexpr sf_count_t kMaxFrames = 48000LL * 60 * 20;

std::shared_ptr<AudioClip> Fail(const std::string& path, const std::string& reason,
                                std::string* error) {
    std::string line = "Audio clip " + path + ": " + reason;
    Log::Error(line);
    if (error) *error = line;
    return nullptr;
}

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<std::int16_t> data, int channels, int frequency)
    : _name(std::move(name)), _data(std::move(data)), _channels(channels), _frequency(frequency) {}

AudioClip::~AudioClip() {
    if (buffer != 0 && bufferGeneration == AudioDevice::Generation())
        AudioDevice::Backend().DestroyBuffer(buffer);
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<std::int16_t> data,
                                                  int channels, int frequency) {
    if (channels < 1 || channels > 2 || frequency <= 0 || data.empty() ||
        data.size() % channels != 0)
        return nullptr;
    return std::shared_ptr<AudioClip>(
        new AudioClip(std::move(name), std::move(data), channels, frequency));
}

std::shared_ptr<AudioClip> AudioClip::FromFloats(std::string name, const std::vector<float>& data,
                                                 int channels, int frequency) {
    std::vector<std::int16_t> pcm(data.size());
    for (std::size_t i = 0; i < data.size(); ++i)
        pcm[i] = static_cast<std::int16_t>(std::lround(std::clamp(data[i], -1.0f, 1.0f) * 32767.0f));
    return FromSamples(std::move(name), std::move(pcm), channels, frequency);
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path, std::string* error) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) return Fail(path, sf_strerror(nullptr), error);
    struct Closer {
        SNDFILE* f;
        ~Closer() { sf_close(f); }
    } closer{file};

    if (info.channels < 1 || info.channels > 2)
        return Fail(path, std::to_string(info.channels) + " channels (only mono or stereo play)", error);
    if (info.samplerate <= 0) return Fail(path, "bad sample rate", error);
    if (info.frames <= 0) return Fail(path, "no samples", error);
    if (info.frames > kMaxFrames) return Fail(path, "longer than 20 minutes", error);

    // Read as float and convert here: every format keeps its level and overs clamp
    // instead of wrapping round.
    std::vector<float> floats(static_cast<std::size_t>(info.frames) * info.channels);
    sf_count_t read = sf_readf_float(file, floats.data(), info.frames);
    if (read <= 0) return Fail(path, std::string("unreadable samples: ") + sf_strerror(file), error);
    floats.resize(static_cast<std::size_t>(read) * info.channels);

    std::string name = std::filesystem::path(path).stem().string();
    return FromFloats(std::move(name), floats, info.channels, info.samplerate);
}

AudioBufferId AudioClip::Buffer() const {
    std::uint64_t generation = AudioDevice::Generation();
    if (buffer == 0 || bufferGeneration != generation) {
        buffer = AudioDevice::Backend().CreateBuffer(_data.data(), samples(), _channels, _frequency);
        bufferGeneration = generation;
    }
    return buffer;
}

}  // namespace engine
