#pragma once
// A skin entry (ball, trail or sky): a unique name that is also the preference key of its
// ownership status (0 locked, 1 unlocked, 2 tried). Statuses are cached per name for the
// whole process, so a catalogue entry and its display copies always agree.
#include <string>
#include <unordered_map>

#include "engine/scene/Behaviour.h"

namespace com::quivo::game {

class Character : public engine::Behaviour {
public:
    std::string characterName;  // authored, unique
    int price = 0;              // coin price (skies; balls and trails use computed prices)
    bool freeRotation = true;   // read when the skin is put on the ball
    bool isFree = false;        // owned from the start

    bool IsUnlocked();
    bool IsTrayed();
    // Both store and flush at once and return true.
    bool Unlock();
    bool Try();
    void Restart();

    int Status();
    // Forgets every cached status (a wiped store, tests).
    static void ClearStatusCache() { statusList.clear(); }

private:
    void Store(int status);
    static inline std::unordered_map<std::string, int> statusList;
};

// A trail skin; useAir is read when the trail is attached to the ball.
class CharacterTrail : public Character {
public:
    bool useAir = true;
};

}  // namespace com::quivo::game
