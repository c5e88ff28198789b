#pragma once
// How an animated obstacle plays its moves: round and round, forwards then backwards, or once.
namespace com::quivo::game {

enum class LoopState { Loop = 0, PingPong = 1, Once = 2 };

}  // namespace com::quivo::game
