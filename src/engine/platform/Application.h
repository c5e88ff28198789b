#pragma once
// What the game asks about the program and the device it runs on: platform, version,
// system language, links, quitting, network, pause/resume and where data and assets live.
//
// Static and main-thread only. The runtime raises pause/resume and quit through
// NotifyPause/NotifyQuit; tests override the answers that come from the machine.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

union SDL_Event;

namespace engine {

// The build the game runs in. Append-only: values may be recorded in analytics.
enum class RuntimePlatform {
    LinuxPlayer = 0,
    WindowsPlayer = 1,
    OSXPlayer = 2,
    Android = 3,
    IPhonePlayer = 4
};

// Languages the device can report; the game has texts for English, Turkish and Russian.
enum class SystemLanguage {
    Unknown = 0,
    English,
    Turkish,
    Russian,
    German,
    French,
    Spanish,
    Italian,
    Portuguese,
    Dutch,
    Polish,
    Ukrainian,
    Japanese,
    Chinese,
    Korean,
    Arabic
};

enum class NetworkReachability {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2
};

const char* ToString(RuntimePlatform p);
const char* ToString(SystemLanguage l);

class Application {
public:
    using UrlHandler = std::function<void(const std::string& url)>;
    using PauseListener = std::function<void(bool paused)>;
    using QuitListener = std::function<void()>;

    // Compiled-in platform unless overridden (tests of phone-only branches).
    static RuntimePlatform platform();
    static void SetPlatformOverride(std::optional<RuntimePlatform> p);
    static bool isMobilePlatform();

    // The game's version string ("0.1.0").
    static std::string version();

    // From LC_ALL, LC_MESSAGES, LANG (first one set wins) unless overridden.
    static SystemLanguage systemLanguage();
    static void SetLanguageOverride(std::optional<SystemLanguage> l);
    // "tr_TR.UTF-8", "ru-RU", "en" -> the language; "C", "POSIX", "" and others -> Unknown.
    static SystemLanguage ParseLocale(std::string_view locale);

    // Opens a link with the system's handler (SDL_OpenURL: no shell involved). Only
    // http, https, mailto and the two stores' schemes are opened; anything else, and any
    // text with spaces or control characters, is refused with an error line. Headless
    // runs (no handler; SDL video not started, or the offscreen or dummy driver) only log
    // the link. Returns whether it was handed on.
    static bool OpenURL(const std::string& url);
    // Replaces SDL_OpenURL (tests and headless runs); empty restores the default.
    static void SetUrlHandler(UrlHandler handler);
    static bool IsOpenableUrl(std::string_view url);

    // Asks the frame loop to stop after the current frame.
    static void Quit();
    static bool quitRequested();

    // Reachability from the machine's network interfaces (an up, non-loopback interface
    // with an address counts as local network); re-checked at most every 2 s.
    static NetworkReachability internetReachability();
    static void SetReachabilityOverride(std::optional<NetworkReachability> r);

    // Background/foreground: the runtime calls NotifyPause(true) when the app goes to the
    // background and NotifyPause(false) when it comes back.
    static void NotifyPause(bool paused);
    static bool isPaused();
    // The program is about to exit: listeners flush what they hold.
    static void NotifyQuit();
    // Listeners run by ascending order, then in the order added; returns an id for
    // RemoveListener. PlayerPrefs flushes at kFlushOrder, after the default order 0, so
    // what the game writes while pausing or quitting reaches the disk.
    static constexpr int kFlushOrder = 100;
    static int AddPauseListener(PauseListener listener, int order = 0);
    static int AddQuitListener(QuitListener listener, int order = 0);
    static void RemoveListener(int id);

    // Where the player's data lives: the --data-dir override, else $XDG_DATA_HOME/cirrus,
    // else ~/.local/share/cirrus. Not created here.
    static std::string persistentDataPath();
    static void SetDataPathOverride(std::string dir);
    // Root of the game's assets: the --assets override, else the built-in path.
    static std::string assetRoot();
    static void SetAssetRootOverride(std::string dir);

    // Maps SDL's lifecycle events: going to the background (or minimising the window)
    // pauses, coming back resumes, SDL_QUIT requests quit, termination notifies quit.
    // Returns whether the event was one of these.
    static bool HandleEvent(const SDL_Event& e);

    // Drops every override, listener and request (tests start clean); PlayerPrefs
    // listens again on its next Open or UseMemoryStore.
    static void Reset();
};

}  // namespace engine
