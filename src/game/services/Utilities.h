#pragma once
// Opens the app's pages with the system's link handler, reading the links from AppInfo.
// The store pages exist only on Android (Play Store) and iOS (App Store); elsewhere those
// operations do nothing. Without an AppInfo in the scene nothing opens.
#include <string>

namespace com::quivo::game {

class Utilities {
public:
    static void RateApp();
    static void OpenAppPage();
    static void ShowMoreGames();
    static void OpenFacebookPage();
    static void OpenTwitterPage();
    static void OpenInstagramPage();
    static void OpenPrimacyPolicyPage();
    static void OpenTermsOfServicePage();
    // A support mail to SUPPORT_EMAIL, its subject "<APP_NAME> [<version>] Support".
    static void ContactUs();
    // The text form-encoded for a URL (letters, digits and "-_.*" stay; every other byte
    // becomes %XX), with spaces as %20: "A B" -> "A%20B".
    static std::string EscapeURL(const std::string& url);
};

}  // namespace com::quivo::game
