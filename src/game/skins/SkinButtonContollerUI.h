#pragma once
// SkinButtonContollerUI: the ball grid of the shop (27 balls, three pages of nine). The ball
// carousel shows and applies the choice; the ball the level-progress unlock works towards is
// not offered here (its cell is hidden).
#include "engine/core/Ref.h"
#include "game/skins/SkinGridUI.h"

namespace com::quivo::game {

class CharacterScroller;

class SkinButtonContollerUI : public SkinGridUI {
public:
    engine::Ref<CharacterScroller> characterScroller;  // optional

protected:
    engine::GameObject* Catalogue() override;
    int CurrentIndex() override;
    int Price() override;
    const char* SkinType() const override { return "ball"; }
    void OnRefresh(bool firstStart) override;
    void SetUpCell(SkinButtonUI& cell) override;
    void Choose(int id) override;
    void ChooseSingle(int id, bool paid) override;
    void MakeCurrent(int id) override;
    void ShowHop(int id) override;
    void ShowPrize(int id) override;
};

}  // namespace com::quivo::game
