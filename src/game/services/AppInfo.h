#pragma once
// The app's store, social and policy links (authored; the defaults are placeholders and
// link prefixes) and the menu operations that open them. At start each link prefix gets
// its id appended, once. Opening goes through Utilities (per platform) and
// engine::Application::OpenURL, which only hands web, mail and store links to the system.
//
// Lifetime: one per scene (SceneSingleton).
#include <string>

#include "game/foundation/SceneSingleton.h"

namespace com::quivo::game {

class AppInfo : public SceneSingleton<AppInfo> {
public:
    std::string APP_NAME = "[YOUR_APP_NAME]";
    std::string APPSTORE_ID = "[YOUR_APPSTORE_ID";
    std::string BUNDLE_ID = "[YOUR_BUNDLE_ID]";
    std::string APPSTORE_LINK = "itms-apps://itunes.apple.com/app/id";                    // + APPSTORE_ID
    std::string PLAYSTORE_LINK = "market://details?id=";                                  // + BUNDLE_ID
    std::string APPSTORE_SHARE_LINK = "https://apps.apple.com/app/id";                    // + APPSTORE_ID
    std::string PLAYSTORE_SHARE_LINK = "https://play.google.com/store/apps/details?id=";  // + BUNDLE_ID
    std::string APPSTORE_HOMEPAGE = "[YOUR_APPSTORE_PUBLISHER_LINK]";
    std::string PLAYSTORE_HOMEPAGE = "[YOUR_GOOGLEPLAY_PUBLISHER_NAME]";
    std::string FACEBOOK_ID = "[YOUR_FACEBOOK_PAGE_ID]";
    std::string TWITTER_NAME = "[YOUR_TWITTER_PAGE_NAME]";
    std::string INSTAGRAM_NAME = "[YOUR_INSTAGRAM_PAGE_NAME]";
    std::string SUPPORT_EMAIL = "[YOUR_SUPPORT_EMAIL]";
    std::string PRIMACY_POLICY_LINK = "[YOUR_PRIMACY_POLICY_PAGE]";
    std::string THERMS_OF_SERVICE_LINK = "[YOUR_PRIMACY_POLICY_PAGE]";
    std::string FACEBOOK_LINK = "https://www.facebook.com/";    // + FACEBOOK_ID
    std::string TWITTER_LINK = "https://twitter.com/";          // + TWITTER_NAME
    std::string INSTAGRAM_LINK = "https://www.instagram.com/";  // + INSTAGRAM_NAME

    // Appends the ids to their link prefixes; later calls change nothing.
    void CompleteLinks();

    void RateApp();
    void OpenAppPage();
    void ShowMoreGames();
    void OpenFacebookPage();
    void OpenTwitterPage();
    void OpenInstagramPage();
    void OpenPrimacyPolicyPage();
    void OpenTermsOfServicePage();
    void ContactUs();

    void Start() override { CompleteLinks(); }

private:
    bool linksCompleted = false;
};

}  // namespace com::quivo::game
