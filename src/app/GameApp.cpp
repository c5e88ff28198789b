#include "app/GameApp.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/FramePacer.h"
#include "app/RenderStatsText.h"
#include "app/RunHost.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Prefab.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/HeapCount.h"
#include "engine/core/Log.h"
#include "engine/core/MemoryTally.h"
#include "engine/core/Random.h"
#include "engine/core/StartupTimeline.h"
#include "engine/platform/Application.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/MemoryUse.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Runtime.h"
#include "engine/time/Time.h"
#include "game/presentation/FrameRateSettings.h"
#include "game/services/AdSettings.h"

namespace cirrus {

bool ApplyCommonSettings(const AppOptions& options) {
    engine::LogLevel level = engine::LogLevel::Info;
    engine::Log::ParseLevel(options.logLevel, level);
    engine::Log::SetLevel(level);
    if (!options.dataDir.empty()) engine::Application::SetDataPathOverride(options.dataDir);
    if (!options.assetsDir.empty()) engine::Application::SetAssetRootOverride(options.assetsDir);
    if (!options.lang.empty())
        engine::Application::SetLanguageOverride(engine::Application::ParseLocale(options.lang));
    engine::Random::InitState(options.seedGiven ? options.seed : 12345u);
    const bool unattended = options.headless || options.autoplay || !options.screenshot.empty();
    if (!options.ads.empty())
        com::quivo::game::AdSettings::Override(options.ads);
    else if (unattended)
        com::quivo::game::AdSettings::Override("scripted");
    const std::string dataDir = engine::Application::persistentDataPath();
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) {
        engine::Log::Error("cirrus: the data folder " + dataDir + " cannot be made (" + ec.message() +
                           "); choose another with --data-dir");
        return false;
    }
    engine::PlayerPrefs::Open(dataDir);
    engine::Log::SetFile(dataDir + "/cirrus.log");
    engine::StartupTimeline::Mark("settings");
    return true;
}

bool BootScene(engine::Runtime& runtime, const AppOptions& options, const DeveloperModes& modes) {
    // The scene file is a prefab; its copy becomes the playing scene's content.
    auto scene = engine::AssetDatabase::Main().Load<engine::Prefab>(options.scene);
    engine::GameObject* root = scene ? scene->Instantiate(runtime.scene()) : nullptr;
    if (!root) {
        engine::Log::Error("cirrus: the scene \"" + options.scene + "\" could not be loaded from " +
                           engine::Application::assetRoot());
        return false;
    }
    engine::StartupTimeline::Mark("scene");
    if (options.screen.empty()) return true;
    std::string error = "no screens are known to this program";
    if (!modes.driveScreen || !modes.driveScreen(runtime, options.screen, error)) {
        engine::Log::Error("cirrus: the screen \"" + options.screen + "\" could not be shown: " + error);
        return false;
    }
    return true;
}

namespace {

// One line once the first frame is done (presented, in a window): the start-up time that
// scripts/bench reports; the phases behind it at debug level.
void ReportFirstFrame() {
    char line[64];
    std::snprintf(line, sizeof line, "cirrus: first frame after %.3f s",
                  engine::StartupTimeline::SinceStart());
    engine::Log::Info(line);
    engine::StartupTimeline::Close();
}

void Shutdown(engine::Runtime& runtime) {
    runtime.Quit();
    engine::Application::NotifyQuit();
    engine::PlayerPrefs::FlushIfDirty();
}

// Memory at the end of a windowed run: our own share apart from the libraries' (the GL
// driver's above all), for the benchmark report.
void ReportMemory() {
    const engine::MemoryUse m = engine::MemoryUse::Read();
    char line[200];
    std::snprintf(line, sizeof line,
                  "cirrus: memory %.1f MB resident (peak %.1f MB): own share %.1f MB, libraries %.1f MB "
                  "(GL driver %.1f MB)",
                  m.residentMB, m.peakMB, m.ownMB(), m.librariesMB, m.driverMB);
    engine::Log::Info(line);
    // What the game itself holds, counted by kind where it is made.
    engine::Log::Info("cirrus: own memory at the end " +
                      engine::MemoryTally::Describe(engine::MemoryTally::Now()));
    engine::Log::Info("cirrus: own memory at its peak " +
                      engine::MemoryTally::Describe(engine::MemoryTally::AtPeak()));
}

int RunHeadless(const AppOptions& options, const DeveloperModes& modes) {
    RunSettings run;
    run.width = options.width;
    run.height = options.height;
    std::string error;
    std::unique_ptr<RunHost> host = RunHost::Open(run, error);  // headless: nothing to fail
    if (!host || !BootScene(host->runtime(), options, modes)) return 1;
    int frames = options.frames >= 0 ? options.frames : 600;
    for (int i = 0; i < frames && !engine::Application::quitRequested(); ++i) {
        host->Frame();
        if (i == 0) ReportFirstFrame();
    }
    engine::Log::Info("cirrus: ran " + std::to_string(frames) + " frames, game time " +
                      std::to_string(engine::Time::time()) + " s");
    Shutdown(host->runtime());
    return 0;
}

int RunWindowed(const AppOptions& options, const DeveloperModes& modes) {
    engine::HeapCount::Start();  // the memory report's heap, from here on
    RunSettings run;
    run.surface = RunSurface::Window;
    run.width = options.width;
    run.height = options.height;
    run.frameTime = std::nullopt;  // real time in a window
    std::string error;
    // Linked shader programs are kept with the player's data: a later start links, not compiles.
    run.programCacheFolder = engine::Application::persistentDataPath() + "/shaders";
    std::unique_ptr<RunHost> host = RunHost::Open(run, error);
    if (!host) {
        engine::Log::Error("cirrus: no window could be opened (" + error + "); try --headless");
        return 1;
    }
    engine::AudioDevice::Open();  // OpenAL Soft; silent (null) without a sound card
    engine::StartupTimeline::Mark("audio");
    engine::Haptics::Open();  // taps rumble a game controller when one is plugged in
    engine::StartupTimeline::Mark("haptics");
    if (!BootScene(host->runtime(), options, modes)) return 1;
    FramePacer pacer;
    for (int frame = 0; !engine::Application::quitRequested(); ++frame) {
        if (options.frames >= 0 && frame >= options.frames) break;
        host->Frame();
        if (frame == 0) ReportFirstFrame();
        engine::MemoryTally::Now();  // keeps the peak of the tally
        pacer.Wait(com::quivo::game::FrameRateSettings::targetFrameRate);
        if (options.stats && frame % 60 == 0) engine::Log::Info("render: " + FormatRenderStats());
    }
    ReportMemory();
    Shutdown(host->runtime());
    host.reset();
    engine::AudioDevice::Close();
    return 0;
}

}  // namespace

namespace {

int RunGameWith(const AppOptions& options, const DeveloperModes& modes) {
    if (!ApplyCommonSettings(options)) return 1;
    if (modes.run)
        if (std::optional<int> code = modes.run(options, modes)) return *code;
    return options.headless ? RunHeadless(options, modes) : RunWindowed(options, modes);
}

// A fresh folder under the system's temporary directory, or "" when none can be made.
std::string MakeScratchDataDir() {
    std::string path = (std::filesystem::temp_directory_path() / "cirrus-run-XXXXXX").string();
    return mkdtemp(path.data()) ? path : std::string();
}

}  // namespace

int RunGame(const AppOptions& options, const DeveloperModes& modes) {
    // The bot and the screen pictures play real levels and pay real coins: unless a data
    // folder is asked for, they get a scratch one, so the player's own save is never touched.
    if (!options.dataDir.empty() || (!options.autoplay && options.screen.empty()))
        return RunGameWith(options, modes);
    AppOptions scratch = options;
    scratch.dataDir = MakeScratchDataDir();
    if (scratch.dataDir.empty()) {
        engine::Log::Error("cirrus: no scratch data folder could be made; choose one with --data-dir");
        return 1;
    }
    const int code = RunGameWith(scratch, modes);
    engine::Log::SetFile("");
    std::error_code ec;
    std::filesystem::remove_all(scratch.dataDir, ec);
    return code;
}

}  // namespace cirrus
