/*
 * Decides when a rating prompt is due and records its outcome. rateUsShowReady() compares the
 * player's progress with the threshold for the next prompt, RateUsShow() advances the prompt
 * count, and RateApp() stores the rating; a positive one ends the prompting. Both stored numbers
 * are read from the preferences on first use and then kept in members.
 */
#include "game/services/RateUsManager.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/flow/LevelManager.h"
#include "game/services/AppInfo.h"
#include "game/services/AppMetrica.h"

namespace com::quivo::game {

CIRRUS_REFLECT(RateUsManager) {
    t.Field("rateUsLevelMin_01", &RateUsManager::rateUsLevelMin_01)
        .Field("rateUsLevelMin_02", &RateUsManager::rateUsLevelMin_02)
        .Field("rateUsLevelMin_03", &RateUsManager::rateUsLevelMin_03)
        .Method("RateUsShow", &RateUsManager::RateUsShow)
        .Method("RateApp", &RateUsManager::RateApp);
}

namespace {
// Without a LevelManager progress counts as 0, which is below the default thresholds, so no prompt
// is due.
int ProgressIndex() {
    LevelManager* levels = LevelManager::Instance();
    return levels ? levels->levelId() : 0;
}
}  // namespace

int RateUsManager::rateUs() {
    if (_rateUs < 0) _rateUs = engine::PlayerPrefs::GetInt(RATE_US_KEY, 0);
    return _rateUs;
}

void RateUsManager::rateUs(int v) {
    _rateUs = v;
    engine::PlayerPrefs::SetInt(RATE_US_KEY, v);
}

int RateUsManager::rateUsShow() {
    if (_rateUsShow < 0) _rateUsShow = engine::PlayerPrefs::GetInt(RATE_US_SHOW_KEY, 0);
    return _rateUsShow;
}

void RateUsManager::rateUsShow(int v) {
    _rateUsShow = v;
    engine::PlayerPrefs::SetInt(RATE_US_SHOW_KEY, v);
}

bool RateUsManager::rateUsShowReady() {
    const int shown = rateUsShow();
    bool due = false;
    if (rateUs() <= 0 && shown <= 3) {
        const int index = ProgressIndex();
        // The count picks the threshold: with one prompt shown, index 14 is too early and 15 is
        // due. A count of 3 matches no case.
        due = (shown == 0 && index >= rateUsLevelMin_01) || (shown == 1 && index >= rateUsLevelMin_02) ||
              (shown == 2 && index >= rateUsLevelMin_03);
    }
    _rateUsShowReady = due;
    return due;
}

void RateUsManager::RateUsShow() {
    if (rateUs() > 0 || rateUsShow() > 3) return;
    rateUsShow(rateUsShow() + 1);
    _rateUsShowReady = false;
}

void RateUsManager::RateApp(int rate) {
    if (rateUs() != 0) return;
    if (rate == 5)
        if (AppInfo* info = AppInfo::Instance()) info->RateApp();
    // The level is reported 1-based: index 9 is sent as "10".
    if (AppMetrica* metrica = AppMetrica::Instance())
        metrica->LogRateUs(rate, std::to_string(ProgressIndex() + 1));
    rateUs(rate);
}

}  // namespace com::quivo::game
