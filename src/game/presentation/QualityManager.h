#pragma once
// QualityManager: the nine quality presets (0 … 8). A preset sets the sun's shadows, the
// frame-rate cap, vertical sync, the render width (1080) and the fixed physics step, and
// from the step the factor `maxAcceleration` = 1 / (step × 60) that the ball multiplies into
// its acceleration, so it gains the same speed per second at any step length. The game
// starts on preset 3 (1/60 s steps, factor 1). Nothing here is persisted.
#include "engine/runtime/Event.h"
#include "game/foundation/SceneSingleton.h"

namespace engine {
class Text;
}

namespace com::quivo::game {

class QualityManager : public SceneSingleton<QualityManager> {
public:
    int QUALITY_INDEX = 3;         // the preset; 3 when the manager wakes
    float maxAcceleration = 1.0f;  // 1 / (fixed step × 60)
    bool engineLogger = true;      // authored: whether the engine's log writes at all
    // Raised with maxAcceleration after every UpdateSettings; starts with one empty handler.
    static engine::RunEvent<float> maxAccelerationUpdate;

    // Fixed physics step of a preset in seconds; 0 outside 0 … 8.
    static float FixedStep(int preset);

    // Applies QUALITY_INDEX (nothing but the factor outside 0 … 8).
    void UpdateSettings();
    // The same, when rendering resumes.
    void ClosefitRefresh();
    // One preset up (at most 8) / down (at least 0); shows it in text when given.
    void QualityUp(engine::Text* text);
    void QualityDown(engine::Text* text);
    // Clamps to 0 … 7 and applies.
    void SetQuality(int qualityId);
    // Parses the label as an integer (0 when it is not one), clamps to 0 … 7, writes the
    // clamped value back into the label and applies.
    void SetQuality(engine::Text* text);
    void EngineLogger(bool enable);

    void Awake() override;
};

}  // namespace com::quivo::game
