#pragma once
// Opens the app's pages with the system's link handler, reading the links from AppInfo.
// The store pages exist only on Android (Play Store) and iOS (App Store); elsewhere those
// operations do nothing. Without an AppInfo in the scene nothing opens.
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
};

}  // namespace com::quivo::game
