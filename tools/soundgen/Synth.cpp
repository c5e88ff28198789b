/*
 * Provides the building blocks for synthesis: sources, filters and a reverb that yield one sample
 * per call, envelopes, and operations on whole buffers. Oscillators, filters, the reverb and the
 * random generator carry state from call to call, so each voice needs its own instance, called
 * once per sample in order. Envelopes are pure functions of the time in seconds.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

// Twelve steps double the frequency: 69 gives 440 Hz, 81 gives 880 Hz.
float NoteHz(float midi) { return 440.0f * std::pow(2.0f, (midi - 69.0f) / 12.0f); }

// An xorshift generator with a final multiply. A state of zero would stay zero for good.
std::uint64_t Rng::Next() {
    state ^= state >> 12;
    state ^= state << 25;
    state ^= state >> 27;
    return state * 0x2545F4914F6CDD1Dull;
}

// Keeps the top 24 bits, which a float holds exactly, so the result is at least 0 and stays below
// 1.
float Rng::Uniform() { return static_cast<float>(Next() >> 40) / static_cast<float>(1ull << 24); }

namespace {

// Removes the step discontinuity of a naive saw/square around phase t (dt = hz/rate).
float PolyBlep(float t, float dt) {
    // Just after the jump the correction runs from -1 to 0, just before it from 0 to 1. At phase 0
    // a saw thus gives -1 + 1 = 0, the middle of its step.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

}  // namespace

float Osc::Next(float hz, float rate) {
    // The cap keeps the two PolyBlep zones from overlapping and lets a single subtraction wrap the
    // phase below.
    float dt = std::min(hz / rate, 0.5f);
    float out = 0.0f;
    switch (wave) {
        case Wave::Sine:
            out = std::sin(kTwoPi * phase);
            break;
        case Wave::Saw:
            out = 2.0f * phase - 1.0f - PolyBlep(phase, dt);
            break;
        case Wave::Square:
            // A square jumps up at phase 0 and down at 0.5; the half-turn shift lines the second
            // jump up with PolyBlep's zero.
            out = (phase < 0.5f ? 1.0f : -1.0f) + PolyBlep(phase, dt) -
                  PolyBlep(std::fmod(phase + 0.5f, 1.0f), dt);
            break;
        // A triangle's harmonics fall off as 1/n², so the naive form is clean enough.
        case Wave::Triangle:
            // Phase 0 gives -1, 0.25 gives 0 and 0.5 gives 1, so a start at 0.25 begins without a
            // click.
            out = 1.0f - 4.0f * std::fabs(phase - 0.5f);
            break;
    }
    phase += dt;
    if (phase >= 1.0f) phase -= 1.0f;
    return out;
}

Biquad::Biquad(Type type, float hz, float q, float rate) : type(type) { Set(hz, q, rate); }

void Biquad::Set(float hz, float q, float rate) {
    // Keeps the cutoff below half the sample rate. The filter's history is left alone, so the
    // cutoff can move in mid-sound.
    hz = std::clamp(hz, 10.0f, rate * 0.45f);
    float w = kTwoPi * hz / rate;
    float cw = std::cos(w), alpha = std::sin(w) / (2.0f * q);
    float a0 = 1.0f + alpha;
    switch (type) {
        case Type::LowPass:
            b0 = (1.0f - cw) / 2.0f;
            b1 = 1.0f - cw;
            b2 = b0;
            break;
        case Type::HighPass:
            b0 = (1.0f + cw) / 2.0f;
            b1 = -(1.0f + cw);
            b2 = b0;
            break;
        case Type::BandPass:
            b0 = alpha;
            b1 = 0.0f;
            b2 = -alpha;
            break;
    }
    a1 = -2.0f * cw;
    a2 = 1.0f - alpha;
    // Dividing by a0 here saves Process from doing it for every sample.
    b0 /= a0;
    b1 /= a0;
    b2 /= a0;
    a1 /= a0;
    a2 /= a0;
}

float Biquad::Process(float x) {
    float y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
}

Reverb::Reverb(float rate, float roomSize, float damping)
    : feedback(0.7f + 0.28f * roomSize), damping(damping) {
    // Freeverb's tunings, scaled from 44.1 kHz.
    const int combLengths[] = {1116, 1188, 1277, 1356};
    const int allPassLengths[] = {556, 441};
    float scale = rate / 44100.0f;
    // At 22050 Hz the scale is 0.5 and the first comb is 558 samples long.
    for (int n : combLengths) combs.push_back({Buffer(std::size_t(n * scale), 0.0f)});
    for (int n : allPassLengths) allPasses.push_back({Buffer(std::size_t(n * scale), 0.0f)});
}

float Reverb::Process(float x) {
    float out = 0.0f;
    // The combs run side by side on the same input and are summed. The low-pass in `store` sits
    // inside the loop, so highs fade faster with each pass.
    for (Comb& c : combs) {
        float y = c.line[c.pos];
        c.store = y * (1.0f - damping) + c.store * damping;
        c.line[c.pos] = x * 0.015f + c.store * feedback;
        c.pos = (c.pos + 1) % c.line.size();
        out += y;
    }
    // The all-passes run in series, each smearing the echoes further. The result holds no dry
    // signal; the caller mixes that in.
    for (AllPass& a : allPasses) {
        float y = a.line[a.pos];
        a.line[a.pos] = out + y * 0.5f;
        a.pos = (a.pos + 1) % a.line.size();
        out = y - out;
    }
    return out;
}

float AttackDecay(float t, float attack, float decay) {
    if (t < 0.0f) return 0.0f;
    if (t < attack) return t / attack;
    // One `decay` after the peak the level is down to about 0.37. An attack of 0 skips the
    // division above.
    return std::exp(-(t - attack) / decay);
}

float AttackRelease(float t, float attack, float length, float release) {
    if (t < 0.0f) return 0.0f;
    if (t < attack) return t / attack;
    if (t < length) return 1.0f;
    // `length` counts from the note's start, attack included. With length 4.8 and release 1.2, the
    // level at 5.4 is 0.5.
    if (t < length + release) return 1.0f - (t - length) / release;
    return 0.0f;
}

Buffer Silence(float seconds, int rate) {
    return Buffer(static_cast<std::size_t>(std::lround(seconds * rate)), 0.0f);
}

void MixInto(Buffer& dst, const Buffer& src, std::size_t at, float gain, bool wrap) {
    if (dst.empty()) return;
    for (std::size_t i = 0; i < src.size(); ++i) {
        std::size_t j = at + i;
        // With wrap, 20 samples placed at 90 in a buffer of 100 put their last ten at 0 to 9;
        // without it they are dropped.
        if (j >= dst.size()) {
            if (!wrap) break;
            j %= dst.size();
        }
        dst[j] += src[i] * gain;
    }
}

float Peak(const Buffer& b) {
    float p = 0.0f;
    for (float x : b) p = std::max(p, std::fabs(x));
    return p;
}

float Rms(const Buffer& b) {
    if (b.empty()) return 0.0f;
    double s = 0.0;
    for (float x : b) s += double(x) * x;
    return static_cast<float>(std::sqrt(s / b.size()));
}

void Normalize(Buffer& b, float peak) {
    float p = Peak(b);
    // Silence stays as it is, which also avoids dividing by zero.
    if (p <= 0.0f) return;
    for (float& x : b) x *= peak / p;
}

void FadeEdges(Buffer& b, int rate, float fadeIn, float fadeOut) {
    // Fades longer than the buffer are cut to its length; where the two overlap, both gains apply.
    std::size_t in = std::min(b.size(), std::size_t(fadeIn * rate));
    std::size_t out = std::min(b.size(), std::size_t(fadeOut * rate));
    for (std::size_t i = 0; i < in; ++i) b[i] *= float(i) / in;
    for (std::size_t i = 0; i < out; ++i) b[b.size() - 1 - i] *= float(i) / out;
}

void FadeTail(Buffer& b, float fraction) {
    std::size_t n = std::min(b.size(), std::size_t(b.size() * fraction));
    for (std::size_t i = 0; i < n; ++i) {
        float k = float(i + 1) / n;  // 1/n … 1 towards the end
        // A half cosine: the last sample has k = 1 and is multiplied by 0.
        b[b.size() - n + i] *= 0.5f + 0.5f * std::cos(kPi * k);
    }
}

// Nearly linear for small values and levelling off towards ±1: 0.5 becomes 0.46, 2 becomes 0.96.
float SoftClip(float x) { return std::tanh(x); }

}  // namespace soundgen
