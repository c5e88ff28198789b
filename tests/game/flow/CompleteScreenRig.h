#pragma once
// A level-complete screen built in code with the children the payout addresses by index:
//   0 Groups: 0 G0 [First, Second], 1 G1 [First, Second [E0, E1, E2], Extra],
//             2 G2 [First, Second [Title, Gap, Gap, Medals [M0..M3], Multiplier]]
//   1 Lower [LowerFirst], 2 Coins [Front: 3 icons, Back: 2 icons], 3 Filler, 4 Side
// and one collected-coins label, wired into the fixture's GameManager.
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"
#include "game/economy/ButtonCoinAnimUI.h"
#include "game/economy/CoinIconRig.h"
#include "game/flow/GameFixture.h"

namespace cirrus::test {

struct CompleteScreenRig {
    engine::GameObject* root = nullptr;
    engine::Text* title = nullptr;
    engine::Text* multiplier = nullptr;
    engine::Text* collected = nullptr;
    std::vector<com::quivo::game::ButtonCoinAnimUI*> front, back;

    explicit CompleteScreenRig(GameFixture& g) {
        SceneTestContext& ctx = g.ctx;
        root = ctx.Create("Complete");
        root->SetActive(false);
        engine::Transform* groups = Add(ctx, root, "Groups");
        for (int i = 0; i < 3; ++i) {
            engine::Transform* group = Add(ctx, groups, "G" + std::to_string(i));
            Add(ctx, group, "First");
            engine::Transform* second = Add(ctx, group, "Second");
            if (i == 1) {
                for (int e = 0; e < 3; ++e) Add(ctx, second, "E" + std::to_string(e));
                Add(ctx, group, "Extra");
            }
            if (i == 2) {
                group->localPosition({0, 300, 1});
                title = Add(ctx, second, "Title")->gameObject()->AddComponent<engine::Text>();
                title->text("Level");
                Add(ctx, second, "Gap");
                Add(ctx, second, "Gap");
                engine::Transform* medals = Add(ctx, second, "Medals");
                for (int m = 0; m < 4; ++m) Add(ctx, medals, "M" + std::to_string(m));
                multiplier = Add(ctx, second, "Multiplier")->gameObject()->AddComponent<engine::Text>();
            }
        }
        engine::Transform* lower = Add(ctx, root, "Lower");
        lower->localPosition({10, 40, 3});
        Add(ctx, lower, "LowerFirst");
        engine::Transform* coins = Add(ctx, root, "Coins");
        front = AddCoinGroup(ctx, coins, "Front", 3);
        back = AddCoinGroup(ctx, coins, "Back", 2);
        Add(ctx, root, "Filler");
        Add(ctx, root, "Side")->localPosition({200, 100, 7});
        collected = ctx.Create("Collected")->AddComponent<engine::Text>();
        g.game->completeUI = root;
        g.game->levelCompleteCollectedTexts = {collected};
    }

    // The object at an index path below the screen ("0/1/2").
    engine::GameObject* At(const std::string& path) const {
        engine::Transform* t = root->transform();
        for (char c : path)
            if (c != '/') t = t->GetChild(c - '0');
        return t->gameObject();
    }
    bool Shown(const std::string& path) const { return At(path)->activeSelf(); }
    // Every object below the screen shown or hidden.
    void SetAll(bool shown) { SetAll(root->transform(), shown); }
    // The medal shown in the row, or -1.
    int ShownMedal() const {
        for (int m = 0; m < 4; ++m)
            if (Shown("0/2/1/3/" + std::to_string(m))) return m;
        return -1;
    }

private:
    static engine::Transform* Add(SceneTestContext& ctx, engine::GameObject* parent,
                                  const std::string& name) {
        return ctx.Create(name, parent->transform())->transform();
    }
    static engine::Transform* Add(SceneTestContext& ctx, engine::Transform* parent, const std::string& name) {
        return ctx.Create(name, parent)->transform();
    }
    void SetAll(engine::Transform* t, bool shown) {
        for (engine::Transform* child : t->children()) {
            child->gameObject()->SetActive(shown);
            SetAll(child, shown);
        }
    }
};

}  // namespace cirrus::test
