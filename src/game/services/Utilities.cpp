/*
 * Opens the app's store and social pages and composes the support mail. The page methods name
 * their link as a pointer to an AppInfo member, and Open() reads it from the instance only at the
 * moment of opening. Store links first pass through OpenStore(), which picks one by platform.
 */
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

void Utilities::ContactUs() {
    AppInfo* info = AppInfo::Instance();
    if (!info) return;
    // For the name "Ball" and version "1.2" the escaped subject is "Ball%20%5B1.2%5D%20Support".
    const std::string subject =
        EscapeURL(info->APP_NAME + " [" + engine::Application::version() + "] Support");
    engine::Application::OpenURL("mailto:" + info->SUPPORT_EMAIL + "?subject=" + subject +
                                 "&body=" + EscapeURL(""));
}

std::string Utilities::EscapeURL(const std::string& url) {
    static const char* hex = "0123456789ABCDEF";
    std::string form;
    // The bytes must be unsigned: where char is signed, a byte from 0x80 up would be negative and
    // c >> 4 would index outside hex.
    for (const unsigned char c : url) {
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' ||
            c == '_' || c == '.' || c == '*') {
            form += static_cast<char>(c);
        } else if (c == ' ') {
            form += '+';
        } else {
            form += '%';
            // High half first, then low: "&" is 0x26 and becomes "%26". A UTF-8 character of
            // several bytes gives one escape per byte.
            form += hex[c >> 4];
            form += hex[c & 15];
        }
    }
    // Mail programs read "+" literally: spaces go as %20.
    std::string out;
    // A plus sign in the input has already become "%2B", so each "+" left here stands for a space.
    for (const char c : form) out += c == '+' ? std::string("%20") : std::string(1, c);
    return out;
}

}  // namespace com::quivo::game
