#pragma once
// The menu ids GameManager::SetMenuUI switches by and uiID holds. The values are the ones the
// interface's buttons request from the prefabs, so they never change.
namespace com::quivo::game::MenuId {

inline constexpr int Start = 0;     // start menu of a level: tap-to-play over the main menu
inline constexpr int Ready = 1;     // in-level screen with the tap-to-play prompt, after a fall
inline constexpr int Playing = 2;   // in-level screen
inline constexpr int Pause = 3;     // pause menu
inline constexpr int Skins = 4;     // side panel: the skins shop
inline constexpr int Complete = 5;  // level-complete screen
inline constexpr int Settings = 7;  // side panel: settings
inline constexpr int Levels = 8;    // side panel: the levels panel
inline constexpr int ExtraLevelChooser = 9;
inline constexpr int AfterComplete = 10;      // a panel reached from the complete screen
inline constexpr int CompleteChestRoom = 55;  // complete screen with the chest room (three keys)
// Requests only, never stored: re-enter the level start after a restart, a replay or a
// give-up restart.
inline constexpr int RestartRequest = 21;
inline constexpr int ReplayRequest = 22;
inline constexpr int GiveUpRestartRequest = 23;

}  // namespace com::quivo::game::MenuId
