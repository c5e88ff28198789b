#pragma once
// The frame loop's input slot for the cirrus program: drains SDL's events (window, life
// cycle, pointer) when there is a window, feeds an optional scripted finger, then folds the
// pointer events into this frame's answers. The background loads and the preference
// autosave are frame tasks of their own (engine/host/FrameTasks.h).
#include <memory>

#include "engine/platform/ScriptedPointer.h"
#include "engine/runtime/FrameSystems.h"

namespace engine {
class GraphicsContext;
}

namespace cirrus {

class AppInput : public engine::InputSystem {
public:
    // graphics may be null (headless: no SDL events are read).
    explicit AppInput(engine::GraphicsContext* graphics) : _graphics(graphics) {}
    void SetScript(std::unique_ptr<engine::ScriptedPointer> script) { _script = std::move(script); }

    void Poll() override;

private:
    void PumpSdlEvents();

    engine::GraphicsContext* _graphics;
    std::unique_ptr<engine::ScriptedPointer> _script;
};

}  // namespace cirrus
