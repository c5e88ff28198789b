#pragma once
// A ball counter of the wallets' shape, kept under "BALLS". A negative value is not stored:
// the count stays what it was.
#include <string>

#include "engine/runtime/Event.h"
#include "game/foundation/SceneSingleton.h"
#include "game/foundation/StoredInt.h"

namespace com::quivo::game {

class BallManager : public SceneSingleton<BallManager> {
public:
    static inline const std::string BALLS_KEY = "BALLS";
    static inline engine::RunEvent<int> BallsUpdated{[](int) {}};

    int initialBalls = 0;  // authored

    int balls();
    void balls(int value);
    void AddBalls(int amount) { balls(SaturatingAdd(balls(), amount)); }
    void RemoveBalls(int amount) { balls(SaturatingAdd(balls(), -amount)); }
    void Restart() { balls(initialBalls); }

private:
    int _balls = -1;
};

}  // namespace com::quivo::game
