/*
 * Restores the default scene look, through a function registered with RunState during static
 * initialisation.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/RunState.h"
#include "engine/render/Material.h"

namespace engine {

void RenderSettings::Reset() {
    ambientLight = {0.55f, 0.58f, 0.65f, 1.0f};
    fog = true;
    fogColor = {0.75f, 0.85f, 0.95f, 1.0f};
    fogStartDistance = -25.0f;
    fogEndDistance = 400.0f;
    // Gives up this reference to the sky material.
    skybox.reset();
}

namespace {
const int kRunReset = RunState::Register(RunOrder::Default, &RenderSettings::Reset);
}  // namespace

}  // namespace engine
