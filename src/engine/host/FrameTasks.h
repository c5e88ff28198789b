#pragma once
// The engine's own frame tasks, for every run that plays the game: finished background loads
// of the main asset database become objects at the frame's start (FramePhase::BackgroundLoads)
// and the preferences are written when their flush is due at its end (FramePhase::Autosave).
namespace engine {

class Runtime;

void InstallEngineFrameTasks(Runtime& runtime);

}  // namespace engine
