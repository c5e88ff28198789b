#include "engine/audio/AudioClip.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/assets/AssetError.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// Longest clip we accept, so a broken header cannot ask for gigabytes.
constexpr sf_count_t kMaxFrames = 48000LL * 60 * 20;

std::shared_ptr<AudioClip> Fail(const std::string& path, const std::string& reason, std::string* error) {
    std::string line = "Audio clip " + path + ": " + reason;
    Log::Error(line);
    if (error) *error = line;
    return nullptr;
}

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<std::int16_t> data, int channels, int frequency)
    : _name(std::move(name)),
      _data(std::move(data)),
      _frames(_data.size() / std::size_t(channels)),
      _channels(channels),
      _frequency(frequency) {
    Recount();
}

void AudioClip::Recount() const {
    _decoded.store(!_data.empty(), std::memory_order_release);
    sampleBytes.Set(std::int64_t(_data.capacity() * sizeof(std::int16_t)));
    fileBytes.Set(_encoded.empty() ? 0 : std::int64_t(_encoded.capacity()));
}

AudioClip::~AudioClip() {
    if (ahead.valid()) ahead.wait();  // the decoding thread reads this clip's members
    if (buffer != 0 && bufferGeneration == AudioDevice::Generation())
        AudioDevice::Backend().DestroyBuffer(buffer);
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<std::int16_t> data,
                                                  int channels, int frequency) {
    if (channels < 1 || channels > 2 || frequency <= 0 || data.empty() || data.size() % channels != 0)
        return nullptr;
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), std::move(data), channels, frequency));
}

namespace {
std::vector<std::int16_t> ToPcm(const std::vector<float>& data);
}

std::shared_ptr<AudioClip> AudioClip::FromFloats(std::string name, const std::vector<float>& data,
                                                 int channels, int frequency) {
    return FromSamples(std::move(name), ToPcm(data), channels, frequency);
}

namespace {

// What a header must say for the clip to play; an empty string when it is fine.
std::string CheckHeader(const SF_INFO& info) {
    if (info.channels < 1 || info.channels > 2)
        return std::to_string(info.channels) + " channels (only mono or stereo play)";
    if (info.samplerate <= 0) return "bad sample rate";
    if (info.frames <= 0) return "no samples";
    if (info.frames > kMaxFrames) return "longer than 20 minutes";
    return {};
}

std::int16_t ToSample(float v) {
    return static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
}

// Reads the whole of an open file as 16-bit frames; an empty string when it worked.
std::string ReadAll(SNDFILE* file, const SF_INFO& info, std::vector<std::int16_t>& out) {
    if (std::string bad = CheckHeader(info); !bad.empty()) return bad;
    // Read as float and convert: every format keeps its level and overs clamp instead of
    // wrapping round. A slice at a time, so a long tune never sits in memory as floats.
    constexpr sf_count_t kSliceFrames = 16384;
    std::vector<float> slice(static_cast<std::size_t>(kSliceFrames) * info.channels);
    out.clear();
    out.reserve(static_cast<std::size_t>(info.frames) * info.channels);
    for (;;) {
        const sf_count_t read = sf_readf_float(file, slice.data(), kSliceFrames);
        if (read <= 0) break;
        for (std::size_t i = 0; i < static_cast<std::size_t>(read) * info.channels; ++i)
            out.push_back(ToSample(slice[i]));
    }
    if (out.empty()) return std::string("unreadable samples: ") + sf_strerror(file);
    out.shrink_to_fit();  // a header's length is an estimate for some files
    return {};
}

// libsndfile reading from a string in memory.
struct MemoryFile {
    const std::string* bytes;
    sf_count_t pos = 0;
};

SF_VIRTUAL_IO MemoryIo() {
    SF_VIRTUAL_IO io{};
    io.get_filelen = [](void* u) -> sf_count_t {
        return sf_count_t(static_cast<MemoryFile*>(u)->bytes->size());
    };
    io.seek = [](sf_count_t offset, int whence, void* u) -> sf_count_t {
        auto* m = static_cast<MemoryFile*>(u);
        sf_count_t size = sf_count_t(m->bytes->size());
        sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? m->pos : size;
        m->pos = std::clamp<sf_count_t>(base + offset, 0, size);
        return m->pos;
    };
    io.read = [](void* ptr, sf_count_t count, void* u) -> sf_count_t {
        auto* m = static_cast<MemoryFile*>(u);
        sf_count_t n = std::min<sf_count_t>(count, sf_count_t(m->bytes->size()) - m->pos);
        std::memcpy(ptr, m->bytes->data() + m->pos, std::size_t(n));
        m->pos += n;
        return n;
    };
    io.write = [](const void*, sf_count_t, void*) -> sf_count_t { return 0; };
    io.tell = [](void* u) -> sf_count_t { return static_cast<MemoryFile*>(u)->pos; };
    return io;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path, std::string* error) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) return Fail(path, sf_strerror(nullptr), error);
    std::vector<std::int16_t> pcm;
    std::string why = ReadAll(file, info, pcm);
    sf_close(file);
    if (!why.empty()) return Fail(path, why, error);
    return FromSamples(std::filesystem::path(path).stem().string(), std::move(pcm), info.channels,
                       info.samplerate);
}

namespace {

std::uint64_t LittleEndian(const std::string& b, std::size_t at, int bytes) {
    std::uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + std::size_t(i)]);
    return v;
}

// The channels, rate and length of an Ogg Vorbis file from its first and last pages, without
// the scan libsndfile makes to open one. False when the bytes are not a plain Vorbis stream.
bool ReadVorbisHeader(const std::string& b, SF_INFO& info) {
    constexpr std::size_t kPageHeader = 27;
    if (b.size() < kPageHeader || b.compare(0, 4, "OggS") != 0) return false;
    const std::size_t segments = static_cast<unsigned char>(b[26]);
    const std::size_t packet = kPageHeader + segments;  // the identification packet
    if (b.size() < packet + 16 || b.compare(packet, 7, "\x01vorbis") != 0) return false;
    const int channels = static_cast<unsigned char>(b[packet + 11]);
    const auto rate = static_cast<int>(LittleEndian(b, packet + 12, 4));
    const std::uint64_t serial = LittleEndian(b, 14, 4);
    // The last page of the stream carries the number of the last sample frame.
    for (std::size_t at = b.rfind("OggS"); at != std::string::npos && at > 0; at = b.rfind("OggS", at - 1)) {
        if (at + kPageHeader > b.size() || LittleEndian(b, at + 14, 4) != serial) continue;
        const auto granule = static_cast<std::int64_t>(LittleEndian(b, at + 6, 8));
        if (granule <= 0) return false;
        info = {};
        info.frames = granule;
        info.channels = channels;
        info.samplerate = rate;
        info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
        return true;
    }
    return false;
}

// Opens a file held in memory, reads its header and, when `pcm` is given, every sample.
// An empty string when it worked.
std::string ReadMemory(const std::string& bytes, SF_INFO& info, std::vector<std::int16_t>* pcm) {
    if (!pcm && ReadVorbisHeader(bytes, info)) return CheckHeader(info);
    MemoryFile memory{&bytes};
    SF_VIRTUAL_IO io = MemoryIo();
    info = {};
    SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, &memory);
    if (!file) return sf_strerror(nullptr);
    std::string error = CheckHeader(info);
    if (error.empty() && pcm) error = ReadAll(file, info, *pcm);
    sf_close(file);
    return error;
}

std::vector<std::int16_t> ToPcm(const std::vector<float>& data) {
    std::vector<std::int16_t> pcm(data.size());
    for (std::size_t i = 0; i < data.size(); ++i) pcm[i] = ToSample(data[i]);
    return pcm;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Decode(const std::string& bytes, const std::string& name,
                                             std::string& error) {
    SF_INFO info;
    std::vector<std::int16_t> pcm;
    error = ReadMemory(bytes, info, &pcm);
    if (!error.empty()) return nullptr;
    return FromSamples(std::filesystem::path(name).stem().string(), std::move(pcm), info.channels,
                       info.samplerate);
}

std::shared_ptr<AudioClip> AudioClip::FromEncoded(std::string bytes, const std::string& name,
                                                  std::string& error) {
    SF_INFO info;
    error = ReadMemory(bytes, info, nullptr);
    if (!error.empty()) return nullptr;
    auto clip = std::shared_ptr<AudioClip>(
        new AudioClip(std::filesystem::path(name).stem().string(), {}, info.channels, info.samplerate));
    clip->_frames = static_cast<std::size_t>(info.frames);
    clip->_encoded = std::move(bytes);
    clip->Recount();
    return clip;
}

const std::vector<std::int16_t>& AudioClip::data() const {
    if (!decoded()) DecodeNow();
    return _data;
}

void AudioClip::DecodeNow() const {
    std::lock_guard lock(decoding);
    if (_encoded.empty() || !_data.empty()) return;
    SF_INFO info;
    std::vector<std::int16_t> pcm;
    const std::string error = ReadMemory(_encoded, info, &pcm);
    if (!error.empty() || info.channels != _channels) {
        std::string().swap(_encoded);  // silence from now on, and the line only once
        Log::Error("Audio clip " + _name + ": " + (error.empty() ? "changed its channels" : error) +
                   " (plays as silence)");
        _data.assign(_frames * std::size_t(_channels), 0);
        Recount();
        return;
    }
    _data = std::move(pcm);
    // The header's length is an estimate for some files: keep the one it promised.
    _data.resize(_frames * std::size_t(_channels), 0);
    _data.shrink_to_fit();
    Recount();
}

void AudioClip::DecodeAhead() const {
    std::lock_guard lock(decoding);
    if (decoded() || ahead.valid()) return;
    ahead = std::async(std::launch::async, [this] { DecodeNow(); });
}

std::shared_ptr<AudioClip> AudioClip::FromBytes(const std::string& bytes, const std::string& name,
                                                std::string* error) {
    std::string why;
    auto clip = Decode(bytes, name, why);
    return clip ? clip : Fail(name, why, error);
}

AudioBufferId AudioClip::Buffer() const {
    std::uint64_t generation = AudioDevice::Generation();
    if (buffer == 0 || bufferGeneration != generation) {
        AudioBackend& backend = AudioDevice::Backend();
        const std::int16_t* pcm = backend.needsSamples() ? data().data() : nullptr;
        buffer = backend.CreateBuffer(pcm, samples(), _channels, _frequency);
        bufferGeneration = generation;
        if (pcm && buffer != 0 && !_encoded.empty()) {  // the device has them; the file stays
            std::lock_guard lock(decoding);
            std::vector<std::int16_t>().swap(_data);
            Recount();
        }
    }
    return buffer;
}

namespace {

// Clips load by path like every other asset; decoding runs on the loader's worker.
const AssetKindRegistrar kAudioClipKind{[] {
    AssetKind kind;
    kind.name = "AudioClip";
    kind.type = typeid(AudioClip);
    kind.extensions = {".ogg", ".wav"};
    kind.prepare = [](AssetSource& source) {
        std::string error;
        auto clip = AudioClip::FromEncoded(std::move(source.bytes), source.path, error);
        if (!clip) throw AssetError(error);
        source.prepared = clip;
    };
    kind.create = [](AssetLoadContext& ctx) -> std::shared_ptr<Asset> {
        auto clip = std::any_cast<std::shared_ptr<AudioClip>>(ctx.source().prepared);
        // The music plays at boot: decoding all of it at its first play held the first
        // frame for some 40 ms. Started now, it runs beside the rest of the scene's load.
        if (clip->length() >= AudioClip::kDecodeAheadSeconds && AudioDevice::Backend().needsSamples())
            clip->DecodeAhead();
        return clip;
    };
    AssetRegistry::Register(std::move(kind));
}};

}  // namespace

}  // namespace engine
