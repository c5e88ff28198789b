/*
 * Answers the game's questions about the program, the device and the network, and passes pause and
 * quit on to listeners. It all rests on one process-wide AppState: an override stored there wins,
 * otherwise the answer comes from the build target, environment variables, BuildInfo or a scan of
 * the network interfaces. SDL events enter through HandleEvent; pause and termination call the
 * listeners at once, while Quit only sets a flag to be polled. A function registered with RunState
 * clears listeners and flags but keeps the overrides.
 */
#include "engine/platform/Application.h"

#include <SDL.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/RunState.h"
#include "engine/platform/BuildInfo.h"

namespace engine {

namespace {

// An empty optional or empty string means "no override", and the getters then fall through to the
// real source.
struct AppState {
    std::optional<RuntimePlatform> platform;
    std::optional<SystemLanguage> language;
    std::optional<NetworkReachability> reachability;
    Application::UrlHandler urlHandler;
    bool quitRequested = false;
    bool paused = false;
    std::string dataPath;
    std::string assetRoot;
    // Shared by both maps, so one id names one listener across pause and quit and RemoveListener
    // need not be told which kind it was.
    int nextListener = 1;
    // Keyed by (order, id): map order is call order.
    std::map<std::pair<int, int>, Application::PauseListener> pauseListeners;
    std::map<std::pair<int, int>, Application::QuitListener> quitListeners;
    // Cached interface scan.
    NetworkReachability lastReachability = NetworkReachability::NotReachable;
    std::chrono::steady_clock::time_point lastScan{};
    bool scanned = false;
};

// A function-local static is built on first use, so this also works for callers that run during
// static initialisation.
AppState& State() {
    static AppState s;
    return s;
}

// ASCII only, whatever the C locale: under a Turkish one tolower('I') is not 'i'.
std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : static_cast<char>(c);
    });
    return out;
}

// Yields local network or nothing; mobile data is not told apart here. A failed getifaddrs counts
// as not reachable.
NetworkReachability ScanInterfaces() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
    NetworkReachability result = NetworkReachability::NotReachable;
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        // getifaddrs may list an interface with a null address, which must be skipped before its
        // family is read.
        if (!a->ifa_addr) continue;
        int family = a->ifa_addr->sa_family;
        if (family != AF_INET && family != AF_INET6) continue;
        unsigned flags = a->ifa_flags;
        if ((flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK)) {
            result = NetworkReachability::ReachableViaLocalAreaNetwork;
            break;
        }
    }
    // The loop ends with break rather than return so that the list is freed on a match too.
    freeifaddrs(list);
    return result;
}

// A variable set to the empty string counts as unset, so an empty LC_ALL lets the search go on to
// LC_MESSAGES.
const char* EnvValue(const char* name) {
    const char* v = std::getenv(name);
    return (v && *v) ? v : nullptr;
}

}  // namespace

const char* ToString(RuntimePlatform p) {
    switch (p) {
        case RuntimePlatform::LinuxPlayer:
            return "LinuxPlayer";
        case RuntimePlatform::WindowsPlayer:
            return "WindowsPlayer";
        case RuntimePlatform::OSXPlayer:
            return "OSXPlayer";
        case RuntimePlatform::Android:
            return "Android";
        case RuntimePlatform::IPhonePlayer:
            return "IPhonePlayer";
    }
    // Reached only by a value outside the enum, such as a bad cast from a recorded number.
    return "Unknown";
}

namespace {
// Codes are in lower case because ParseLocale lowers its input before comparing.
constexpr std::pair<const char*, SystemLanguage> kLanguages[] = {
    {"en", SystemLanguage::English}, {"tr", SystemLanguage::Turkish},    {"ru", SystemLanguage::Russian},
    {"de", SystemLanguage::German},  {"fr", SystemLanguage::French},     {"es", SystemLanguage::Spanish},
    {"it", SystemLanguage::Italian}, {"pt", SystemLanguage::Portuguese}, {"nl", SystemLanguage::Dutch},
    {"pl", SystemLanguage::Polish},  {"uk", SystemLanguage::Ukrainian},  {"ja", SystemLanguage::Japanese},
    {"zh", SystemLanguage::Chinese}, {"ko", SystemLanguage::Korean},     {"ar", SystemLanguage::Arabic},
};
// Indexed by the enum's numeric value, so the order must follow SystemLanguage: Turkish is 2 and
// entry 2 is "Turkish".
constexpr const char* kLanguageNames[] = {
    "Unknown",    "English", "Turkish", "Russian",   "German",   "French",  "Spanish", "Italian",
    "Portuguese", "Dutch",   "Polish",  "Ukrainian", "Japanese", "Chinese", "Korean",  "Arabic"};
}  // namespace

const char* ToString(SystemLanguage l) {
    auto i = static_cast<size_t>(l);
    // A negative value turns into a huge size_t, so this one comparison guards both ends of the
    // table.
    return i < std::size(kLanguageNames) ? kLanguageNames[i] : "Unknown";
}

RuntimePlatform Application::platform() {
    if (State().platform) return *State().platform;
#if defined(__ANDROID__)
    return RuntimePlatform::Android;
#elif defined(__APPLE__) && defined(TARGET_OS_IPHONE) && TARGET_OS_IPHONE
    return RuntimePlatform::IPhonePlayer;
#elif defined(__APPLE__)
    return RuntimePlatform::OSXPlayer;
#elif defined(_WIN32)
    return RuntimePlatform::WindowsPlayer;
#else
    return RuntimePlatform::LinuxPlayer;
#endif
}

void Application::SetPlatformOverride(std::optional<RuntimePlatform> p) { State().platform = p; }

bool Application::isMobilePlatform() {
    RuntimePlatform p = platform();
    return p == RuntimePlatform::Android || p == RuntimePlatform::IPhonePlayer;
}

std::string Application::version() { return BuildInfo::version(); }

SystemLanguage Application::ParseLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier], or a BCP 47 tag "tr-TR".
    size_t end = locale.find_first_of("_-.@");
    // Without a separator, end is npos and the whole text is the code. "tr_TR.UTF-8" stops at
    // index 2 and gives "tr"; "C" becomes "c" and matches no entry.
    std::string code = Lower(locale.substr(0, end));
    for (auto& [name, lang] : kLanguages)
        if (code == name) return lang;
    return SystemLanguage::Unknown;
}

SystemLanguage Application::systemLanguage() {
    if (State().language) return *State().language;
    // The first variable that is set decides even when its language is unknown: LC_ALL=C with
    // LANG=tr_TR gives Unknown, not Turkish.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = EnvValue(name)) return ParseLocale(v);
    return SystemLanguage::Unknown;
}

void Application::SetLanguageOverride(std::optional<SystemLanguage> l) { State().language = l; }

bool Application::IsOpenableUrl(std::string_view url) {
    size_t colon = url.find(':');
    // There must be text on both sides of the colon, so ":x" and "mailto:" are refused.
    if (colon == std::string_view::npos || colon == 0 || colon + 1 >= url.size()) return false;
    // Read as unsigned so that UTF-8 bytes from 0x80 up pass; as negative signed chars they would
    // count as control characters.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    std::string scheme = Lower(url.substr(0, colon));
    std::string_view rest = url.substr(colon + 1);
    if (scheme == "http" || scheme == "https") return rest.size() > 2 && rest.substr(0, 2) == "//";
    return scheme == "mailto" || scheme == "market" || scheme == "itms-apps" || scheme == "itms-appss";
}

bool Application::OpenURL(const std::string& url) {
    if (!IsOpenableUrl(url)) {
        Log::Error("OpenURL refused (not a web, mail or store link): " + url);
        return false;
    }
    AppState& s = State();
    // The handler comes before the driver check, so it receives links in headless runs too.
    if (s.urlHandler) {
        s.urlHandler(url);
        return true;
    }
    const char* driver = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver() : nullptr;
    // The null test must come first, because a string_view cannot be built from a null pointer.
    if (!driver || std::string_view(driver) == "offscreen" || std::string_view(driver) == "dummy") {
        Log::Info("OpenURL (headless): " + url);
        return true;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Error("OpenURL failed for " + url + ": " + SDL_GetError());
        return false;
    }
    Log::Info("OpenURL: " + url);
    return true;
}

void Application::SetUrlHandler(UrlHandler handler) { State().urlHandler = std::move(handler); }

void Application::Quit() { State().quitRequested = true; }
bool Application::quitRequested() { return State().quitRequested; }

NetworkReachability Application::internetReachability() {
    AppState& s = State();
    if (s.reachability) return *s.reachability;
    auto now = std::chrono::steady_clock::now();
    // The steady clock is unaffected by changes to the system time. A failed scan is cached for
    // the two seconds like any other result.
    if (!s.scanned || now - s.lastScan > std::chrono::seconds(2)) {
        s.lastReachability = ScanInterfaces();
        s.lastScan = now;
        s.scanned = true;
    }
    return s.lastReachability;
}

void Application::SetReachabilityOverride(std::optional<NetworkReachability> r) { State().reachability = r; }

void Application::NotifyPause(bool paused) {
    AppState& s = State();
    // Minimising and going to the background can both report the same pause; listeners hear only
    // changes.
    if (s.paused == paused) return;
    // Set before the calls, so a listener that asks isPaused() sees the new state.
    s.paused = paused;
    auto listeners = s.pauseListeners;  // a listener may remove itself
    // Here id is the whole (order, id) key. As the walk is over the copy, a listener removed
    // during the round is still called, and one added waits for the next round.
    for (auto& [id, fn] : listeners) fn(paused);
}

bool Application::isPaused() { return State().paused; }

// Has no check for repeats, unlike NotifyPause: each call runs the listeners again.
void Application::NotifyQuit() {
    auto listeners = State().quitListeners;
    for (auto& [id, fn] : listeners) fn();
}

int Application::AddPauseListener(PauseListener listener, int order) {
    int id = State().nextListener++;
    // Ids rise, so equal orders keep the order of adding: keys (0, 1), (0, 3), (100, 2) run in
    // that sequence.
    State().pauseListeners[{order, id}] = std::move(listener);
    return id;
}

int Application::AddQuitListener(QuitListener listener, int order) {
    int id = State().nextListener++;
    State().quitListeners[{order, id}] = std::move(listener);
    return id;
}

// The id is only the second half of the key, so both maps are searched entry by entry. An unknown
// id removes nothing.
void Application::RemoveListener(int id) {
    std::erase_if(State().pauseListeners, [id](const auto& entry) { return entry.first.second == id; });
    std::erase_if(State().quitListeners, [id](const auto& entry) { return entry.first.second == id; });
}

std::string Application::persistentDataPath() {
    const AppState& s = State();
    if (!s.dataPath.empty()) return s.dataPath;
    // A relative XDG_DATA_HOME is invalid and ignored, as the XDG rules say.
    const char* xdg = EnvValue("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/cirrus";
    if (const char* home = EnvValue("HOME")) return std::string(home) + "/.local/share/cirrus";
    // This last resort is relative, so the folder then depends on the working directory.
    return "cirrus-data";
}

void Application::SetDataPathOverride(std::string dir) { State().dataPath = std::move(dir); }

std::string Application::assetRoot() {
    const AppState& s = State();
    return s.assetRoot.empty() ? std::string(BuildInfo::defaultAssets()) : s.assetRoot;
}

void Application::SetAssetRootOverride(std::string dir) { State().assetRoot = std::move(dir); }

bool Application::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_APP_WILLENTERBACKGROUND:
            NotifyPause(true);
            return true;
        case SDL_APP_DIDENTERFOREGROUND:
            NotifyPause(false);
            return true;
        case SDL_APP_TERMINATING:
            // Runs the listeners within the event itself, without waiting for anyone to poll
            // quitRequested().
            NotifyQuit();
            return true;
        case SDL_QUIT:
            Quit();
            return true;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                NotifyPause(true);
                return true;
            }
            if (e.window.event == SDL_WINDOWEVENT_RESTORED) {
                NotifyPause(false);
                return true;
            }
            return false;
        default:
            return false;
    }
}

// Also restarts listener ids at 1 and drops the cached scan, so the next reachability query
// without an override scans afresh.
void Application::Reset() { State() = AppState{}; }

namespace {
// A run's listeners and requests end with it; the overrides (folders, platform, language,
// network, link handler) are the process's configuration and stay.
void EndRun() {
    AppState& s = State();
    s.quitRequested = false;
    // Written directly instead of through NotifyPause, so no listener hears a resume. nextListener
    // is left alone, so an id kept from an earlier run cannot match a new listener.
    s.paused = false;
    s.pauseListeners.clear();
    s.quitListeners.clear();
}
const int kRunReset = RunState::Register(RunOrder::Application, &EndRun);
}  // namespace

}  // namespace engine
