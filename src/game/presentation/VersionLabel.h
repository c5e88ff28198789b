#pragma once
// VersionLabel: writes the running build's version into the Text on the same object each
// time it is shown ("CIRRUS  0.1.0"), so the settings screen never shows a stale number.
#include <string>

#include "engine/scene/Behaviour.h"

namespace com::quivo::game {

class VersionLabel : public engine::Behaviour {
public:
    std::string prefix = "CIRRUS  ";  // authored; put before the version

    void OnEnable() override;
};

}  // namespace com::quivo::game
