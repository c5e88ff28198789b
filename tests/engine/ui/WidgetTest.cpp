/*
 * Checks how buttons and sliders react to pointer input and to direct calls, on a canvas that is
 * never drawn. A test adds widgets to a UiTestScene, lays them out so that presses meet real
 * rectangles, then queues events in Input and runs a frame in which the event system handles them.
 * Listeners count clicks or collect values for comparison. The event system is reached through a
 * static call, so the scene resets it on entry and exit to keep one test's press out of the next.
 */
#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"

using namespace engine;
using engine::test::UiTestScene;

namespace {
void ExpectColor(Color a, Color b, const char* what) {
    EXPECT_NEAR(a.r, b.r, 1e-4f) << what;
    EXPECT_NEAR(a.g, b.g, 1e-4f) << what;
    EXPECT_NEAR(a.b, b.b, 1e-4f) << what;
    EXPECT_NEAR(a.a, b.a, 1e-4f) << what;
}
}  // namespace

TEST(UiButton, ClicksOnlyOnAPressAndReleaseOverIt) {
    UiTestScene ui;
    Image* image = ui.AddImage(ui.root, "Button", {300, 120});
    auto* button = image->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    ui.Layout();
    // The button reaches 60 units above its centre, so a point 400 units up misses it.
    const Vector2 on = ui.Screen({0, 0}), off = ui.Screen({0, 400});

    ui.Tap(on);  // down and up in one frame
    EXPECT_EQ(clicks, 1);

    ui.Down(on);
    EXPECT_TRUE(button->isPressed());
    EXPECT_EQ(clicks, 1) << "nothing before the release";
    ui.Up(on);
    EXPECT_EQ(clicks, 2);

    ui.Down(on);
    ui.Up(off);  // slid off before letting go
    EXPECT_EQ(clicks, 2);
    ui.Down(off);
    ui.Up(on);  // pressed elsewhere
    EXPECT_EQ(clicks, 2);

    button->interactable(false);
    ui.Tap(on);
    button->Press();
    EXPECT_EQ(clicks, 2) << "a disabled button ignores taps and code presses";
    // Enabling the button again leaves the group as the only reason for the next tap to fail.
    button->interactable(true);
    image->gameObject()->AddComponent<CanvasGroup>()->interactable = false;
    ui.Tap(on);
    EXPECT_EQ(clicks, 2) << "a non-interactable group disables its buttons";
}

TEST(UiButton, ListenersCanRemoveThemselvesWhileClicked) {
    UiTestScene ui;
    auto* button = ui.AddImage(ui.root, "Button", {300, 120})->gameObject()->AddComponent<Button>();
    int once = 0, always = 0;
    engine::Event<>::Id id = 0;
    // AddListener returns the id only after this lambda is built, so id is captured by reference
    // and read when the click comes.
    id = button->onClick.AddListener([&] {
        ++once;
        button->onClick.RemoveListener(id);
    });
    button->onClick.AddListener([&] { ++always; });
    button->Press();
    button->Press();
    EXPECT_EQ(once, 1);
    EXPECT_EQ(always, 2);
}

TEST(UiButton, TintFadesBetweenNormalPressedAndDisabled) {
    UiTestScene ui;
    Image* image = ui.AddImage(ui.root, "Button", {300, 120});
    image->color = Color(1, 0.5f, 0, 1);
    auto* button = image->gameObject()->AddComponent<Button>();
    button->colors.pressedColor = Color(0.5f, 0.5f, 0.5f, 1);
    button->colors.disabledColor = Color(0.8f, 0.8f, 0.8f, 0.5f);
    button->colors.fadeDuration = 0.1f;
    ui.Layout();
    ExpectColor(image->drawColor(), Color(1, 0.5f, 0, 1), "normal");

    // Pushed by hand because Down() would run a frame of 1/60 s; 0.05 s of a 0.1 s fade puts the
    // tint midway between 1 and 0.5, at 0.75.
    Input::Push({PointerEvent::Kind::Down, ui.Screen({0, 0})});
    ui.Frame(0.05f);  // half-way through the fade
    ExpectColor(image->tint(), Color(0.75f, 0.75f, 0.75f, 1), "fading to pressed");
    ui.Frame(0.05f);
    ExpectColor(image->drawColor(), Color(0.5f, 0.25f, 0, 1), "pressed: the tint multiplies the colour");
    ui.Up(ui.Screen({0, 0}));
    ui.Frame(0.2f);
    ExpectColor(image->drawColor(), Color(1, 0.5f, 0, 1), "back to normal");

    button->interactable(false);
    ui.Frame(0.2f);
    ExpectColor(image->drawColor(), Color(0.8f, 0.4f, 0, 0.5f), "disabled");
    button->colors.fadeDuration = 0;
    button->interactable(true);
    // A frame of zero length shows that the tint does not wait for time to pass.
    ui.Frame(0);
    ExpectColor(image->tint(), Color(1, 1, 1, 1), "no fade: at once");
}

TEST(UiSlider, ValueEventsClampingAndWholeNumbers) {
    UiTestScene ui;
    auto* go = ui.AddBox(ui.root, "Slider", {800, 60});
    auto* fill = ui.Add(go, "Fill", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {}});
    auto* slider = go->AddComponent<Slider>();
    slider->fillRect = fill->GetComponent<RectTransform>();
    std::vector<float> events;
    slider->onValueChanged.AddListener([&](float v) { events.push_back(v); });

    slider->value(0.25f);
    slider->value(0.25f);  // same value: no event
    slider->value(3.0f);   // clamped to 1
    slider->SetValueWithoutNotify(0.5f);
    EXPECT_EQ(events, (std::vector<float>{0.25f, 1.0f}));
    EXPECT_EQ(slider->value(), 0.5f);
    EXPECT_EQ(fill->GetComponent<RectTransform>()->anchorMax().x, 0.5f)
        << "the fill follows silent changes too";

    events.clear();
    // The value is still 0.5 here; turning on whole numbers rounds it to 1 and raises an event,
    // then 6.4 becomes 6 and raises the second.
    slider->maxValue(10);
    slider->wholeNumbers(true);
    slider->value(6.4f);
    EXPECT_EQ(slider->value(), 6.0f);
    EXPECT_NEAR(slider->normalizedValue(), 0.6f, 1e-6f);
    slider->value(std::nanf(""));
    EXPECT_EQ(slider->value(), 6.0f) << "not-a-number is refused";
    EXPECT_EQ(events, (std::vector<float>{1.0f, 6.0f})) << "0.5 rounds to 1 when whole numbers start";
}

TEST(UiSlider, PressAndDragSetTheValueAlongTheTrack) {
    UiTestScene ui;
    Image* track = ui.AddImage(ui.root, "Slider", {800, 60});
    auto* fillArea = ui.Add(track->gameObject(), "FillArea", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {}});
    auto* fill = ui.Add(fillArea, "Fill", {{0, 0}, {0, 1}, {0.5f, 0.5f}, {}, {}});
    fill->AddComponent<Image>();
    auto* slider = track->gameObject()->AddComponent<Slider>();
    slider->fillRect = fill->GetComponent<RectTransform>();
    std::vector<float> events;
    slider->onValueChanged.AddListener([&](float v) { events.push_back(v); });
    ui.Layout();

    ui.Down(ui.Screen({200, 0}));  // three quarters along
    EXPECT_NEAR(slider->value(), 0.75f, 1e-4f);
    // The track runs from -400 to 400, so -300 gives 100 / 800 = 0.125 and -900 is held at 0; the
    // release at the same spot adds no fourth event.
    ui.Move(ui.Screen({-300, 10}));
    ui.Move(ui.Screen({-900, 10}));  // past the start
    ui.Up(ui.Screen({-900, 10}));
    EXPECT_EQ(slider->value(), 0.0f);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_NEAR(events[1], 0.125f, 1e-4f);
    ui.Layout();
    const auto c = fill->GetComponent<RectTransform>()->GetWorldCorners();
    EXPECT_NEAR(c[2].x - c[0].x, 0.0f, 1e-3f);

    // Three quarters from the left is one quarter from the right.
    slider->direction = SliderDirection::RightToLeft;
    ui.Tap(ui.Screen({200, 0}));
    EXPECT_NEAR(slider->value(), 0.25f, 1e-4f);
}

TEST(UiButton, AClickMayDestroyItsOwnScreen) {
    UiTestScene ui;
    auto* panel = ui.AddBox(ui.root, "Popup", {800, 800});
    auto* button = ui.AddImage(panel, "Close", {300, 120})->gameObject()->AddComponent<Button>();
    // This destroys the button, and with it the event still calling this lambda, so neither the
    // event nor the event system may touch the button after the call returns.
    button->onClick.AddListener([&] { DestroyImmediate(panel); });
    ui.Layout();
    ui.Tap(ui.Screen({0, 0}));
    EXPECT_EQ(ui.root->transform()->childCount(), 0);
    ui.Tap(ui.Screen({0, 0}));  // nothing left to hit
    EXPECT_FALSE(EventSystem::current().IsPointerOverGameObject());
}
