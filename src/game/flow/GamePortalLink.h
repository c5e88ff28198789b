#pragma once
// GamePortalLink: the game manager's side of the follow camera's portal view, a component on
// the GameManager's object (the camera's `portalGameLink`): the level being played and the
// ball skins the portals show.
#include "engine/scene/Behaviour.h"
#include "game/camera/PortalLinks.h"

namespace com::quivo::game {

class GamePortalLink : public engine::Behaviour, public PortalGameLink {
public:
    engine::GameObject* level() override;
    int ballSkinCount() override;
    int currentBallSkin() override;
    // Shows skin `index` of the ball catalogue on the ball; the player's selection stays.
    void ShowBallSkin(int index) override;
};

}  // namespace com::quivo::game
