/*
 * Checks how SDL mouse and finger events become Input pointer state, using events built by hand
 * instead of a real window. HandleEvent takes the event and the window size and returns whether it
 * used the event; BeginFrame then makes the result readable.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/platform/Input.h"
#include "engine/platform/SdlInput.h"

using namespace engine;

namespace {

SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

SDL_Event Finger(Uint32 type, float x, float y, SDL_FingerID id) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.fingerId = id;
    return e;
}

TEST(SdlInput, MouseAndFingersBecomeLowerLeftPixels) {
    ASSERT_TRUE(SdlInput::HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 0), 540, 960));
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetPointerDown());
    EXPECT_EQ(Input::pointerPosition(), Vector2(100, 960));  // top row of the window
    SdlInput::HandleEvent(MouseButton(SDL_MOUSEBUTTONUP, 100, 0), 540, 960);
    Input::BeginFrame();

    Input::Reset();
    // Finger coordinates are fractions of the window with y pointing down: x is 0.25 * 540 = 135
    // and y is (1 - 0.75) * 960 = 240.
    SdlInput::HandleEvent(Finger(SDL_FINGERDOWN, 0.25f, 0.75f, 7), 540, 960);
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetPointerDown());
    EXPECT_NEAR(Input::pointerPosition().x, 135.0f, 1e-3f);
    EXPECT_NEAR(Input::pointerPosition().y, 240.0f, 1e-3f);
}

TEST(SdlInput, MouseEventsSynthesisedFromTouchAreIgnored) {
    // SDL marks mouse events it makes from touches with this id; taking them too would count one
    // touch twice.
    EXPECT_FALSE(SdlInput::HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_TOUCH_MOUSEID), 540, 960));
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    EXPECT_FALSE(SdlInput::HandleEvent(key, 540, 960));
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetPointerDown());
}

}  // namespace
