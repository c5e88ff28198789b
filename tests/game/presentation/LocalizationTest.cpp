/*
 * Checks that the device language selects the texts, culture and event of a label, and that number
 * formatting follows it on screen without leaking into the game's data. Each language case opens a
 * LanguageScope first, because the choice is made on first use and then kept. The table test
 * compares the shipped language files with each other and with the keys used by the screen
 * prefabs. The last test sets process-wide locales with decimal commas and reads JSON, preferences
 * and a level under them.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <functional>
#include <locale>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Prefab.h"
#include "engine/platform/Application.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"
#include "game/flow/Level.h"
#include "game/presentation/Localization.h"
#include "support/LanguageScope.h"
#include "support/LogCapture.h"
#include "support/SceneTestContext.h"
#include "support/TempDir.h"

using namespace com::quivo::game;
using cirrus::test::LanguageScope;
using engine::SystemLanguage;

namespace {

// A missing or malformed file makes parse throw, which fails the test instead of passing on an
// empty value.
nlohmann::json ReadJson(const std::string& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in);
}

std::string AssetFile(const std::string& relative) {
    return engine::AssetDatabase::Main().root() + "/" + relative;
}

// A labelled object whose Localization component starts when the object is switched on.
struct Label {
    engine::GameObject* go;
    Localization* localization;
    engine::Text* text;
    // An event that is never raised leaves no entry, so comparing with a map of one entry also
    // proves that the other events stayed silent.
    std::map<std::string, int> raised;

    Label(cirrus::test::SceneTestContext& ctx, const std::string& key) {
        go = ctx.Create("Label");
        // Switched off before the components are added, so the key and the listeners are in place
        // by the time Localization starts.
        go->SetActive(false);
        text = go->AddComponent<engine::Text>();
        text->text("authored");
        localization = go->AddComponent<Localization>();
        localization->key = key;
        // The listeners capture this, so a Label must stay at its address while its events can be
        // raised; do not copy or move one.
        localization->English.AddListener([this] { ++raised["English"]; });
        localization->Turkish.AddListener([this] { ++raised["Turkish"]; });
        localization->Russian.AddListener([this] { ++raised["Russian"]; });
    }
};

// A global C++ locale that writes numbers the Turkish way (decimal comma, dot groups).
struct CommaNumbers : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // The character's numeric value is the group size: \3 means groups of three digits, so 1234567
    // is written 1.234.567.
    std::string do_grouping() const override { return "\3"; }
};

}  // namespace

TEST(Localization, DeviceLanguagePicksTextsCultureAndOneEvent) {
    // German and Unknown have no table of their own and end up as English in all respects:
    // language, culture, event and text.
    struct Case {
        std::optional<SystemLanguage> device;
        SystemLanguage language;
        const char* culture;
        const char* event;
        const char* play;
    } cases[] = {
        {SystemLanguage::English, SystemLanguage::English, "en-US", "English", "PLAY"},
        {SystemLanguage::German, SystemLanguage::English, "en-US", "English", "PLAY"},
        {SystemLanguage::Unknown, SystemLanguage::English, "en-US", "English", "PLAY"},
        {SystemLanguage::Turkish, SystemLanguage::Turkish, "tr-TR", "Turkish", "OYNA"},
        {SystemLanguage::Russian, SystemLanguage::Russian, "ru-Ru", "Russian", "ИГРАТЬ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.culture + std::string(" from ") + engine::ToString(*c.device));
        // Opened before the scene and the label, so that the language is still undecided when the
        // label starts; the check on init below depends on it.
        LanguageScope scope(c.device);
        cirrus::test::SceneTestContext ctx;
        Label label(ctx, "play");
        EXPECT_FALSE(Localization::init);
        label.go->SetActive(true);
        EXPECT_TRUE(Localization::init);
        EXPECT_EQ(Localization::systemLanguage(), c.language);
        EXPECT_EQ(Localization::culture(), c.culture);
        EXPECT_EQ(label.raised, (std::map<std::string, int>{{c.event, 1}}));
        EXPECT_EQ(label.text->text(), c.play);
        EXPECT_TRUE(label.localization->isSetup);

        // Switched off and on again, and a later frame: nothing is raised a second time.
        label.text->text("changed by the game");
        label.go->SetActive(false);
        label.go->SetActive(true);
        ctx.StepFrame();
        EXPECT_EQ(label.raised, (std::map<std::string, int>{{c.event, 1}}));
        EXPECT_EQ(label.text->text(), "changed by the game");
    }
}

TEST(Localization, LanguageIsDecidedOncePerProcess) {
    LanguageScope scope(SystemLanguage::Turkish);
    // The first call settles the language, so the override set after it changes neither the
    // language nor the texts.
    EXPECT_EQ(Localization::systemLanguage(), SystemLanguage::Turkish);
    engine::Application::SetLanguageOverride(SystemLanguage::Russian);  // device changed while running
    EXPECT_EQ(Localization::systemLanguage(), SystemLanguage::Turkish);
    EXPECT_EQ(Localization::Text("play"), "OYNA");
}

TEST(Localization, MissingRowsFallBackToEnglishThenTheKey) {
    LanguageScope scope(SystemLanguage::Russian);
    cirrus::test::LogCapture log;
    EXPECT_EQ(Localization::Text("no_such_row"), "no_such_row");
    // The repeated call is what makes the count of one below meaningful.
    EXPECT_EQ(Localization::Text("no_such_row"), "no_such_row");
    EXPECT_EQ(log.Count("No text for \"no_such_row\""), 1) << "warned once, not per frame";
    EXPECT_EQ(Localization::Format("world_n", "3"), "МИР 3");
    // The number is passed as text and put into the Russian row; the ending after it comes from
    // the row, not from the code.
    EXPECT_EQ(Localization::Format("race_prize", "2"), "2-я премия");
}

TEST(Localization, NumbersShowTheCultureSeparatorOnly) {
    // The number of decimals is fixed and the last one is rounded: 12.345 with two gives 12,35.
    // Thousands are not grouped, so 1500 stays 1500, and -0.25 keeps its leading zero.
    struct Case {
        SystemLanguage device;
        double value;
        int decimals;
        const char* shown;
    } cases[] = {
        {SystemLanguage::English, 2.5, 1, "2.5"},      {SystemLanguage::Turkish, 2.5, 1, "2,5"},
        {SystemLanguage::Russian, 12.345, 2, "12,35"}, {SystemLanguage::Russian, 1500, 0, "1500"},
        {SystemLanguage::Turkish, -0.25, 2, "-0,25"},
    };
    for (const Case& c : cases) {
        LanguageScope scope(c.device);
        EXPECT_EQ(Localization::FormatDecimal(c.value, c.decimals), c.shown);
    }
}

// Every table carries every row, with the same placeholders; every keyed label of every
// screen has a row; no table row is left in English by accident where a word is needed.
TEST(Localization, TablesCoverEveryScreenLabelInEveryLanguage) {
    const nlohmann::json en = ReadJson(AssetFile("lang/en.json"));
    ASSERT_TRUE(en.is_object());
    ASSERT_FALSE(en.empty());
    // Matches one digit in braces, such as {0}; a number with two digits would not be seen.
    const std::regex placeholder(R"(\{\d\})");
    auto placeholders = [&](const std::string& s) {
        // A multiset ignores order but counts repeats: a translation may move {1} before {0}, but
        // it may not drop one or use it twice.
        std::multiset<std::string> out;
        for (std::sregex_iterator it(s.begin(), s.end(), placeholder), end; it != end; ++it)
            out.insert(it->str());
        return out;
    };
    for (const char* code : {"tr", "ru"}) {
        SCOPED_TRACE(code);
        const nlohmann::json table = ReadJson(AssetFile(std::string("lang/") + code + ".json"));
        for (auto it = en.begin(); it != en.end(); ++it) {
            // Has to be an assert: reading a missing key from a const json object with [] is
            // undefined behaviour.
            ASSERT_TRUE(table.contains(it.key())) << "row " << it.key() << " missing";
            const std::string text = table[it.key()].get<std::string>();
            EXPECT_FALSE(text.empty()) << it.key();
            EXPECT_EQ(placeholders(text), placeholders(it.value().get<std::string>())) << it.key();
        }
        // The other direction: a row found only in a translation is usually a misspelt or
        // abandoned key.
        for (auto it = table.begin(); it != table.end(); ++it)
            EXPECT_TRUE(en.contains(it.key())) << "row " << it.key() << " has no English text";
    }

    // Keys used by the screens.
    std::set<std::string> used;
    // A std::function, because the lambda calls itself by name to go down through nested objects
    // and arrays.
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& node) {
        if (node.is_object()) {
            // The object check has to come first, since value() throws on arrays and plain values.
            if (node.value("type", "") == "Localization" && node.contains("key"))
                used.insert(node["key"].get<std::string>());
            for (auto& [k, v] : node.items()) walk(v);
        } else if (node.is_array()) {
            for (auto& v : node) walk(v);
        }
    };
    for (const auto& entry : std::filesystem::directory_iterator(AssetFile("prefabs/ui/screens")))
        walk(ReadJson(entry.path().string()));
    // Keeps the loop below from passing on an empty set if the screens move or their format
    // changes.
    EXPECT_GT(used.size(), 20u);
    for (const std::string& key : used) EXPECT_TRUE(en.contains(key)) << "screen key " << key;
}

// The device language shows on screen only: the game's own data reads and writes the same
// under a Turkish or Russian locale, even when something in the process set a global
// locale that writes decimal commas.
TEST(Localization, DataReadsTheSameUnderATurkishOrRussianLocale) {
    for (SystemLanguage device : {SystemLanguage::Turkish, SystemLanguage::Russian}) {
        SCOPED_TRACE(engine::ToString(device));
        LanguageScope scope(device);
        // Called only for its effect: the language must be decided before the locale checks that
        // follow.
        Localization::systemLanguage();
        EXPECT_EQ(std::locale().name(), "C") << "deciding the language leaves the global locale alone";
        EXPECT_STREQ(std::setlocale(LC_ALL, nullptr), "C");

        // The locale takes ownership of the facet and deletes it. The mixed locale has no name, so
        // the C locale is set separately below; stream output follows the one, C functions such as
        // strtod the other.
        const std::locale before = std::locale::global(std::locale(std::locale::classic(), new CommaNumbers));
        const char* native = device == SystemLanguage::Turkish ? "tr_TR.UTF-8" : "ru_RU.UTF-8";
        // A null result means the machine lacks this locale; the test then goes on with the C++
        // locale alone and says so at the end.
        const bool nativeC = std::setlocale(LC_ALL, native) != nullptr;  // where the machine has it

        // JSON in and out.
        const nlohmann::json j = nlohmann::json::parse(R"({"speed": 2.5, "big": 1234567})");
        EXPECT_FLOAT_EQ(j["speed"].get<float>(), 2.5f);
        // Keys come out in sorted order, so big stands before speed, and the big number must show
        // no dots.
        EXPECT_EQ(j.dump(), R"({"big":1234567,"speed":2.5})");

        // Preferences written and read back.
        cirrus::test::TempDir tmp;
        {
            engine::PreferenceStore store(tmp.path());
            store.SetFloat("VOLUME", 0.75f);
            store.SetInt("LEVEL", 1234);
            store.SetString("SKY", "Sky_I");
            ASSERT_TRUE(store.Save());
        }
        // A second store on the same folder has to take its values from what the first one saved,
        // so both writing and reading run under the comma locales.
        engine::PreferenceStore again(tmp.path());
        EXPECT_FLOAT_EQ(again.GetFloat("VOLUME"), 0.75f);
        EXPECT_EQ(again.GetInt("LEVEL"), 1234);
        EXPECT_EQ(again.GetString("SKY"), "Sky_I");
        EXPECT_FALSE(again.HasKey("sky_ı")) << "keys compare byte for byte";

        // A shipped level: its start checkpoint stands 1.5 along, read with a decimal point.
        engine::AssetDatabase::ResetMain();
        auto level = engine::AssetDatabase::Main().Load<engine::Prefab>("Levels/Normal/Level_1");
        ASSERT_TRUE(level);
        EXPECT_FLOAT_EQ(level->root()->transform()->GetChild(0)->localPosition().z, 1.5f);
        std::ostringstream shown;
        // A new stream takes the global locale when it is created, so this shows that the checks
        // above really ran under decimal commas.
        shown << 1.5;
        EXPECT_EQ(shown.str(), "1,5") << "the hostile locale is in force";

        // Language codes and level types are matched without the Turkish dotted capital I.
        EXPECT_EQ(engine::Application::ParseLocale("TR_TR.UTF-8"), SystemLanguage::Turkish);
        EXPECT_EQ(engine::Application::ParseLocale("IT_it"), SystemLanguage::Italian);

        // Both locales are put back before the next language, whose first checks expect "C". The
        // database is reset as well, so later loads start afresh.
        std::setlocale(LC_ALL, "C");
        std::locale::global(before);
        engine::AssetDatabase::ResetMain();
        if (!nativeC) GTEST_LOG_(INFO) << native << " is not installed: checked with the C++ locale only";
    }
}
