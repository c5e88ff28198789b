/*
 * Turns a text key into words on screen in two stages: the device language is read once and
 * narrowed to one of three, then that language's table and the English one are read from the asset
 * root and searched in that order. The decision and the tables live in function-local statics
 * shared by components and static callers, and Forget clears both. No set-up call is needed,
 * because the first lookup makes the decision and loads the tables. A component takes the same
 * path on whichever of Awake and OnEnable reaches it first.
 */
#include "game/presentation/Localization.h"

#include <array>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/DataAsset.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

namespace com::quivo::game {

CIRRUS_REFLECT(Localization) {
    t.Field("English", &Localization::English)
        .Field("Turkish", &Localization::Turkish)
        .Field("Russian", &Localization::Russian)
        .Field("key", &Localization::key)
        .Method("Init", &Localization::Init);
}

bool Localization::init = false;

namespace {

using engine::SystemLanguage;

struct Decision {
    SystemLanguage language = SystemLanguage::English;
    std::string culture = "en-US";
};

Decision& Decided() {
    static Decision d;
    return d;
}

using Table = std::map<std::string, std::string, std::less<>>;

struct Tables {
    bool loaded = false;
    std::string root;  // asset root the tables were read from
    Table current, english;
    std::set<std::string, std::less<>> warned;
};

Tables& Loaded() {
    static Tables t;
    return t;
}

// A missing file, a failed load and a root that is not an object all give an empty table, which
// simply sends lookups on to the next step.
Table ReadTable(const char* code) {
    Table table;
    const std::string file = engine::AssetDatabase::Main().root() + "/lang/" + code + ".json";
    if (!std::filesystem::exists(file)) {
        engine::Log::Warning("No text table at " + file + ": its texts show in English or as keys");
        return table;
    }
    auto asset = engine::AssetDatabase::Main().Load<engine::DataAsset>(std::string("lang/") + code);
    if (!asset) return table;
    const auto& json = asset->json();
    if (!json.is_object()) {
        engine::Log::Error(std::string("Text table lang/") + code + " is not an object of texts");
        return table;
    }
    // Entries that are not strings are skipped, so {"a": "x", "b": 3} yields only "a" and "b"
    // counts as having no text.
    for (auto it = json.begin(); it != json.end(); ++it)
        if (it.value().is_string()) table.emplace(it.key(), it.value().get<std::string>());
    return table;
}

Tables& TablesInUse() {
    Tables& t = Loaded();
    const std::string& root = engine::AssetDatabase::Main().root();
    // Only a changed asset root triggers a reread here; a changed language does not, which is why
    // Forget drops the tables together with the decision.
    if (!t.loaded || t.root != root) {
        t.loaded = true;
        t.root = root;
        t.english = ReadTable("en");
        // For English the current table stays empty, as the second lookup in Text covers it and
        // the same file need not be read twice.
        t.current = Localization::systemLanguage() == SystemLanguage::English
                        ? Table{}
                        : ReadTable(Localization::tableCode());
        t.warned.clear();
    }
    return t;
}

}  // namespace

SystemLanguage Localization::systemLanguage() {
    if (!init) {
        init = true;
        Decision& d = Decided();
        switch (engine::Application::systemLanguage()) {
            case SystemLanguage::Turkish:
                d = {SystemLanguage::Turkish, "tr-TR"};
                break;
            case SystemLanguage::Russian:
                d = {SystemLanguage::Russian, "ru-Ru"};
                break;
            default:
                d = {SystemLanguage::English, "en-US"};
                break;
        }
    }
    return Decided().language;
}

const std::string& Localization::culture() {
    // Called for its side effect: it fills Decided before the culture is read.
    systemLanguage();
    return Decided().culture;
}

const char* Localization::tableCode() {
    switch (systemLanguage()) {
        case SystemLanguage::Turkish:
            return "tr";
        case SystemLanguage::Russian:
            return "ru";
        default:
            return "en";
    }
}

void Localization::Forget() {
    init = false;
    Decided() = {};
    Loaded() = {};
}

std::string Localization::Text(std::string_view key) {
    Tables& t = TablesInUse();
    if (auto it = t.current.find(key); it != t.current.end()) return it->second;
    if (auto it = t.english.find(key); it != t.english.end()) return it->second;
    // emplace reports whether the key was new, which limits the warning to one per key until the
    // tables are reloaded.
    if (t.warned.emplace(key).second) engine::Log::Warning("No text for \"" + std::string(key) + "\"");
    return std::string(key);
}

std::string Localization::Format(std::string_view key, std::string_view arg) {
    std::string text = Text(key);
    // The search resumes behind the inserted text, so an arg that itself contains "{0}" is not
    // expanded again and the loop ends. With "{0}/{0}" and "12" the first hit is at 0 and the next
    // search starts at 2.
    for (size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + arg.size()))
        text.replace(at, 3, arg);
    return text;
}

std::string Localization::FormatDecimal(double value, int decimals) {
    // to_chars is locale-free; the culture only swaps the separator.
    std::array<char, 64> buffer{};
    auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                   std::chars_format::fixed, decimals < 0 ? 0 : decimals);
    if (ec != std::errc()) return std::to_string(std::lround(value));
    std::string text(buffer.data(), end);
    // Turkish and Russian show 2.5 with one decimal as "2,5"; with no decimals there is no dot and
    // the text stays as it is.
    if (systemLanguage() != SystemLanguage::English)
        if (size_t dot = text.find('.'); dot != std::string::npos) text[dot] = ',';
    return text;
}

// Does not look at isSetup, so calling it directly writes the text and raises the event again. The
// label is written first, so an authored reaction finds the new text in place.
void Localization::Init() {
    if (!key.empty())
        if (auto* label = gameObject()->GetComponent<engine::Text>()) label->text(Text(key));
    switch (systemLanguage()) {
        case SystemLanguage::Turkish:
            Turkish.Invoke();
            break;
        case SystemLanguage::Russian:
            Russian.Invoke();
            break;
        default:
            English.Invoke();
            break;
    }
}

// Awake and OnEnable both come here; the flag keeps a later re-enable from repeating the event.
void Localization::SetupOnce() {
    if (isSetup) return;
    Init();
    isSetup = true;
}

void Localization::Awake() { SetupOnce(); }
void Localization::OnEnable() { SetupOnce(); }

}  // namespace com::quivo::game
