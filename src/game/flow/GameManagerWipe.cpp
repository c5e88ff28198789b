// GameManager's wipe buttons: forget every stored key, and leave the game.
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/flow/GameManager.h"

namespace com::quivo::game {

void GameManager::DeleteAllKeys() {
    engine::PlayerPrefs::DeleteAll();
    // Written through at once, so a crash cannot bring the old progress back.
    if (!engine::PlayerPrefs::Save()) engine::Log::Warning("The wiped preferences could not be written");
}

void GameManager::DeleteAllKeysAndQuit() {
    DeleteAllKeys();
    Quit();
}

void GameManager::Quit() { engine::Application::Quit(); }

}  // namespace com::quivo::game
