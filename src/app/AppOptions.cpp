/*
 * Declares the program's options with CLI11 and writes what was given into the caller's
 * AppOptions, whose defaults stand for the rest. Single values are checked inside the parser; the
 * level range and the rules that join several options are checked only after parsing has
 * succeeded. The caller must look at the returned code before using the options, because a refused
 * command line can leave them partly filled in.
 */
#include "app/AppOptions.h"

#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/platform/BuildInfo.h"

namespace cirrus {

namespace {

// Range checks let NaN through (every comparison with it is false).
const CLI::Validator kFinite(
    [](std::string& text) -> std::string {
        // strtod reads "nan" and "inf" as numbers and turns 1e999 into infinity, and those are
        // what this refuses. Text that is no number at all reads as 0 and passes here; the range
        // check chained after it turns that away. An empty string tells CLI11 the value is valid.
        char* end = nullptr;
        const double v = std::strtod(text.c_str(), &end);
        return std::isfinite(v) ? std::string() : "Value " + text + " is not a finite number";
    },
    "FINITE");

}  // namespace

int ParseAppOptions(int argc, char** argv, AppOptions& o, const std::vector<std::string>* screens) {
    CLI::App app{"Cirrus: roll the ball along the sky tracks to the finish."};
    bool version = false;
    app.add_flag("--version", version, "Print the version and quit");
    app.add_flag("--headless", o.headless, "Run without window, GL or audio");
    // The range starts at 0, so the -1 that means no limit comes only from leaving the option out.
    app.add_option("--frames", o.frames, "Run this many frames, then quit")
        ->check(CLI::Range(0, 1'000'000'000));
    app.add_option("--data-dir", o.dataDir, "Where progress and settings are kept");
    app.add_option("--assets", o.assetsDir, "Asset root (default: the built-in assets)");
    app.add_option("--scene", o.scene, "Scene asset to boot");
    // The option's handle is kept so that an explicit --seed 0 can be told from no seed after
    // parsing, as both leave o.seed at 0.
    auto* seed = app.add_option("--seed", o.seed, "Seed for the game's random numbers");
    app.add_option("--log-level", o.logLevel, "debug, info, warning, error or off")
        ->check(CLI::IsMember({"debug", "info", "warning", "error", "off"}));
    app.add_option("--width", o.width, "Window or frame width in pixels")->check(CLI::Range(16, 8192));
    app.add_option("--height", o.height, "Window or frame height in pixels")->check(CLI::Range(16, 8192));
    app.add_option(
        "--screenshot", o.screenshot,
        "Render offscreen after --frames frames, write this PNG, quit (--scene sandbox: the render sandbox)");
    app.add_option("--sky", o.sky, "Sky id for the render sandbox (screenshots without a game scene)")
        ->check(CLI::Range(-1, 1000));
    app.add_option("--theme", o.theme, "Level theme dressing the render sandbox (with --scene sandbox)")
        ->check(CLI::Range(-1, 1000));
    auto* screen = app.add_option("--screen", o.screen,
                                  "Drive the game into a screen first (with --screenshot: its picture)");
    if (screens) screen->check(CLI::IsMember(*screens));
    app.add_option("--ads", o.ads,
                   "Advert service: off, local (adverts on screen) or scripted (instant, never blocks); "
                   "default local in a window, scripted headless and for the bot")
        ->check(CLI::IsMember({"off", "local", "scripted"}));
    app.add_flag("--stats", o.stats, "Print draw calls and triangles per frame");
    app.add_option("--sandbox", o.sandbox, "Roll the ball on a level prefab file (the feel sandbox)");
    app.add_option("--input", o.sandboxInput, "Sandbox: pointer script, a JSON array of {t, pointer, x, y}");
    app.add_option("--telemetry", o.sandboxTelemetry, "Sandbox: write one JSON line per fixed step here");
    // A day of game time at most: the step count must stay a number the loop can reach.
    app.add_option("--seconds", o.sandboxSeconds, "Sandbox: game seconds to run (up to 86400)")
        ->check(kFinite)
        ->check(CLI::Range(0.001f, 86400.0f));
    app.add_flag("--autoplay", o.autoplay, "Let the bot play a shipped level (--type, --level, --seed)");
    app.add_option("--type", o.autoplayType,
                   "Autoplay: level type (normal, bonus, super_bonus, challenge, race, portal, ex_level)");
    app.add_option("--level", o.autoplayLevel, "Autoplay: level number")->check(CLI::Range(1, 1'000'000));
    std::string levels;
    app.add_option("--levels", levels,
                   "Autoplay soak: play levels A-B (or 'current': the player's next levels) in one process");
    app.add_option("--loops", o.soakLoops, "Autoplay soak: times over the levels (with 'current': levels)")
        ->check(CLI::Range(1, 1'000'000'000));
    // Unlike --seconds, 0 is allowed: it is the default and means no time limit.
    app.add_option("--soak-seconds", o.soakSeconds, "Autoplay soak: stop after this many wall-clock seconds")
        ->check(kFinite)
        ->check(CLI::Range(0.0, 1.0e6));
    app.add_option("--fps", o.autoplayFps, "Autoplay: frames per second (headless frame length, window cap)")
        ->check(CLI::Range(1, 1000));
    app.add_option("--lang", o.lang, "Texts in this language instead of the device's (en, tr, ru)")
        ->check(CLI::IsMember({"en", "tr", "ru"}));
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help also arrives here as an exception: exit prints the help and returns 0, while for
        // a bad option it prints the error and returns a nonzero code.
        return app.exit(e);
    }
    o.seedGiven = seed->count() > 0;
    if (!levels.empty()) {
        o.soak = true;
        int first = 0, last = 0;
        // tail exists to catch trailing text: "3-7" fills three fields and is accepted, "3-7x"
        // fills four and "3" only one, so both are refused. "7-3" fills three but fails the order
        // test.
        char dash = 0, tail = 0;
        if (levels == "current") {
            o.soakFirst = o.soakLast = 0;
        } else if (std::sscanf(levels.c_str(), "%d%c%d%c", &first, &dash, &last, &tail) == 3 && dash == '-' &&
                   first >= 1 && first <= last && last <= 1'000'000) {
            o.soakFirst = first;
            o.soakLast = last;
        } else {
            std::fprintf(stderr, "--levels: expected A-B with 1 <= A <= B (or 'current'), got '%s'\n",
                         levels.c_str());
            return 2;
        }
        if (!o.autoplay) {
            std::fprintf(stderr, "--levels needs --autoplay\n");
            return 2;
        }
    }
    // Tested after the --levels rules, so a bad range still returns 2 even with --version.
    if (version) {
        std::printf("cirrus %s\n", engine::BuildInfo::version());
        return 0;
    }
    return -1;
}

}  // namespace cirrus
