#pragma once
// What a prize is: coins, a trail, a ball or a world (sky). The chest room deals coins and
// trails. Values are stored and reported: append only.
namespace com::quivo::game {

enum class RewardType { Coin = 0, Trail = 1, Ball = 2, World = 3 };

}  // namespace com::quivo::game
