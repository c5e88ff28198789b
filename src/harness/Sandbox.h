#pragma once
// The ball sandbox, for anyone tuning the feel: a level prefab (platforms, props) in a scene
// with the ball at its first checkpoint (or the origin) and one gravity source, scripted
// pointer input replayed frame by frame, and one telemetry line per fixed step. Headless it
// runs as fast as it can; in a window it runs in real time behind the game's follow camera,
// and the mouse steers unless a script is given.
//
//   cirrus --headless --sandbox FILE.json [--input SCRIPT.json] [--telemetry OUT.jsonl] [--seconds S]
#include <string>

namespace cirrus {

struct SandboxOptions {
    std::string file;        // the level: a prefab JSON file (a path on disk)
    std::string input;       // optional: JSON array of {"t","pointer","x","y"} in viewport units
    std::string telemetry;   // optional: JSON lines written here, one per fixed step
    float seconds = 10.0f;   // game time to run
    bool headless = true;    // false: a window with the follow camera, steered by the mouse
    bool offscreen = false;  // the window draws offscreen, in 1/60 s frames (tests, no display)
    std::string ballPrefab = "prefabs/Ball";  // asset path of the ball
    int width = 540;                          // screen size the pointer script is scaled to, pixels
    int height = 960;
};

// Runs the sandbox; returns the process exit code (0 on success, 1 with an error logged
// when a file cannot be read or is not valid).
int RunSandbox(const SandboxOptions& options);

}  // namespace cirrus
