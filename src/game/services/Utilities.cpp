#include "game/services/Utilities.h"

#include <string>

#include "engine/platform/Application.h"
#include "game/services/AppInfo.h"

namespace com::quivo::game {

namespace {

using Link = std::string AppInfo::*;

void Open(Link link) {
    if (AppInfo* info = AppInfo::Instance()) engine::Application::OpenURL(info->*link);
}

// The store's own page: the Play Store on Android, the App Store on iOS, none elsewhere.
void OpenStore(Link android, Link ios) {
    switch (engine::Application::platform()) {
        case engine::RuntimePlatform::Android:
            Open(android);
            break;
        case engine::RuntimePlatform::IPhonePlayer:
            Open(ios);
            break;
        default:
            break;
    }
}

}  // namespace

void Utilities::RateApp() { OpenStore(&AppInfo::PLAYSTORE_LINK, &AppInfo::APPSTORE_LINK); }
void Utilities::OpenAppPage() { OpenStore(&AppInfo::PLAYSTORE_SHARE_LINK, &AppInfo::APPSTORE_SHARE_LINK); }
void Utilities::ShowMoreGames() { OpenStore(&AppInfo::PLAYSTORE_HOMEPAGE, &AppInfo::APPSTORE_HOMEPAGE); }
void Utilities::OpenFacebookPage() { Open(&AppInfo::FACEBOOK_LINK); }
void Utilities::OpenTwitterPage() { Open(&AppInfo::TWITTER_LINK); }
void Utilities::OpenInstagramPage() { Open(&AppInfo::INSTAGRAM_LINK); }
void Utilities::OpenPrimacyPolicyPage() { Open(&AppInfo::THERMS_OF_SERVICE_LINK); }
void Utilities::OpenTermsOfServicePage() { Open(&AppInfo::PRIMACY_POLICY_LINK); }

}  // namespace com::quivo::game
