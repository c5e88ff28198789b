#pragma once
// The process's one sound output. Open() picks OpenAL Soft or the silent null backend;
// when no device opens (no sound card) it falls back to null without complaint, so the
// game runs the same with or without sound. Anything that plays before Open() gets the
// null backend, which is what headless runs and tests want.
//
// Lifetime: from Open() (or first use) to Close(). Every Open/Close starts a new
// generation; clips and emitters made for an older one drop their stale ids.
#include <cstdint>
#include <memory>

#include "engine/audio/AudioBackend.h"

namespace engine {

enum class AudioBackendKind { Auto, OpenAL, Null };

class AudioDevice {
public:
    // Auto: OpenAL when a device opens, else null (on Linux it does not even try without a
    // sound card or sound server, which would only print driver errors). OpenAL: always
    // tries, and a failure is logged as a warning. Null: always silent. Returns true when real output is on.
    static bool Open(AudioBackendKind kind = AudioBackendKind::Auto);
    // Replaces the backend (tests install their own null backend to inspect it).
    static void Install(std::unique_ptr<AudioBackend> backend);
    static void Close();

    // The current backend; opens the null backend when nothing was opened.
    static AudioBackend& Backend();
    static bool IsNull();
    static std::uint64_t Generation();

    // Moves the playback clock on by real seconds (the null backend's clock only moves
    // here; OpenAL runs on its own).
    static void Update(float unscaledDeltaTime);
    // Brings the clock up to `realtimeSeconds` (the runtime's unscaled clock). Any number of
    // callers may sync in a frame: only the time passed since the last sync is added, and a
    // clock that went back (a new runtime) starts over without advancing.
    static void Sync(double realtimeSeconds);

    // Master volume 0…1 (default 1).
    static void SetVolume(float volume);
    static float Volume();
};

}  // namespace engine
