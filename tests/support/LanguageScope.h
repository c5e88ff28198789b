#pragma once
// Plays a test in one device language: the game decides its language again on entry and
// once more, from the real device, on exit.
#include <optional>

#include "engine/platform/Application.h"
#include "game/presentation/Localization.h"

namespace cirrus::test {

struct LanguageScope {
    explicit LanguageScope(std::optional<engine::SystemLanguage> device) {
        engine::Application::SetLanguageOverride(device);
        com::quivo::game::Localization::Forget();
    }
    ~LanguageScope() {
        engine::Application::SetLanguageOverride(std::nullopt);
        com::quivo::game::Localization::Forget();
    }
    LanguageScope(const LanguageScope&) = delete;
    LanguageScope& operator=(const LanguageScope&) = delete;
};

}  // namespace cirrus::test
