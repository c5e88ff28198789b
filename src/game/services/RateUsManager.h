#pragma once
// When to ask the player to rate the game: at most three prompts, the first once the
// progress index reaches 10, then 15, then 20, and never again after a rating. Keeps the
// rating ("RATE_US", 0 = none) and the number of prompts shown ("RATE_US_SHOW"); both are
// written to the store without an explicit flush.
//
// Lifetime: one per scene (SceneSingleton).
#include <string>

#include "game/foundation/SceneSingleton.h"

namespace com::quivo::game {

class RateUsManager : public SceneSingleton<RateUsManager> {
public:
    static inline const std::string RATE_US_KEY = "RATE_US";
    static inline const std::string RATE_US_SHOW_KEY = "RATE_US_SHOW";

    // Progress indices (0-based) from which the first, second and third prompt are due.
    int rateUsLevelMin_01 = 10;
    int rateUsLevelMin_02 = 15;
    int rateUsLevelMin_03 = 20;

    // The rating given (0 = not rated) and the prompts shown so far.
    int rateUs();
    void rateUs(int v);
    int rateUsShow();
    void rateUsShow(int v);

    // Whether a prompt is due now; evaluates and remembers the answer.
    bool rateUsShowReady();
    void rateUsShowReady(bool v) { _rateUsShowReady = v; }

    // A prompt is being shown: counts it (while not rated and at most three shown).
    void RateUsShow();
    // The player's rating: recorded once; 5 opens the store page; reported to analytics.
    void RateApp(int rate);

private:
    int _rateUsShow = -1;  // -1: not read yet
    int _rateUs = -1;
    bool _rateUsShowReady = false;
};

}  // namespace com::quivo::game
