/*
 * Loads screens from JSON and from prefab assets, then checks that layout, components and events
 * work on the result. Authored references such as @main or @bar:Image name an object by its id;
 * the first test follows them by changing a value or tapping and then looking at the target.
 * Layout runs after objects are created and before a tap, because hit testing needs their
 * rectangles. Input and the event system are reached through static calls, so their state is not
 * tied to one scene.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "UiTestScene.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/PrefabLoader.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollSnap.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// A small screen as a prefab: a tap-to-play button that hides the menu, a volume slider
// that drives a bar, and a paged view; children in the order the game addresses them.
const char* kScreen = R"({
  "name": "Menu",
  "components": [ { "type": "RectTransform" }, { "type": "Canvas", "sortingOrder": 2 } ],
  "children": [
    { "id": "main", "name": "MainUI",
      "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] } ],
      "children": [
        { "id": "play", "name": "Play",
          "components": [
            { "type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
              "anchoredPosition": [0, 200], "sizeDelta": [600, 160] },
            { "type": "Image", "sprite": "ui/RoundedRect", "imageType": 1, "color": "#33BB55" },
            { "type": "Button", "colors": { "pressedColor": [0.7, 0.7, 0.7, 1], "fadeDuration": 0 },
              "onClick": [ { "target": "@main", "method": "SetActive", "arg": false } ] } ],
          "children": [
            { "name": "Label",
              "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
                              { "type": "Text", "text": "Başla", "fontSize": 72, "alignment": 4, "fontStyle": 1 } ] } ] },
        { "name": "Volume",
          "components": [
            { "type": "RectTransform", "anchoredPosition": [0, 0], "sizeDelta": [800, 60] },
            { "type": "Slider", "value": 0.5, "fillRect": "@fill",
              "onValueChanged": [ { "target": "@bar:Image", "method": "fillAmount" } ] } ],
          "children": [
            { "id": "fill", "name": "Fill", "components": [ { "type": "RectTransform" }, { "type": "Image" } ] } ] },
        { "id": "bar", "name": "Bar",
          "components": [ { "type": "RectTransform", "anchoredPosition": [0, -200], "sizeDelta": [800, 40] },
                          { "type": "Image", "imageType": 3, "fillMethod": 0, "fillAmount": 0.5 } ] },
        { "name": "Pages",
          "components": [ { "type": "RectTransform", "anchoredPosition": [0, 500], "sizeDelta": [1000, 400] },
                          { "type": "RectMask2D" },
                          { "type": "ScrollSnap", "content": "@pages", "startingPanel": 1, "infinitelyScroll": true } ],
          "children": [
            { "id": "pages", "name": "Content", "components": [ { "type": "RectTransform" } ],
              "children": [
                { "name": "P0", "components": [ { "type": "RectTransform" }, { "type": "Image" } ] },
                { "name": "P1", "components": [ { "type": "RectTransform" }, { "type": "Image" } ] },
                { "name": "P2", "components": [ { "type": "RectTransform" }, { "type": "Image" } ] } ] } ] }
      ] }
  ] })";

}  // namespace

TEST(UiScreenPrefab, AuthoredScreenLaysOutAndItsEventsReachTheirTargets) {
    // Half the reference size, so one canvas unit is 0.5 pixels in the positions below.
    Input::SetScreenSize(540, 960);
    // Clears pointer state that an earlier test may have left.
    EventSystem::current().Reset();
    Scene scene("Screen");
    PrefabLoader loader("ui/TestMenu");
    // On an error the loader returns null and keeps the reason in errorText, which the assertion
    // prints.
    GameObject* root = loader.Load(nlohmann::json::parse(kScreen), scene);
    ASSERT_TRUE(root) << loader.errorText();
    // Gives the rectangles their places before corners are read and the tap is aimed.
    Canvas::UpdateAllLayouts(540, 960);

    Transform* main = root->transform()->GetChild(0);
    // The children are fetched by index below: 0 Play, 1 Volume, 2 Bar, 3 Pages. Reordering them
    // in the JSON breaks these lookups.
    ASSERT_EQ(main->childCount(), 4);
    auto* play = main->GetChild(0)->gameObject()->GetComponent<Button>();
    ASSERT_TRUE(play);
    EXPECT_EQ(play->colors.pressedColor, Color(0.7f, 0.7f, 0.7f, 1));
    // Bottom-anchored: 200 units up from the screen's bottom edge at half scale.
    const auto corners = play->GetComponent<RectTransform>()->GetWorldCorners();
    EXPECT_NEAR(corners[0].y, 100.0f, 1e-3f);
    // The button is 600 units wide, which is 300 pixels, and centred on x = 270, so its left edge
    // is at 120.
    EXPECT_NEAR(corners[0].x, 270.0f - 150.0f, 1e-3f);
    auto* label = play->GetComponentInChildren<Text>();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "Başla");
    // The JSON stores the enum as a number, here 4.
    EXPECT_EQ(label->alignment, TextAnchor::MiddleCenter);

    // The slider's authored binding hands its value to the bar's fill.
    auto* slider = main->GetChild(1)->gameObject()->GetComponent<Slider>();
    auto* bar = main->GetChild(2)->gameObject()->GetComponent<Image>();
    // Slider and bar both start at 0.5, so 0.8 in the bar shows that onValueChanged ran. Unlike
    // the button's binding this one has no fixed arg and passes the slider's value on.
    slider->value(0.8f);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.8f);

    auto* pages = main->GetChild(3)->gameObject()->GetComponent<ScrollSnap>();
    // No frame loop runs in this test, so Start is called by hand before currentPanel is compared
    // with the authored startingPanel.
    pages->Start();
    EXPECT_EQ(pages->currentPanel(), 1);

    // A tap on the button runs its authored click: the main screen hides.
    Input::Push({PointerEvent::Kind::Down, {270, 140}});
    Input::Push({PointerEvent::Kind::Up, {270, 140}});
    Input::BeginFrame();
    EventSystem::current().Process(540, 960, 1.0f / 60.0f);
    EXPECT_FALSE(main->gameObject()->activeSelf());
    // Done while the scene still exists, since its objects go away when the test returns.
    EventSystem::current().Reset();
}

TEST(UiScreenPrefab, BadFieldsAreLoadErrorsThatNameTheField) {
    Scene scene("Screen");
    PrefabLoader loader("ui/Broken");
    const auto json = nlohmann::json::parse(R"({ "name": "Menu", "components": [
        { "type": "RectTransform", "sizeDelta": "wide" } ] })");
    // A string where two numbers are expected fails the whole load. No object is returned, and the
    // message gives the component and field as Type.field.
    EXPECT_EQ(loader.Load(json, scene), nullptr);
    EXPECT_NE(loader.errorText().find("RectTransform.sizeDelta"), std::string::npos) << loader.errorText();
}

TEST(UiScreenPrefab, ShippedPiecesLoadAndBlockWhatIsBehindThem) {
    engine::test::UiTestScene ui(540, 960);
    auto button = AssetDatabase::Main().Load<Prefab>("ui/Button");
    auto modal = AssetDatabase::Main().Load<Prefab>("ui/ModalPanel");
    ASSERT_TRUE(button);
    ASSERT_TRUE(modal);
    GameObject* play = button->Instantiate(ui.root->transform());
    ASSERT_TRUE(play);
    // The label is taken as the button prefab's first child, so the prefab must keep that order.
    auto* label = play->transform()->GetChild(0)->gameObject()->GetComponent<Text>();
    ASSERT_TRUE(label);
    label->text("Играть");
    int clicks = 0;
    play->GetComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    ui.Layout();
    // (270, 480) is the centre of the 540×960 screen, where the button sits.
    ui.Tap({270, 480});
    EXPECT_EQ(clicks, 1);

    // The modal's dimmed backdrop covers the screen: the button behind it no longer clicks,
    // and the card's title is its second child's first child.
    GameObject* panel = modal->Instantiate(ui.root->transform());
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->transform()->GetChild(1)->GetChild(0)->name(), "Title");
    // The new panel needs a layout before the tap, so that its rectangles are in place to cover
    // the button.
    ui.Layout();
    ui.Tap({270, 480});
    EXPECT_EQ(clicks, 1);
    ui.Tap({5, 5});
    EXPECT_EQ(clicks, 1);
    // The last tap was at (5, 5), close to the corner, so a hit there shows that the backdrop
    // reaches the screen's edge. The answer still holds after the release.
    EXPECT_TRUE(EventSystem::current().IsPointerOverGameObject());
}
