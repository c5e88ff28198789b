#include "app/AppOptions.h"

#include <CLI/CLI.hpp>
#include <cstdio>

#include "engine/platform/BuildInfo.h"

namespace cirrus {

int ParseAppOptions(int argc, char** argv, AppOptions& o, const std::vector<std::string>& screens) {
    CLI::App app{"Cirrus: roll the ball along the sky tracks to the finish."};
    bool version = false;
    app.add_flag("--version", version, "Print the version and quit");
    app.add_flag("--headless", o.headless, "Run without window, GL or audio");
    app.add_option("--frames", o.frames, "Run this many frames, then quit");
    app.add_option("--data-dir", o.dataDir, "Where progress and settings are kept");
    app.add_option("--assets", o.assetsDir, "Asset root (default: the built-in assets)");
    app.add_option("--scene", o.scene, "Scene asset to boot");
    auto* seed = app.add_option("--seed", o.seed, "Seed for the game's random numbers");
    app.add_option("--log-level", o.logLevel, "debug, info, warning, error or off")
        ->check(CLI::IsMember({"debug", "info", "warning", "error", "off"}));
    app.add_option("--width", o.width, "Window or frame width in pixels")->check(CLI::Range(16, 8192));
    app.add_option("--height", o.height, "Window or frame height in pixels")->check(CLI::Range(16, 8192));
    app.add_option(
        "--screenshot", o.screenshot,
        "Render offscreen after --frames frames, write this PNG, quit (--scene sandbox: the render sandbox)");
    app.add_option("--sky", o.sky, "Sky id for the render sandbox (screenshots without a game scene)");
    app.add_option("--theme", o.theme, "Level theme dressing the render sandbox (with --scene sandbox)");
    app.add_option("--screen", o.screen,
                   "Drive the game into a screen first (with --screenshot: its picture)")
        ->check(CLI::IsMember(screens));
    app.add_option("--ads", o.ads,
                   "Advert service: off, local (adverts on screen) or scripted (instant, never blocks); "
                   "default local in a window, scripted headless and for the bot")
        ->check(CLI::IsMember({"off", "local", "scripted"}));
    app.add_flag("--stats", o.stats, "Print draw calls and triangles per frame");
    app.add_option("--sandbox", o.sandbox, "Roll the ball on a level prefab file (the feel sandbox)");
    app.add_option("--input", o.sandboxInput, "Sandbox: pointer script, a JSON array of {t, pointer, x, y}");
    app.add_option("--telemetry", o.sandboxTelemetry, "Sandbox: write one JSON line per fixed step here");
    app.add_option("--seconds", o.sandboxSeconds, "Sandbox: game seconds to run")->check(CLI::PositiveNumber);
    app.add_flag("--autoplay", o.autoplay, "Let the bot play a shipped level (--type, --level, --seed)");
    app.add_option("--type", o.autoplayType,
                   "Autoplay: level type (normal, bonus, super_bonus, challenge, race, portal, ex_level)");
    app.add_option("--level", o.autoplayLevel, "Autoplay: level number")->check(CLI::PositiveNumber);
    app.add_option("--fps", o.autoplayFps, "Autoplay: frames per second (headless frame length, window cap)")
        ->check(CLI::Range(1, 1000));
    app.add_option("--lang", o.lang, "Texts in this language instead of the device's (en, tr, ru)")
        ->check(CLI::IsMember({"en", "tr", "ru"}));
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }
    o.seedGiven = seed->count() > 0;
    if (version) {
        std::printf("cirrus %s\n", engine::BuildInfo::version());
        return 0;
    }
    return -1;
}

}  // namespace cirrus
