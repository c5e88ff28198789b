#pragma once
// What the command line asked of the cirrus program.
#include <cstdint>
#include <string>
#include <vector>

namespace cirrus {

struct AppOptions {
    bool headless = false;
    int frames = -1;        // frames to run before quitting; -1 runs until the player quits
    std::string dataDir;    // empty: $XDG_DATA_HOME/cirrus
    std::string assetsDir;  // empty: the built-in asset root
    std::string scene = "scenes/Game";
    uint32_t seed = 0;
    bool seedGiven = false;
    std::string logLevel = "info";
    // Advert service: "off", "local" or "scripted"; empty: the settings asset's in a window,
    // scripted for headless runs, screenshots and the bot (they never wait on an advert).
    std::string ads;
    // The ball sandbox: a level prefab file, an optional pointer script and telemetry file.
    std::string sandbox;
    std::string sandboxInput;
    std::string sandboxTelemetry;
    float sandboxSeconds = 10.0f;
    // The autoplayer on a shipped level: --autoplay --type TYPE --level N (--seed varies the bot).
    bool autoplay = false;
    std::string autoplayType = "normal";
    int autoplayLevel = 1;
    int autoplayFps = 0;  // 0: the game's own frame pacing
    // Soak: --levels A-B (or "current") --loops N in one process; soak false without --levels.
    bool soak = false;
    int soakFirst = 0, soakLast = 0;  // 0, 0: the player's current level, N in a row
    int soakLoops = 1;
    double soakSeconds = 0.0;  // stop after this much wall time (0: when the loops are done)
    // Window size for play, or the offscreen frame size headless.
    int width = 540;
    int height = 960;
    // Rendering: write one offscreen frame as PNG and quit; print draw counts.
    std::string screenshot;  // empty: no screenshot
    int sky = -1;            // sky shown by the render sandbox (-1: its default)
    int theme = -1;          // level theme dressing the render sandbox (-1: none)
    bool stats = false;
    // A screen of the game to drive into after boot (start, play, pause, complete, ...):
    // photographed with --screenshot, shown in a window otherwise. Empty: the start as booted.
    std::string screen;
    // Texts in this language instead of the device's: "en", "tr" or "ru". Empty: the device's.
    std::string lang;
};

// Parses argv; returns an exit code >= 0 when the program should stop at once
// (--help, --version, a bad option), or -1 to go on. --screen takes only the names in
// screens (the harnesses' screens); without a list any name passes here, for cirrus-dev to
// check.
int ParseAppOptions(int argc, char** argv, AppOptions& out,
                    const std::vector<std::string>* screens = nullptr);

}  // namespace cirrus
