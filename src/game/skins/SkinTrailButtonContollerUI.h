#pragma once
// SkinTrailButtonContollerUI: the trail grid of the shop. `trailPrefab` holds one preview per
// trail (child i = trail i); the chosen one is shown there and put behind the player's ball.
#include "engine/core/Ref.h"
#include "game/skins/SkinGridUI.h"

namespace com::quivo::game {

class SkinTrailButtonContollerUI : public SkinGridUI {
public:
    engine::Ref<engine::GameObject> trailPrefab;

    // Shows preview trailId (0 when out of range) and puts the current trail on the ball.
    void SetTrail(int trailId);

protected:
    engine::GameObject* Catalogue() override;
    int CurrentIndex() override;
    int Price() override;
    const char* SkinType() const override { return "trail"; }
    void OnSetUp() override;
    void OnRefresh(bool firstStart) override;
    void SetUpCell(SkinButtonUI& cell) override;
    void Choose(int id) override;
    void ChooseSingle(int id, bool paid) override;
    void MakeCurrent(int id) override;
    void ShowPrize(int id) override;
};

}  // namespace com::quivo::game
