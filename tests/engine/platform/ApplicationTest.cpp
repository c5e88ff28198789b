/*
 * Checks how Application turns its surroundings into answers and events: locale variables into a
 * language, environment variables into a data path, SDL events into pause and quit calls.
 * Application is reached through static calls alone, so an override, handler or listener belongs
 * to shared state, not to an object the test owns, and must be in place before the call it is to
 * affect. The process environment is shared in the same way, so tests change it through EnvGuard,
 * which undoes the changes when its scope ends. The link tests open a LogCapture before the call,
 * because the log is part of the expected result.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Application.h"
#include "support/LogCapture.h"
#include "support/TestPaths.h"

using namespace engine;
using cirrus::test::LogCapture;

namespace {

// Sets environment variables for one test and puts the old values back.
class EnvGuard {
public:
    // A null value removes the variable, which differs from setting it to an empty string; the
    // locale cases use both.
    void Set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        // The old value is copied into a string because the pointer from getenv may stop being
        // valid once the environment is changed. nullopt records that the variable did not exist,
        // so it can be removed again rather than left empty.
        _saved.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // Undoes the changes newest first, which matters when one name was set more than once. If
    // XDG_DATA_HOME is set to "/xdg" and then to "relative/ignored", the saved values are the
    // original and "/xdg"; walking backwards puts back "/xdg" first and the original last.
    ~EnvGuard() {
        for (auto it = _saved.rbegin(); it != _saved.rend(); ++it) {
            if (it->second)
                setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                unsetenv(it->first.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> _saved;
};

class ApplicationTest : public ::testing::Test {
protected:
};

}  // namespace

TEST_F(ApplicationTest, ParsesLocaleNamesIntoLanguages) {
    struct Case {
        const char* locale;
        SystemLanguage expected;
    };
    // The language part must match as a whole, in either case, and ends at the first separator:
    // "ru-RU" gives "ru", "C.UTF-8" gives "C". "trk" is there to show that beginning with a known
    // code is not enough.
    const Case cases[] = {
        {"tr_TR.UTF-8", SystemLanguage::Turkish},
        {"TR", SystemLanguage::Turkish},
        {"ru_RU.KOI8-R", SystemLanguage::Russian},
        {"ru-RU", SystemLanguage::Russian},
        {"en_US.UTF-8", SystemLanguage::English},
        {"en_GB@euro", SystemLanguage::English},
        {"en", SystemLanguage::English},
        {"de_DE.UTF-8", SystemLanguage::German},
        {"uk_UA", SystemLanguage::Ukrainian},
        {"C", SystemLanguage::Unknown},
        {"C.UTF-8", SystemLanguage::Unknown},
        {"POSIX", SystemLanguage::Unknown},
        {"", SystemLanguage::Unknown},
        {"trk", SystemLanguage::Unknown},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Application::ParseLocale(c.locale), c.expected) << '"' << c.locale << '"';
}

TEST_F(ApplicationTest, SystemLanguageFollowsLocaleVariablesInPrecedenceOrder) {
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        SystemLanguage expected;
    };
    // LC_ALL beats LC_MESSAGES, which beats LANG. The second and third rows name two different
    // languages, so the answer shows which variable was read.
    const Case cases[] = {
        {nullptr, nullptr, "tr_TR.UTF-8", SystemLanguage::Turkish},
        {"ru_RU.UTF-8", nullptr, "tr_TR.UTF-8", SystemLanguage::Russian},
        {nullptr, "en_US.UTF-8", "ru_RU.UTF-8", SystemLanguage::English},
        {"", "", "ru_RU.UTF-8", SystemLanguage::Russian},  // empty counts as unset
        {nullptr, nullptr, nullptr, SystemLanguage::Unknown},
    };
    for (const Case& c : cases) {
        // Made afresh for each case, so its destructor restores the environment before the next
        // row is applied.
        EnvGuard env;
        env.Set("LC_ALL", c.lcAll);
        env.Set("LC_MESSAGES", c.lcMessages);
        env.Set("LANG", c.lang);
        EXPECT_EQ(Application::systemLanguage(), c.expected) << (c.lang ? c.lang : "(no LANG)");
    }
    EnvGuard env;
    // LANG names a different language from the override, so a Russian answer here does not come
    // from LANG.
    env.Set("LANG", "tr_TR.UTF-8");
    Application::SetLanguageOverride(SystemLanguage::Russian);
    EXPECT_EQ(Application::systemLanguage(), SystemLanguage::Russian);
}

TEST_F(ApplicationTest, OpenUrlHandsOnOnlyWebMailAndStoreLinks) {
    struct Case {
        const char* url;
        bool opened;
    };
    // The scheme decides, whatever its case, but it is not sufficient: "https:" has nothing after
    // it and is refused, as are links with spaces or control characters.
    const Case cases[] = {
        {"https://play.google.com/store/apps/details?id=com.quivo.game", true},
        {"http://example.com/policy", true},
        {"market://details?id=com.quivo.game", true},
        {"itms-apps://itunes.apple.com/app/id1", true},
        {"mailto:support@example.com", true},
        {"HTTPS://EXAMPLE.COM", true},
        {"", false},
        {"example.com", false},
        {"https:", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"--help", false},                            // would read as an option to a launcher
        {"https://example.com/a b", false},           // spaces split arguments
        {"https://example.com/\n; rm -rf ~", false},  // control characters
        {"https://example.com/$(reboot)`id`", true},  // harmless: no shell ever sees it
    };
    std::vector<std::string> handed;
    Application::SetUrlHandler([&](const std::string& url) { handed.push_back(url); });
    for (const Case& c : cases) {
        // A new capture for each link keeps the error count below to that link alone.
        LogCapture log;
        handed.clear();
        EXPECT_EQ(Application::OpenURL(c.url), c.opened) << c.url;
        // The return value, the handler and the log must agree: an accepted link is handed on once
        // with no error, a refused one never reaches the handler and logs exactly one error.
        EXPECT_EQ(handed.size(), c.opened ? 1u : 0u) << c.url;
        EXPECT_EQ(log.errors().size(), c.opened ? 0u : 1u) << c.url;
    }
}

TEST_F(ApplicationTest, HeadlessOpenUrlOnlyLogsTheLink) {
    LogCapture log;
    EXPECT_TRUE(Application::OpenURL("https://example.com/rate"));
    EXPECT_TRUE(log.Has(LogLevel::Info, {"https://example.com/rate"}));
}

TEST_F(ApplicationTest, PauseAndQuitReachListenersOnce) {
    std::vector<std::string> events;
    // The returned id is kept because RemoveListener needs it further down.
    int pause = Application::AddPauseListener([&](bool p) { events.push_back(p ? "pause" : "resume"); });
    Application::AddQuitListener([&] { events.push_back("quit"); });
    Application::NotifyPause(true);
    Application::NotifyPause(true);  // already in the background: not raised again
    EXPECT_TRUE(Application::isPaused());
    Application::NotifyPause(false);
    Application::RemoveListener(pause);
    // This is a real change from resumed to paused, yet it adds nothing to the events, since the
    // pause listener has just been removed.
    Application::NotifyPause(true);
    EXPECT_FALSE(Application::quitRequested());
    Application::Quit();
    EXPECT_TRUE(Application::quitRequested());
    Application::NotifyQuit();
    // One "quit" is expected from Quit and NotifyQuit taken together.
    EXPECT_EQ(events, (std::vector<std::string>{"pause", "resume", "quit"}));
}

TEST_F(ApplicationTest, DataPathComesFromOverrideThenXdgThenHome) {
    EnvGuard env;
    env.Set("XDG_DATA_HOME", "/xdg");
    env.Set("HOME", "/home/player");
    EXPECT_EQ(Application::persistentDataPath(), "/xdg/cirrus");
    // A relative XDG_DATA_HOME is treated as if it were unset, so the path falls back to the one
    // under HOME.
    env.Set("XDG_DATA_HOME", "relative/ignored");
    EXPECT_EQ(Application::persistentDataPath(), "/home/player/.local/share/cirrus");
    env.Set("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(Application::persistentDataPath(), "/home/player/.local/share/cirrus");
    Application::SetDataPathOverride("/tmp/run1");
    // The override is used exactly as given, with no "cirrus" folder added as there is for the
    // environment paths.
    EXPECT_EQ(Application::persistentDataPath(), "/tmp/run1");

    EXPECT_EQ(Application::assetRoot(), std::string(CIRRUS_TEST_ASSETS));
    Application::SetAssetRootOverride("/mods/assets");
    EXPECT_EQ(Application::assetRoot(), "/mods/assets");
}

TEST_F(ApplicationTest, PlatformVersionAndReachabilityAnswerAndCanBeOverridden) {
    EXPECT_EQ(Application::platform(), RuntimePlatform::LinuxPlayer);
    EXPECT_FALSE(Application::isMobilePlatform());
    Application::SetPlatformOverride(RuntimePlatform::Android);
    EXPECT_TRUE(Application::isMobilePlatform());
    EXPECT_STREQ(ToString(Application::platform()), "Android");
    EXPECT_FALSE(Application::version().empty());
    EXPECT_FALSE(Application::version().empty());

    NetworkReachability r = Application::internetReachability();
    // Either answer passes because the machine running the test may or may not have a network.
    EXPECT_TRUE(r == NetworkReachability::NotReachable ||
                r == NetworkReachability::ReachableViaLocalAreaNetwork);
    Application::SetReachabilityOverride(NetworkReachability::NotReachable);
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable);
}

TEST_F(ApplicationTest, SdlLifecycleEventsPauseResumeAndQuit) {
    std::vector<bool> pauses;
    int quits = 0;
    Application::AddPauseListener([&](bool p) { pauses.push_back(p); });
    Application::AddQuitListener([&] { ++quits; });
    // SDL_Event is a union, and the window event code lies beyond the type field, so writing it
    // leaves the type intact. Events of other kinds leave the code at 0.
    auto event = [](Uint32 type, Uint8 windowEvent = 0) {
        SDL_Event e{};
        e.type = type;
        e.window.event = windowEvent;
        return e;
    };
    EXPECT_TRUE(Application::HandleEvent(event(SDL_APP_WILLENTERBACKGROUND)));
    EXPECT_TRUE(Application::HandleEvent(event(SDL_APP_DIDENTERFOREGROUND)));
    EXPECT_TRUE(Application::HandleEvent(event(SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED)));
    EXPECT_TRUE(Application::HandleEvent(event(SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED)));
    EXPECT_FALSE(Application::HandleEvent(event(SDL_WINDOWEVENT, SDL_WINDOWEVENT_MOVED)));
    EXPECT_FALSE(Application::HandleEvent(event(SDL_MOUSEMOTION)));
    // The background and foreground pair gives true, false, and so does the minimise and restore
    // pair. The moved window and the mouse motion were not handled and add no entry.
    EXPECT_EQ(pauses, (std::vector<bool>{true, false, true, false}));
    EXPECT_TRUE(Application::HandleEvent(event(SDL_QUIT)));
    EXPECT_TRUE(Application::quitRequested());
    EXPECT_EQ(quits, 0) << "a quit request is not yet the exit";
    // Unlike SDL_QUIT, which only records a request the program can act on later, this event means
    // the system is ending the process, so the quit listeners must run while it is being handled.
    EXPECT_TRUE(Application::HandleEvent(event(SDL_APP_TERMINATING)));
    EXPECT_EQ(quits, 1);
}
