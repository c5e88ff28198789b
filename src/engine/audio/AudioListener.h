#pragma once
// Where the player's ears are: put one on the camera. Each frame it moves the device's
// listener to its object's pose. The most recently enabled listener is the one heard;
// when it goes off, another enabled one takes over.
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace engine {

class AudioListener : public Behaviour {
public:
    // The listener in use, or nothing.
    static AudioListener* current();
    // Master volume 0…1 (default 1), for every sound.
    static float volume();
    static void volume(float v);

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void Place();
    static inline Ref<AudioListener> _current;
};

}  // namespace engine
