/*
 * Counts each vibration request, rumbles an attached game controller if there is one, then tells
 * the listener. Counters, listener and the open controller share one static state. Counting does
 * not depend on a controller, so headless runs give the same numbers.
 */
#include "engine/platform/Haptics.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/RunState.h"

namespace engine {

namespace {

struct HapticsState {
    int taps = 0;
    std::int64_t totalMs = 0;
    int lastMs = 0;
    int lastAmplitude = 0;
    Haptics::Listener listener;
    SDL_GameController* pad = nullptr;
};

HapticsState& State() {
    static HapticsState state;
    return state;
}

// The first attached controller, opened on demand; none when the subsystem is down
// (headless runs never initialise it).
SDL_GameController* Pad() {
    HapticsState& s = State();
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return nullptr;
    if (s.pad && SDL_GameControllerGetAttached(s.pad)) return s.pad;
    // The controller held so far was unplugged; its handle is closed before another is looked for,
    // or it would leak.
    if (s.pad) SDL_GameControllerClose(s.pad);
    s.pad = nullptr;
    for (int i = 0; i < SDL_NumJoysticks() && !s.pad; ++i)
        if (SDL_IsGameController(i)) s.pad = SDL_GameControllerOpen(i);
    return s.pad;
}

}  // namespace

bool Haptics::Open() {
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return true;
    return SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

void Haptics::Vibrate(int milliseconds, int amplitude, bool cancel) {
    (void)cancel;  // a rumble always replaces the one before
    if (milliseconds <= 0) return;
    HapticsState& s = State();
    s.taps++;
    s.totalMs += milliseconds;
    s.lastMs = milliseconds;
    s.lastAmplitude = amplitude;
    // Multiplying by 257 maps 1 to 257 and 255 to exactly 65535. An amplitude of 0 is clamped to
    // 1, and a negative one takes 0xC000, about three quarters of full strength.
    if (SDL_GameController* pad = Pad()) {
        // Default strength is a firm tap; the motors take 0…65535.
        Uint16 strength = amplitude < 0 ? 0xC000 : static_cast<Uint16>(std::clamp(amplitude, 1, 255) * 257);
        SDL_GameControllerRumble(pad, strength, strength, static_cast<Uint32>(milliseconds));
    }
    if (s.listener) s.listener(milliseconds, amplitude);
}

int Haptics::TapCount() { return State().taps; }
std::int64_t Haptics::TotalMilliseconds() { return State().totalMs; }
int Haptics::LastMilliseconds() { return State().lastMs; }
int Haptics::LastAmplitude() { return State().lastAmplitude; }

// Clears only the counters; the listener and the open controller stay.
void Haptics::Reset() {
    HapticsState& s = State();
    s.taps = 0;
    s.totalMs = 0;
    s.lastMs = 0;
    s.lastAmplitude = 0;
}

namespace {
const int kRunReset = RunState::Register(RunOrder::Default, &Haptics::Reset);
}  // namespace

void Haptics::SetListener(Listener listener) { State().listener = std::move(listener); }

}  // namespace engine
