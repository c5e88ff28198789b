// soundgen: synthesises every sound of the game into assets/sounds/ as Ogg Vorbis.
// The recipes are pure code with fixed seeds, so a run always gives the same files.
//
//   build/release/soundgen                      regenerate all into assets/sounds
//   build/release/soundgen --only coin --wav    one sound, plus a WAV to inspect
//   build/release/soundgen --check              compare the committed files with the recipes
//   build/release/soundgen --reel reel.wav      every effect in a row (and 20 s of music) to listen to
#include <sndfile.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "OggWriter.h"
#include "Sounds.h"

using namespace soundgen;
namespace fs = std::filesystem;

namespace {

float Db(float x) { return x > 0.0f ? 20.0f * std::log10(x) : -120.0f; }

bool Read(const std::string& path, Buffer& out, int& rate) {
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    if (!f) return false;
    out.assign(std::size_t(info.frames) * info.channels, 0.0f);
    sf_readf_float(f, out.data(), info.frames);
    sf_close(f);
    rate = info.samplerate;
    return info.channels == 1;
}

// A decoded file matches its recipe when it has the same length and rate and the
// coding error stays well under the signal.
bool Matches(const SoundRecipe& r, const Buffer& made, const std::string& path, std::string& why) {
    Buffer file;
    int rate = 0;
    if (!Read(path, file, rate)) {
        why = "missing or not mono";
        return false;
    }
    if (rate != r.rate || file.size() != made.size()) {
        why = "length or rate differs";
        return false;
    }
    Buffer diff(made.size());
    for (std::size_t i = 0; i < made.size(); ++i) diff[i] = file[i] - made[i];
    float ratio = Rms(diff) / std::max(Rms(made), 1e-6f);
    if (ratio > 0.25f) {
        why = "content differs (error " + std::to_string(ratio) + " of the signal)";
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Synthesises the game's sounds (fixed seeds, same output every run)."};
    std::string out = "assets/sounds";
    std::vector<std::string> only;
    bool wav = false, check = false, list = false;
    std::string reel;
    app.add_option("--out", out, "output folder")->capture_default_str();
    app.add_option("--only", only, "make just these sounds (by name)");
    app.add_flag("--wav", wav, "also write 16-bit WAV copies to listen to or inspect");
    app.add_flag("--check", check, "verify the files in --out against the recipes, write nothing");
    app.add_flag("--list", list, "list the sound names");
    app.add_option("--reel", reel,
                   "write every effect in a row, half a second apart, then 20 s of music, as one WAV");
    CLI11_PARSE(app, argc, argv);

    const auto& sounds = AllSounds();
    if (list) {
        for (const auto& s : sounds) std::printf("%s\n", s.name.c_str());
        return 0;
    }
    for (const std::string& name : only) {
        bool known =
            std::any_of(sounds.begin(), sounds.end(), [&](const SoundRecipe& s) { return s.name == name; });
        if (!known) {
            std::fprintf(stderr, "soundgen: no sound named %s (see --list)\n", name.c_str());
            return 2;
        }
    }
    if (!reel.empty()) {
        // One listening file at 22.05 kHz: effects first, then the music's opening.
        const int rate = 22050;
        Buffer all, music;
        for (const SoundRecipe& s : sounds) {
            Buffer b = s.make(rate);
            if (s.name == "background") {
                b.resize(std::min(b.size(), std::size_t(20 * rate)));
                music = std::move(b);
                continue;
            }
            int times = s.loop ? 2 : 1;  // loops twice, to hear the seam
            for (int i = 0; i < times; ++i) all.insert(all.end(), b.begin(), b.end());
            all.insert(all.end(), std::size_t(rate / 2), 0.0f);
        }
        all.insert(all.end(), music.begin(), music.end());
        std::string error;
        if (!WriteWav(reel, all, rate, error)) {
            std::fprintf(stderr, "soundgen: %s\n", error.c_str());
            return 1;
        }
        std::printf("soundgen: wrote %s (%.1f s)\n", reel.c_str(), float(all.size()) / rate);
        return 0;
    }
    if (!check) fs::create_directories(out);

    int failures = 0;
    std::uintmax_t total = 0;
    std::printf("%-16s %7s %8s %8s %9s\n", "sound", "seconds", "peak dB", "rms dB", "bytes");
    for (const SoundRecipe& s : sounds) {
        if (!only.empty() && std::find(only.begin(), only.end(), s.name) == only.end()) continue;
        Buffer b = s.make(s.rate);
        std::string path = (fs::path(out) / (s.name + ".ogg")).string();
        std::string error;
        if (check) {
            if (!Matches(s, b, path, error)) {
                std::fprintf(stderr, "soundgen: %s: %s\n", path.c_str(), error.c_str());
                ++failures;
            }
        } else if (!WriteOgg(path, b, s.rate, s.quality, error) ||
                   (wav && !WriteWav((fs::path(out) / (s.name + ".wav")).string(), b, s.rate, error))) {
            std::fprintf(stderr, "soundgen: %s\n", error.c_str());
            ++failures;
            continue;
        }
        std::uintmax_t bytes = fs::exists(path) ? fs::file_size(path) : 0;
        total += bytes;
        std::printf("%-16s %7.2f %8.1f %8.1f %9ju%s\n", s.name.c_str(), float(b.size()) / s.rate, Db(Peak(b)),
                    Db(Rms(b)), bytes, s.loop ? "  loop" : "");
    }
    std::printf("total %ju bytes\n", total);
    if (check && failures == 0) std::printf("soundgen: every file matches its recipe\n");
    return failures ? 1 : 0;
}
