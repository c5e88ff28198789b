#pragma once
// A skin shown outside play (the menu's ball, its trail) is swapped for another by copying
// the catalogue entry into its place: the same world pose, local scale, name and place among
// its siblings, so the menu's layout and the references by name keep working.
namespace engine {
class GameObject;
}

namespace com::quivo::game {

// Copies `entry` beside `shown` and returns the copy, or null when the copy failed. `shown`
// stays as it was, for the caller to take what else it needs from it and destroy it.
engine::GameObject* CopyInPlaceOf(engine::GameObject* shown, engine::GameObject* entry);

}  // namespace com::quivo::game
