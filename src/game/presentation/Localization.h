#pragma once
// Localization: the game's language (English, Turkish or Russian), decided once per process
// from the device language, and the per-object component that switches a screen object to it.
//
// The language also picks a culture ("en-US", "tr-TR", "ru-Ru") that changes how numbers
// are SHOWN (FormatDecimal); it never touches the C or C++ global locale, so parsing levels,
// preferences and JSON, and comparing keys, stay the same under any device language.
//
// Texts live in one table per language, assets/lang/<en|tr|ru>.json (key -> text). A
// component with a `key` writes that row into the Text on its object when it starts; its
// English/Turkish/Russian events carry any other authored reaction (an image, a font size).
#include <string>
#include <string_view>

#include "engine/platform/Application.h"
#include "engine/runtime/AuthoredEvent.h"
#include "engine/scene/Behaviour.h"

namespace com::quivo::game {

class Localization : public engine::Behaviour {
public:
    // ---- the process-wide decision
    static bool init;  // the language was decided
    // English, Turkish or Russian; decides on first read.
    static engine::SystemLanguage systemLanguage();
    // Culture name of the language in use, exactly "en-US", "tr-TR" or "ru-Ru".
    static const std::string& culture();
    // Language code of the text table in use: "en", "tr" or "ru".
    static const char* tableCode();
    // Forgets the decision and the loaded tables (tests, a --lang override set late).
    static void Forget();

    // Row `key` of the table in use; the English row when the language has none; the key
    // itself (and one warning) when no table has it.
    static std::string Text(std::string_view key);
    // Text(key) with every "{0}" replaced by arg.
    static std::string Format(std::string_view key, std::string_view arg);
    // A number for the screen with the culture's decimal separator ("2.5" / "2,5").
    static std::string FormatDecimal(double value, int decimals);

    // ---- per object
    engine::AuthoredEvent<> English, Turkish, Russian;
    std::string key;       // authored: table row for the Text on this object (empty: none)
    bool isSetup = false;  // this component has raised its event

    // Raises the event of the language in use and writes the keyed text.
    void Init();

    void Awake() override;
    void OnEnable() override;

private:
    void SetupOnce();
};

}  // namespace com::quivo::game
