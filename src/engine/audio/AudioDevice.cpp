/*
 * Owns the process's single backend in one lazily created state block; Open, Install and Close all
 * swap it through Replace. Backend() fills an empty slot with the null backend, so callers get a
 * usable reference even before Open or after Close. Each swap raises the generation number, which
 * holders of voice and buffer ids compare with the number they saved before using those ids. The
 * master volume is kept beside the backend and sent again after a swap.
 */
#include "engine/audio/AudioDevice.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/OpenALBackend.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

struct DeviceState {
    std::unique_ptr<AudioBackend> backend;
    bool isNull = true;
    std::uint64_t generation = 1;
    float volume = 1.0f;
    // Last time given to Sync; negative means none yet, so the first call records its time and
    // advances nothing.
    double syncedAt = -1.0;
};

// Deliberately never destroyed: clips held in statics may release buffers at exit.
DeviceState& State() {
    static DeviceState* state = new DeviceState();
    return *state;
}

void Replace(std::unique_ptr<AudioBackend> backend, bool isNull) {
    DeviceState& s = State();
    s.backend.reset();
    s.backend = std::move(backend);
    s.isNull = isNull;
    // An id from the old backend could equal one handed out by the new, so the number has to
    // change on every swap, Close included.
    s.generation++;
    if (s.backend) s.backend->SetMasterGain(s.volume);
}

// Whether this machine can have sound output at all. Without a sound card and without a
// sound server, OpenAL's probing only prints driver errors on the terminal before failing.
bool MayHaveOutput() {
#ifdef __linux__
    if (std::getenv("ALSOFT_DRIVERS") || std::getenv("PULSE_SERVER")) return true;
    // With an error_code, exists returns false for a path it cannot query instead of throwing.
    std::error_code ec;
    if (std::filesystem::exists("/dev/snd", ec)) return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && (std::filesystem::exists(std::string(runtime) + "/pulse/native", ec) ||
                    std::filesystem::exists(std::string(runtime) + "/pipewire-0", ec)))
        return true;
    return false;
#else
    return true;
#endif
}

}  // namespace

bool AudioDevice::Open(AudioBackendKind kind) {
    if (kind == AudioBackendKind::OpenAL || (kind == AudioBackendKind::Auto && MayHaveOutput())) {
        // Driver chatter stays off the game's terminal unless asked for.
        setenv("ALSOFT_LOGLEVEL", "0", 0);
        std::string error;
        if (auto al = OpenALBackend::Create(&error)) {
            Replace(std::move(al), false);
            Log::Info("Audio: OpenAL output");
            return true;
        }
        if (kind == AudioBackendKind::OpenAL) Log::Warning("Audio: " + error + ", playing silently");
    }
    Replace(std::make_unique<NullAudioBackend>(), true);
    return false;
}

void AudioDevice::Install(std::unique_ptr<AudioBackend> backend) {
    bool isNull = dynamic_cast<NullAudioBackend*>(backend.get()) != nullptr;
    Replace(std::move(backend), isNull);
}

void AudioDevice::Close() { Replace(nullptr, true); }

AudioBackend& AudioDevice::Backend() {
    DeviceState& s = State();
    if (!s.backend) Replace(std::make_unique<NullAudioBackend>(), true);
    return *s.backend;
}

bool AudioDevice::IsNull() {
    // Runs first because it may install the null backend, which changes the flag read next.
    Backend();
    return State().isNull;
}

std::uint64_t AudioDevice::Generation() {
    Backend();
    return State().generation;
}

void AudioDevice::Update(float unscaledDeltaTime) { Backend().Advance(unscaledDeltaTime); }

void AudioDevice::Sync(double realtimeSeconds) {
    DeviceState& s = State();
    // From a fresh state, Sync(10.0), Sync(10.5) and Sync(10.5) advance by 0, 0.5 and 0 seconds. A
    // later Sync(0.0) only moves the mark back.
    if (s.syncedAt >= 0.0 && realtimeSeconds > s.syncedAt)
        Backend().Advance(static_cast<float>(realtimeSeconds - s.syncedAt));
    s.syncedAt = realtimeSeconds;
}

void AudioDevice::SetVolume(float volume) {
    State().volume = volume < 0.0f ? 0.0f : (volume > 1.0f ? 1.0f : volume);
    Backend().SetMasterGain(State().volume);
}

float AudioDevice::Volume() { return State().volume; }

}  // namespace engine
