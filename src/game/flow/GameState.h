#pragma once
// The states of play. The game itself enters only Create (level built, waiting for the tap),
// Play and Complete; the others are reachable only through GameManager's gameState setter,
// which treats New, Restart, Create and Pause as paused. Never renumber: values are reported.
namespace com::quivo::game {

enum class GameState {
    None = 0,
    New = 1,
    Restart = 2,
    Create = 3,
    Pause = 4,
    Play = 5,
    Complete = 6,
    Over = 7
};

}  // namespace com::quivo::game
