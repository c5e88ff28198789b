/*
 * Makes the app's links and the operations that open them available to scenes by registering them
 * under fixed names. The ids and link prefixes are authored separately and joined once at start;
 * the open operations pass straight on to Utilities and keep no state here.
 */
#include "game/services/AppInfo.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/services/Utilities.h"

namespace com::quivo::game {

CIRRUS_REFLECT(AppInfo) {
    // The linksCompleted flag is not registered with the fields, since it records what was done to
    // this object at run time and is not an authored value.
    t.Field("APP_NAME", &AppInfo::APP_NAME)
        .Field("APPSTORE_ID", &AppInfo::APPSTORE_ID)
        .Field("BUNDLE_ID", &AppInfo::BUNDLE_ID)
        .Field("APPSTORE_LINK", &AppInfo::APPSTORE_LINK)
        .Field("PLAYSTORE_LINK", &AppInfo::PLAYSTORE_LINK)
        .Field("APPSTORE_SHARE_LINK", &AppInfo::APPSTORE_SHARE_LINK)
        .Field("PLAYSTORE_SHARE_LINK", &AppInfo::PLAYSTORE_SHARE_LINK)
        .Field("APPSTORE_HOMEPAGE", &AppInfo::APPSTORE_HOMEPAGE)
        .Field("PLAYSTORE_HOMEPAGE", &AppInfo::PLAYSTORE_HOMEPAGE)
        .Field("FACEBOOK_ID", &AppInfo::FACEBOOK_ID)
        .Field("TWITTER_NAME", &AppInfo::TWITTER_NAME)
        .Field("INSTAGRAM_NAME", &AppInfo::INSTAGRAM_NAME)
        .Field("SUPPORT_EMAIL", &AppInfo::SUPPORT_EMAIL)
        .Field("PRIMACY_POLICY_LINK", &AppInfo::PRIMACY_POLICY_LINK)
        .Field("THERMS_OF_SERVICE_LINK", &AppInfo::THERMS_OF_SERVICE_LINK)
        .Field("FACEBOOK_LINK", &AppInfo::FACEBOOK_LINK)
        .Field("TWITTER_LINK", &AppInfo::TWITTER_LINK)
        .Field("INSTAGRAM_LINK", &AppInfo::INSTAGRAM_LINK)
        .Method("RateApp", &AppInfo::RateApp)
        .Method("OpenAppPage", &AppInfo::OpenAppPage)
        .Method("ShowMoreGames", &AppInfo::ShowMoreGames)
        .Method("OpenFacebookPage", &AppInfo::OpenFacebookPage)
        .Method("OpenTwitterPage", &AppInfo::OpenTwitterPage)
        .Method("OpenInstagramPage", &AppInfo::OpenInstagramPage)
        .Method("OpenPrimacyPolicyPage", &AppInfo::OpenPrimacyPolicyPage)
        .Method("OpenTermsOfServicePage", &AppInfo::OpenTermsOfServicePage)
        .Method("ContactUs", &AppInfo::ContactUs);
}

// Must run after the authored ids are in place, because the flag blocks a second pass that could
// pick up a later change. The homepage and policy links are not touched: they are authored whole,
// without an id to append.
void AppInfo::CompleteLinks() {
    if (linksCompleted) return;
    // Without the flag a repeated call would append again: a prefix ending in "id=" with the id
    // "abc" would become "id=abc" and then "id=abcabc".
    linksCompleted = true;
    APPSTORE_LINK += APPSTORE_ID;
    PLAYSTORE_LINK += BUNDLE_ID;
    APPSTORE_SHARE_LINK += APPSTORE_ID;
    PLAYSTORE_SHARE_LINK += BUNDLE_ID;
    FACEBOOK_LINK += FACEBOOK_ID;
    TWITTER_LINK += TWITTER_NAME;
    INSTAGRAM_LINK += INSTAGRAM_NAME;
}

// These members exist so that the calls can be registered above as methods of a scene object. They
// do not complete the links themselves.
void AppInfo::RateApp() { Utilities::RateApp(); }
void AppInfo::OpenAppPage() { Utilities::OpenAppPage(); }
void AppInfo::ShowMoreGames() { Utilities::ShowMoreGames(); }
void AppInfo::OpenFacebookPage() { Utilities::OpenFacebookPage(); }
void AppInfo::OpenTwitterPage() { Utilities::OpenTwitterPage(); }
void AppInfo::OpenInstagramPage() { Utilities::OpenInstagramPage(); }
void AppInfo::OpenPrimacyPolicyPage() { Utilities::OpenPrimacyPolicyPage(); }
void AppInfo::OpenTermsOfServicePage() { Utilities::OpenPrimacyPolicyPage(); }
void AppInfo::ContactUs() { Utilities::ContactUs(); }

}  // namespace com::quivo::game
