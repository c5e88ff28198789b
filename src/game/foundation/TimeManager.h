#pragma once
// Counts the minutes of play over every launch of the game. The game clock is scaled time,
// so paused time (time scale 0) does not count. The total is kept under "PLAY_TIME_TOTAL".
#include <string>

#include "engine/runtime/Event.h"
#include "game/foundation/SceneSingleton.h"

namespace com::quivo::game {

class TimeManager : public SceneSingleton<TimeManager> {
public:
    static inline const std::string PLAY_TIME_TOTAL_KEY = "PLAY_TIME_TOTAL";
    // Raised with the new total whenever it is written.
    static inline engine::RunEvent<int> playTimeTotalUpdated{[](int) {}};

    // Game clock in seconds since start (scaled time).
    float playTimeSecond() const;
    // floor(game clock × 0.016667).
    int playTimeMinute() const;
    // Total minutes of play; read from the store once, written through.
    int playTimeTotal();
    void playTimeTotal(int value);
    // Starts the total again from zero.
    void Restart();

    void Update() override;

private:
    int _playTimeMinute = 0;  // the last minute index seen on the game clock
    int _playTimeTotal = -1;  // -1: not read from the store yet
};

}  // namespace com::quivo::game
