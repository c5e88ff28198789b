#pragma once
// Where a start goes: named marks from the moment the program was loaded to its first
// finished frame. Each mark records the time since the previous one; Close() writes them as
// one debug line ("start: settings 0.004, window 0.031, ... (total 0.290 s)") and stops
// recording, so marks in per-frame paths cost one test afterwards; a run that never calls it
// stops after 64 marks. Main thread only.
#include <string>
#include <string_view>

namespace engine::StartupTimeline {

// Seconds since the program was loaded (before main).
double SinceStart();
// Records that `phase` ended now; ignored after Close().
void Mark(std::string_view phase);
// True until Close().
bool open();
// The marks so far, "name seconds" separated by commas, and the total.
std::string Summary();
// Logs Summary() at debug level and stops recording.
void Close();

}  // namespace engine::StartupTimeline
