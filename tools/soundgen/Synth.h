#pragma once
// Small, deterministic synthesis kit for the game's sounds: a seeded noise source,
// band-limited oscillators, envelopes, filters, a room reverb and buffer helpers.
// Everything is plain arithmetic on float buffers, so the same code gives the same
// samples on every run.
#include <cstdint>
#include <vector>

namespace soundgen {

using Buffer = std::vector<float>;

constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2.0f * kPi;

// Frequency in Hz of a MIDI note (69 = A4 = 440 Hz).
float NoteHz(float midi);

// xorshift64*: the same sequence for the same seed everywhere.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state(seed ? seed : 0x9E3779B97F4A7C15ull) {}
    std::uint64_t Next();
    // Uniform in [0, 1) and in [−1, 1).
    float Uniform();
    float Bipolar() { return Uniform() * 2.0f - 1.0f; }

private:
    std::uint64_t state;
};

// Phase-accumulating oscillator; saw and square are band-limited with polyBLEP.
class Osc {
public:
    enum class Wave { Sine, Triangle, Saw, Square };
    explicit Osc(Wave wave, float phase = 0.0f) : wave(wave), phase(phase) {}
    // One sample at frequency hz; advances the phase.
    float Next(float hz, float rate);

private:
    Wave wave;
    float phase;  // 0…1
};

// RBJ biquad filter.
class Biquad {
public:
    enum class Type { LowPass, HighPass, BandPass };
    Biquad(Type type, float hz, float q, float rate);
    // Re-tunes without losing state (for sweeps).
    void Set(float hz, float q, float rate);
    float Process(float x);

private:
    Type type;
    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};

// A mono Schroeder-style room (four combs, two allpasses); returns the wet signal only.
class Reverb {
public:
    Reverb(float rate, float roomSize, float damping);
    float Process(float x);

private:
    struct Comb {
        std::vector<float> line;
        std::size_t pos = 0;
        float store = 0;
    };
    struct AllPass {
        std::vector<float> line;
        std::size_t pos = 0;
    };
    std::vector<Comb> combs;
    std::vector<AllPass> allPasses;
    float feedback, damping;
};

// Attack–decay envelope: linear rise over `attack` s, then exponential fall with time
// constant `decay` s. 0 before t = 0.
float AttackDecay(float t, float attack, float decay);
// Attack–hold–release: linear rise, flat until `length`, linear fall over `release`.
float AttackRelease(float t, float attack, float length, float release);

// Buffer helpers.
Buffer Silence(float seconds, int rate);
// Adds `src` × gain into `dst` starting at sample `at`; with wrap, what runs past the
// end comes round to the start (for loops).
void MixInto(Buffer& dst, const Buffer& src, std::size_t at, float gain = 1.0f, bool wrap = false);
float Peak(const Buffer& b);
float Rms(const Buffer& b);
// Scales to the given peak.
void Normalize(Buffer& b, float peak);
// Short fades at both ends so a one-shot starts and stops without a click.
void FadeEdges(Buffer& b, int rate, float fadeIn = 0.002f, float fadeOut = 0.01f);
// Fades the last `fraction` of a note's buffer to zero along a half cosine, so a note cut
// to its buffer's length dies away instead of stopping with a click.
void FadeTail(Buffer& b, float fraction = 0.25f);
// Gentle saturation, keeps |x| < 1.
float SoftClip(float x);

}  // namespace soundgen
