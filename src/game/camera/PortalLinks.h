#pragma once
// What the portal view of SmoothFollowCamera needs from the game around it.
//
// PortalGameLink: the level being played and the ball skins. GameManager implements it for
// real play (level = its `level`, ShowBallSkin = its SetBall plus the skin catalogue's
// CharacterUpdateAll); tests bring small implementations. Without one the portal view
// finds no level and stays off.
//
// PortalZone: a trigger zone of the level that may carry a portal. During PortalSetup each
// active zone registers its portal surface through PortalCameraActive or
// PortalCameraActiveCurrent and PortalGo, and says whether it has one.
namespace engine {
class GameObject;
}

namespace com::quivo::game {

class SmoothFollowCamera;

class PortalGameLink {
public:
    virtual ~PortalGameLink() = default;
    // Root of the level instance being played, or null.
    virtual engine::GameObject* level() = 0;
    // Number of ball skins in the catalogue and the index of the selected one.
    virtual int ballSkinCount() = 0;
    virtual int currentBallSkin() = 0;
    // Puts ball skin `index` on the ball (does not change the player's selection).
    virtual void ShowBallSkin(int index) = 0;
};

class PortalZone {
public:
    virtual ~PortalZone() = default;
    // Registers this zone's portal with the camera; returns whether the zone has one.
    virtual bool RegisterPortal(SmoothFollowCamera& camera) = 0;
};

}  // namespace com::quivo::game
