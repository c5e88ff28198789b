/*
 * Maps an explosion kind to one of the sound manager's clips and a volume cap, then plays it
 * fainter the smaller the distance factor is, with a vibration if the source is near enough.
 */
#include "game/ball/ExplosionSoundType.h"

#include "game/presentation/SoundManager.h"
#include "game/presentation/VibrationManager.h"

namespace com::quivo::game {

bool PlayExplosionSound(ExplosionSoundType type, engine::GameObject* source) {
    if (type == ExplosionSoundType::None) return false;
    SoundManager* sounds = SoundManager::Instance();
    if (!sounds) return false;
    Sound* sound = nullptr;
    float cap = 0;
    switch (type) {
        case ExplosionSoundType::Bomb:
            sound = &sounds->explode;
            cap = 0.5f;
            break;
        case ExplosionSoundType::Box:
            sound = &sounds->collide_Box;
            cap = 0.15f;
            break;
        case ExplosionSoundType::Coin:
            sound = &sounds->score;
            cap = 0.5f;
            break;
        case ExplosionSoundType::None:
            return false;
    }
    // One factor sets both volume and vibration: a Box at 0.5 plays at 0.15 × 0.5 = 0.075. At 0
    // the call still returns true.
    const float distance = sounds->distanceFactor(source);
    sounds->PlaySound(*sound, false, true, cap * distance);
    if (distance > 0.01f)
        if (VibrationManager* v = VibrationManager::Instance()) v->Vibrate();
    return true;
}

}  // namespace com::quivo::game
