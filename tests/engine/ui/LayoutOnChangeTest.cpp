// The canvas lays out again only when something changed. Each case changes one thing
// after a first layout, runs one more pass, and must land every rectangle where a scene
// built in the final state from scratch puts it.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "UiTestScene.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/scene/Transform.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"

using namespace engine;
using engine::test::UiTestScene;

namespace {

// A coin counter row (icon, label sized to its text, badge) and a column of two cards, the
// first with a face stretched over it (laid out from the card's rectangle).
struct Screen {
    // Declared first because the constructor adds every object through it; the pointers below stay
    // usable only as long as this scene does.
    UiTestScene ui;
    GameObject* row;
    GameObject* icon;
    Text* label;
    GameObject* badge;
    GameObject* column;
    GameObject* cardA;
    GameObject* cardB;
    GameObject* face;

    Screen() {
        row = ui.Add(ui.root, "Row", {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -100}, {800, 120}});
        auto* h = row->AddComponent<HorizontalLayoutGroup>();
        // With this set, the label's width follows its text, so a longer text also shifts the
        // badge beside it. The width of 10 given to the label below is only a starting value.
        h->fitTextWidth = true;
        h->spacing = 20;
        icon = ui.AddBox(row, "Icon", {100, 100});
        label = ui.AddBox(row, "Label", {10, 100})->AddComponent<Text>();
        label->text("120");
        label->fontSize = 80;
        badge = ui.AddBox(row, "Badge", {60, 60});
        // Anchored to the lower half of the canvas at full width; the zero size delta means
        // exactly that area.
        column = ui.Add(ui.root, "Column", {{0, 0}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
        auto* v = column->AddComponent<VerticalLayoutGroup>();
        v->spacing = 30;
        cardA = ui.AddBox(column, "CardA", {500, 200});
        cardB = ui.AddBox(column, "CardB", {500, 300});
        // Stretched over the card and 40 smaller each way: 460 by 160 on a card of 500 by 200. It
        // changes size only when its card does, which shows whether a change travels down to
        // grandchildren.
        face = ui.Add(cardA, "Face", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}});
        // The first layout belongs to construction, so any later change meets a scene that has
        // already settled.
        ui.Layout();
    }

    // The order is fixed because two screens are compared index by index, and the same index picks
    // the name in a failure message.
    std::vector<GameObject*> all() const {
        return {row, icon, label->gameObject(), badge, column, cardA, cardB, face};
    }
};

// Where every active rectangle of the screen is (world corners), in Screen::all() order.
std::vector<std::array<Vector3, 4>> Places(const Screen& s) {
    // An inactive object gets four zero corners. Two screens agree when it is off in both, and
    // normally differ when it is off in only one.
    std::vector<std::array<Vector3, 4>> out;
    for (GameObject* go : s.all())
        out.push_back(go->activeInHierarchy() ? go->GetComponent<RectTransform>()->GetWorldCorners()
                                              : std::array<Vector3, 4>{});
    return out;
}

// Malformed JSON text throws from the parser. JSON that does not make a valid clip fails the
// expectation with its error, and the null clip is still returned.
std::shared_ptr<AnimationClip> Clip(const char* json) {
    std::string error;
    auto clip = AnimationClip::FromJson(nlohmann::json::parse(json), "test", error);
    EXPECT_TRUE(clip) << error;
    return clip;
}

}  // namespace

TEST(UiLayoutOnChange, EachKindOfChangeIsLaidOutOnTheNextPass) {
    struct Case {
        const char* what;
        std::function<void(Screen&)> change;
    };
    // Entry i here and entry i of the finals below describe the same end state, one reached by a
    // change and the other set directly. A new case needs its partner at the same position.
    const Case cases[] = {
        {"text of a label sized to its text", [](Screen& s) { s.label->text("123456"); }},
        {"size of a row child",
         [](Screen& s) {
             s.icon->GetComponent<RectTransform>()->sizeDelta({180, 100});
         }},
        {"anchors of the row",
         [](Screen& s) {
             auto* rt = s.row->GetComponent<RectTransform>();
             rt->anchorMin({0, 1});
             rt->anchorMax({0, 1});
         }},
        {"anchored position of a column",
         [](Screen& s) {
             s.column->GetComponent<RectTransform>()->anchoredPosition({40, -60});
         }},
        {"a row child switched off", [](Screen& s) { s.icon->SetActive(false); }},
        {"a column child switched off and on again",
         [](Screen& s) {
             s.cardA->SetActive(false);
             // This pass makes the column close up without the card. Without it, switching off and
             // on would cancel out before any layout saw the difference.
             s.ui.Layout();
             s.cardA->SetActive(true);
         }},
        {"child order", [](Screen& s) { s.cardB->transform()->SetSiblingIndex(0); }},
        {"a child moved to another parent",
         [](Screen& s) { s.badge->transform()->SetParent(s.column->transform(), false); }},
        {"the layout group switched off",
         [](Screen& s) { s.column->GetComponent<VerticalLayoutGroup>()->enabled(false); }},
        {"spacing keyed by a clip",
         [](Screen& s) {
             auto* player = s.column->AddComponent<Animation>();
             // Automatic play is off so that only the jump to the end writes the spacing: the last
             // key, 90, which the matching final state sets by hand.
             player->playAutomatically = false;
             player->AddClip(Clip(R"({ "name": "Spread", "curves": [
                 { "path": "", "property": "VerticalLayoutGroup.spacing", "keys": [[0, 30], [1, 90]] } ] })"));
             player->GoToEnd("Spread");
         }},
        {"size keyed by a clip",
         [](Screen& s) {
             auto* player = s.cardA->AddComponent<Animation>();
             player->playAutomatically = false;
             player->AddClip(Clip(R"({ "name": "Grow", "curves": [
                 { "path": "", "property": "RectTransform.sizeDelta.y", "keys": [[0, 200], [1, 420]] } ] })"));
             // The end of the clip sets the height to 420, the same as a size of 500 by 420 in the
             // final state.
             player->GoToEnd("Grow");
         }},
        {"a row child moved by hand (the row puts it back)",
         [](Screen& s) {
             // The layout group owns its children's positions, so the final state for this case is
             // an untouched screen.
             s.badge->GetComponent<RectTransform>()->anchoredPosition({300, 300});
         }},
        {"a hidden card's column resized, then the card shown",
         [](Screen& s) {
             s.cardA->SetActive(false);
             s.ui.Layout();
             // The column is halved in width while the card is hidden, and a pass runs before the
             // card returns. The card and the face stretched over it must then be placed from the
             // new column and not from what they held when they were hidden.
             s.column->GetComponent<RectTransform>()->anchorMax({0.5f, 0.5f});
             s.ui.Layout();
             s.cardA->SetActive(true);
         }},
        {"two rectangles in different branches in one frame",
         [](Screen& s) {
             // Two separate changes wait for one pass, so noting the second must not drop the
             // first.
             s.icon->GetComponent<RectTransform>()->sizeDelta({180, 100});
             s.column->GetComponent<RectTransform>()->sizeDelta({-200, 0});
         }},
        {"a box added to the row",
         [](Screen& s) {
             // The new box is not in the list of compared objects; what is checked is how the
             // others make room for it.
             s.ui.AddBox(s.row, "Extra", {90, 90});
         }},
    };
    // The final states, applied to a fresh scene before its first layout.
    const std::function<void(Screen&)> finals[] = {
        [](Screen& s) { s.label->text("123456"); },
        [](Screen& s) {
            s.icon->GetComponent<RectTransform>()->sizeDelta({180, 100});
        },
        [](Screen& s) {
            auto* rt = s.row->GetComponent<RectTransform>();
            rt->anchorMin({0, 1});
            rt->anchorMax({0, 1});
        },
        [](Screen& s) {
            s.column->GetComponent<RectTransform>()->anchoredPosition({40, -60});
        },
        [](Screen& s) { s.icon->SetActive(false); },
        [](Screen&) {},
        [](Screen& s) { s.cardB->transform()->SetSiblingIndex(0); },
        [](Screen& s) { s.badge->transform()->SetParent(s.column->transform(), false); },
        [](Screen& s) { s.column->GetComponent<VerticalLayoutGroup>()->enabled(false); },
        [](Screen& s) { s.column->GetComponent<VerticalLayoutGroup>()->spacing = 90; },
        [](Screen& s) {
            s.cardA->GetComponent<RectTransform>()->sizeDelta({500, 420});
        },
        [](Screen&) {},
        [](Screen& s) {
            s.column->GetComponent<RectTransform>()->anchorMax({0.5f, 0.5f});
        },
        [](Screen& s) {
            s.icon->GetComponent<RectTransform>()->sizeDelta({180, 100});
            s.column->GetComponent<RectTransform>()->sizeDelta({-200, 0});
        },
        [](Screen& s) {
            s.ui.AddBox(s.row, "Extra", {90, 90});
        },
    };
    // Guards only the number of entries. Their order has to be kept in step by hand.
    static_assert(std::size(cases) == std::size(finals));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // The reference first, on its own: a layout pass covers every live canvas.
        std::vector<std::array<Vector3, 4>> want;
        {
            // The inner braces end this scene before the changed one is built. Only the copied
            // corner positions outlive it.
            Screen fresh;
            finals[i](fresh);
            fresh.ui.canvas->UpdateLayout(fresh.ui.width, fresh.ui.height);  // a full pass, always
            want = Places(fresh);
        }
        Screen changed;
        cases[i].change(changed);
        changed.ui.Layout();
        const auto got = Places(changed);
        const auto names = changed.all();
        for (std::size_t n = 0; n < got.size(); ++n)
            for (int k = 0; k < 4; ++k) {
                // Corners are compared in x and y only, and the message names both the change and
                // the object that landed in the wrong place.
                EXPECT_NEAR(got[n][k].x, want[n][k].x, 1e-3f) << cases[i].what << ": " << names[n]->name();
                EXPECT_NEAR(got[n][k].y, want[n][k].y, 1e-3f) << cases[i].what << ": " << names[n]->name();
            }
    }
}

TEST(UiLayoutOnChange, AFrameWithNothingChangedLeavesCodeMovedTransformsAlone) {
    // Between passes an animation may slide a panel by its Transform; a pass that has
    // nothing to do must not snap it back, and the next real pass keeps the slide.
    Screen s;
    // The panel hangs from the canvas root, outside both layout groups, so no group sets its
    // position. It needs a pass of its own before the starting position can be read.
    GameObject* panel = s.ui.AddBox(s.ui.root, "Panel", {300, 300}, {0, 200});
    s.ui.Layout();
    Transform* t = panel->transform();
    const Vector3 start = t->localPosition();
    // Written to the transform and not to the anchored position, as an animation moving plain
    // transforms would do.
    t->localPosition({start.x + 50, start.y, start.z});
    s.ui.Layout();
    EXPECT_NEAR(t->localPosition().x, start.x + 50, 1e-4f);
    s.label->text("9");  // something else changes: a full pass runs
    s.ui.Layout();
    EXPECT_NEAR(t->localPosition().x, start.x + 50, 1e-4f);
    // The slide is also visible as an anchored position: the panel was added at x = 0 and moved by
    // 50.
    EXPECT_NEAR(panel->GetComponent<RectTransform>()->anchoredPosition().x, 50, 1e-3f);
}

TEST(UiLayoutOnChange, AScreenResizeLaysOutWithoutAnyOtherChange) {
    Screen s;
    // Corner 1 is the top left one. The row hangs 100 units below the top of the 1920-high canvas,
    // so its top edge is at 1820, and half the screen size should bring it to 910.
    const float before = s.row->GetComponent<RectTransform>()->GetWorldCorners()[1].y;
    // No layout call stands between the resize and the check, and no object is touched, so the new
    // screen size alone has to move the row.
    s.ui.Resize(540, 960);
    EXPECT_NEAR(s.row->GetComponent<RectTransform>()->GetWorldCorners()[1].y, before / 2, 0.05f);
}
