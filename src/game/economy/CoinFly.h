#pragma once
// CoinFly: hands a reward to the coin-fly icons (ButtonCoinAnimUI) of a panel before the
// panel opens. Icons that share one parent form a group; every group carries the whole
// amount, spread evenly over its icons with the remainder on the last one, so 100 coins
// over three icons fly as 33, 33 and 34. The level-complete payout, the chest room and the
// coin offers all pay through here.
#include <vector>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace com::quivo::game {

class ButtonCoinAnimUI;

class CoinFly {
public:
    // The coin-fly icons of one group: the children of `parent` that carry an icon, in
    // sibling order, inactive ones included.
    static std::vector<ButtonCoinAnimUI*> GroupOf(const engine::Transform* parent);

    // Sets `coin` and `multiply` = 1 on every icon below `panel` (inactive ones included) so
    // that each group adds up to `amount`. Does not show the panel. A null panel is ignored.
    static void Split(engine::GameObject* panel, int amount);

    // Split, then show the panel so its icons start flying (a panel that is already shown
    // is hidden first, so its icons start over).
    static void Launch(engine::GameObject* panel, int amount);
};

}  // namespace com::quivo::game
