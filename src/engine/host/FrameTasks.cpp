/*
 * Binds two captureless callbacks to frame phases, so the asset database and the clock are looked
 * up at each call, not at installation.
 */
#include "engine/host/FrameTasks.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Runtime.h"
#include "engine/time/Time.h"

namespace engine {

void InstallEngineFrameTasks(Runtime& runtime) {
    runtime.SetFrameTask(FramePhase::BackgroundLoads, [] { AssetDatabase::Main().Poll(); });
    runtime.SetFrameTask(FramePhase::Autosave, [] { PlayerPrefs::Update(Time::realtimeAsDouble()); });
}

}  // namespace engine
