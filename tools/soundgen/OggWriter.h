#pragma once
// Writes mono float samples as Ogg Vorbis (or 16-bit WAV through libsndfile). The Ogg
// stream serial number is derived from the file name, so regenerating a sound gives
// the same bytes and git sees no change.
#include <string>

#include "Synth.h"

namespace soundgen {

// quality: Vorbis VBR quality −0.1…1 (0.4 ≈ 64 kbit/s stereo-equivalent). False on failure,
// with the reason in `error`.
bool WriteOgg(const std::string& path, const Buffer& samples, int rate, float quality, std::string& error);
bool WriteWav(const std::string& path, const Buffer& samples, int rate, std::string& error);

}  // namespace soundgen
