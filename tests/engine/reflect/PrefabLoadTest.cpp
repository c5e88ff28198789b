// Prefab files: the object format, references, nested placements with overrides, authored
// event bindings, and load errors that say where the problem is.
#include <gtest/gtest.h>

#include "engine/anim/AnimationCurve.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/PrefabLoader.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/runtime/AuthoredEvent.h"
#include "support/LogCapture.h"
#include "support/SceneTestContext.h"
#include "support/TempDir.h"

namespace test = cirrus::test;

namespace {

using engine::GameObject;
using engine::Json;
using engine::Ref;
using engine::Transform;

// Prefab files write these as plain numbers: "mode": 2 in kLevel becomes Fly, and the same number
// works as the constant argument of a bound SetMode.
enum class Mode { Off = 0, Walk = 1, Fly = 2 };

// The defaults are part of what is tested: a segment that gives only "length": 6 must still end up
// with angle 0.
struct Segment {
    float length = 1.0f;
    float angle = 0.0f;
};

// The target of the event bindings. Each method leaves its mark in a field, so a test can tell
// from the object's state which bindings ran and with what argument.
class Gate : public engine::Behaviour {
public:
    bool isOpen = false;
    float speed = 0.0f;
    std::string said;
    void Open() { isOpen = true; }
    void SetSpeed(float s) { speed = s; }
    void Say(std::string s) { said = std::move(s); }
    Mode mode = Mode::Off;
    // Takes an enum, so a binding's numeric "arg" has to be converted to Mode before the call.
    void SetMode(Mode m) { mode = m; }
};

// Holds one field for each kind of value the tests author: number, bool, references, a list of
// structs, rotation, enum, colour, curve, asset and events. The names matter, because the error
// tests expect them in messages such as "Zone.segments[1].length".
class Zone : public engine::Behaviour {
public:
    int coin = 0;
    bool checkPoint = false;
    // A reference written as "@start" names an object, yet this field wants its Transform, so the
    // loader has to go from the object to the part that fits the field's type.
    Ref<Transform> respawn;
    Ref<GameObject> self;
    // Can be written as "@gate", where the Gate is looked up on the object, or as "@gate:Gate",
    // which names the component. If the object has no Gate the load fails, as the "@" case in the
    // error table shows.
    Ref<Gate> gate;
    std::vector<Segment> segments;
    // Authored as three Euler angles in degrees and stored as a quaternion. An array of two
    // numbers is an error.
    engine::Quaternion facing;
    Mode mode = Mode::Off;
    engine::Color tint;
    engine::AnimationCurve scaleCurve;
    engine::AssetHandle<engine::Prefab> spawn;
    // Passes nothing to its targets, so a binding to a method with a parameter needs an "arg" in
    // the file; without one the load fails.
    engine::AuthoredEvent<> ballTriggerEnter;
    // Passes its own float on, so a binding to SetSpeed can leave "arg" out.
    engine::AuthoredEvent<float> valueChanged;
    bool awakeSawFields = false;
    // Records whether the data was in place when Awake ran. The references start out null and coin
    // starts at 0, so the result is true only if the loader filled in fields and resolved
    // references before waking the component.
    void Awake() override { awakeSawFields = respawn && gate && coin != 0; }
};

// The strings given here are the keys used in prefab files and in error messages, so renaming one
// changes the file format these tests rely on.
CIRRUS_REFLECT(Segment) { t.Field("length", &Segment::length).Field("angle", &Segment::angle); }

CIRRUS_REFLECT(Gate) {
    // isOpen is the only registered field. speed, said and mode cannot be written from a file as
    // fields, so when they change it is because a bound method was called.
    t.Field("isOpen", &Gate::isOpen)
        .Method("Open", &Gate::Open)
        .Method("SetSpeed", &Gate::SetSpeed)
        .Method("Say", &Gate::Say)
        .Method("SetMode", &Gate::SetMode);
}

CIRRUS_REFLECT(Zone) {
    // awakeSawFields is left out of the registration, so no file can set it and a true value can
    // only come from Awake.
    t.Field("coin", &Zone::coin)
        .Field("checkPoint", &Zone::checkPoint)
        .Field("respawn", &Zone::respawn)
        .Field("self", &Zone::self)
        .Field("gate", &Zone::gate)
        .Field("segments", &Zone::segments)
        .Field("facing", &Zone::facing)
        .Field("mode", &Zone::mode)
        .Field("tint", &Zone::tint)
        .Field("scaleCurve", &Zone::scaleCurve)
        .Field("spawn", &Zone::spawn)
        .Field("ballTriggerEnter", &Zone::ballTriggerEnter)
        .Field("valueChanged", &Zone::valueChanged);
}

// "@" is the root object of this same file and "@:Gate" is the Gate on it. The Zone comes before
// the Gate in the list, so its reference points at a component that is created later; references
// can be resolved only once the components exist.
const char* kCoin = R"({
  "name": "Coin", "tag": "Coin",
  "components": [ { "type": "Zone", "coin": 1, "respawn": "@", "gate": "@:Gate" }, { "type": "Gate" } ]
})";

// References go by "id", not by "name": "@start" finds the object called CheckPoint_0. The last
// child places props/Coin and overrides its Zone, giving coin 5 where the prefab says 1 and this
// file's own root says 3, so a value taken from the wrong place shows up.
const char* kLevel = R"({
  "name": "Level_1", "position": [0, 1, 0],
  "components": [ { "type": "Zone", "coin": 3, "respawn": "@start", "self": "@", "gate": "@gate",
                    "segments": [ { "length": 6 }, { "length": 2, "angle": 45 } ],
                    "facing": [0, 90, 0], "mode": 2, "tint": "#FF000080",
                    "scaleCurve": [[0, 1], [1, 2, 0, "inf"]],
                    "spawn": "asset:props/Coin",
                    "ballTriggerEnter": [ { "target": "@gate:Gate", "method": "Open" },
                                          { "target": "@gate", "method": "Say", "arg": "hi" },
                                          { "target": "@gate", "method": "SetMode", "arg": 2 },
                                          { "target": "@lamp", "method": "SetActive", "arg": false } ],
                    "valueChanged": [ { "target": "@gate", "method": "SetSpeed" } ] } ],
  "children": [
    { "id": "start", "name": "CheckPoint_0", "position": [0, 0.5, 2], "rotation": [0, 90, 0], "scale": [2, 2, 2] },
    { "id": "gate", "name": "Gate", "layer": 5, "components": [ { "type": "Gate", "enabled": false } ] },
    { "id": "lamp", "name": "Lamp" },
    { "id": "coin", "prefab": "props/Coin", "position": [0, 0.6, 4], "overrides": { "Zone": { "coin": 5, "checkPoint": true } } }
  ]
})";

// A throwaway asset folder holding the two files above, with a database reading from it. It also
// installs the process-wide asset loader for as long as it lives, so a test should keep it alive
// while it loads.
struct Assets {
    // Must stay declared before db: members are built in this order, and db takes its path from
    // dir. They are destroyed in reverse, so the folder outlives the database.
    test::TempDir dir;
    engine::AssetDatabase db{dir.path()};
    Assets() {
        dir.Write("props/Coin.json", kCoin);
        dir.Write("Levels/Level_1.json", kLevel);
        // Resolves "asset:" values such as the Zone's spawn through this database. The callback
        // captures this, so it is valid only while the object exists.
        engine::SetAssetLoader([this](std::string_view path, std::type_index type, std::string& error) {
            return db.Load(type, std::string(path), &error);
        });
    }
    // Removes the callback, which holds a pointer to this object. Left installed, it would send a
    // later load into a destroyed database.
    ~Assets() { engine::SetAssetLoader({}); }
    // Returns null when the load fails; the reason goes to error if the caller passed one.
    std::shared_ptr<engine::Prefab> Load(const std::string& path, std::string* error = nullptr) {
        return db.Load<engine::Prefab>(path, error).shared();
    }
};

TEST(PrefabLoad, BuildsTheHierarchyWithReferencesPlacementsAndBindings) {
    Assets assets;
    test::SceneTestContext ctx;
    auto level = assets.Load("Levels/Level_1");
    ASSERT_TRUE(level);
    GameObject* root = level->Instantiate(ctx.scene(), nullptr);
    ASSERT_NE(root, nullptr);
    Transform* t = root->transform();
    // Three plain children and one placed prefab: start, gate, lamp and coin, in file order.
    ASSERT_EQ(t->childCount(), 4);
    GameObject* start = t->Find("CheckPoint_0")->gameObject();
    GameObject* gateGo = t->Find("Gate")->gameObject();
    GameObject* lamp = t->Find("Lamp")->gameObject();
    // Fetched by index because the level gives this child no name of its own; the name it takes
    // from the prefab is checked further down.
    GameObject* coin = t->GetChild(3)->gameObject();

    auto* zone = root->GetComponent<Zone>();
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(zone->coin, 3);
    EXPECT_EQ(zone->respawn.get(), start->transform());
    EXPECT_EQ(zone->self.get(), root);
    EXPECT_EQ(zone->gate.get(), gateGo->GetComponent<Gate>());
    ASSERT_EQ(zone->segments.size(), 2u);
    EXPECT_EQ(zone->segments[0].length, 6.0f);
    EXPECT_EQ(zone->segments[0].angle, 0.0f);  // unset fields keep their defaults
    EXPECT_EQ(zone->segments[1].angle, 45.0f);
    // A turn of 90 degrees about Y carries forward (0, 0, 1) to +X, so x is close to 1.
    EXPECT_NEAR((zone->facing * engine::Vector3::forward()).x, 1.0f, 1e-5f);
    EXPECT_EQ(zone->mode, Mode::Fly);
    // The last two digits of "#FF000080" are the alpha: hex 80 is 128, out of 255.
    EXPECT_NEAR(zone->tint.a, 128.0f / 255.0f, 1e-5f);
    // The second key is time 1 with value 2, so evaluating exactly there gives 2 whatever the
    // tangents are.
    EXPECT_FLOAT_EQ(zone->scaleCurve.Evaluate(1.0f), 2.0f);
    ASSERT_TRUE(zone->spawn);
    EXPECT_EQ(zone->spawn->root()->name(), "Coin");
    // Shows the order of the load: coin, respawn and gate were already set when Awake ran.
    EXPECT_TRUE(zone->awakeSawFields);

    // A child's position in the file is local. The root sits at y 1 and the child at 0.5, which
    // makes 1.5 in the world.
    EXPECT_NEAR(start->transform()->position().y, 1.5f, 1e-5f);
    EXPECT_EQ(start->transform()->localScale(), engine::Vector3(2, 2, 2));
    EXPECT_EQ(gateGo->layer(), 5);
    // Disabled by the file. The bindings invoked below still reach this component.
    EXPECT_FALSE(gateGo->GetComponent<Gate>()->enabled());

    // The placed prefab: its own references re-pointed at the placed copy, overrides applied.
    EXPECT_EQ(coin->name(), "Coin");
    EXPECT_EQ(coin->tag(), "Coin");
    auto* coinZone = coin->GetComponent<Zone>();
    // The override wins over the 1 written in the prefab. Only the fields it names change.
    EXPECT_EQ(coinZone->coin, 5);
    EXPECT_TRUE(coinZone->checkPoint);
    // "@" in the prefab has to mean the placed copy, neither the prefab's template nor the root of
    // the level that places it.
    EXPECT_EQ(coinZone->respawn.get(), coin->transform());
    EXPECT_EQ(coinZone->gate.get(), coin->GetComponent<Gate>());

    // Bindings call their methods with the constant or the event's own argument.
    Gate* gate = gateGo->GetComponent<Gate>();
    // Four bindings run here: Open without an argument, Say with "hi", SetMode with 2, and
    // SetActive on the lamp, a method of the object itself and not of a component.
    zone->ballTriggerEnter.Invoke();
    EXPECT_TRUE(gate->isOpen);
    EXPECT_EQ(gate->said, "hi");
    EXPECT_EQ(gate->mode, Mode::Fly);
    EXPECT_FALSE(lamp->activeSelf());
    // This binding has no "arg" in the file, so the 0.25 given to Invoke reaches SetSpeed.
    zone->valueChanged.Invoke(0.25f);
    EXPECT_FLOAT_EQ(gate->speed, 0.25f);

    // A destroyed target is skipped.
    ctx.scene().DestroyImmediate(gateGo);
    // The first Invoke switched the lamp off. It is switched on again so that the second one has a
    // visible effect: the three bindings to the destroyed gate come first, and the lamp's must
    // still run after them.
    lamp->SetActive(true);
    zone->ballTriggerEnter.Invoke();
    EXPECT_FALSE(lamp->activeSelf());
}

TEST(PrefabLoad, ReferencesReachIntoAPlacedPrefabByChildNames) {
    Assets assets;
    // Nothing in this file has an id, so Panel and Title can be reached from outside only by their
    // names.
    assets.dir.Write("ui/Screen.json", R"({ "name": "Screen", "children": [
        { "name": "Panel", "children": [ { "name": "Title", "components": [ { "type": "Gate" } ] } ] } ] })");
    // Two ways to start a path: "@screen/..." begins at the object with that id, "@/..." begins at
    // this file's root and goes by names. The second one says Menu because the placement renames
    // the prefab's root from Screen to Menu.
    assets.dir.Write("Scene.json", R"({ "name": "Root",
        "components": [ { "type": "Zone", "respawn": "@screen/Panel", "gate": "@screen/Panel/Title:Gate",
                          "self": "@/Menu/Panel/Title" } ],
        "children": [ { "id": "screen", "name": "Menu", "prefab": "ui/Screen",
                        "overrides": { "Panel/Title:Gate": { "isOpen": true } } },
                      { "id": "button", "name": "Button", "prefab": "props/Coin",
                        "overrides": { "Zone": { "gate": "@screen/Panel/Title" } } } ] })");
    test::SceneTestContext ctx;
    auto scene = assets.Load("Scene");
    ASSERT_TRUE(scene);
    GameObject* root = scene->Instantiate(ctx.scene(), nullptr);
    Transform* panel = root->transform()->Find("Menu/Panel");
    ASSERT_NE(panel, nullptr);
    auto* zone = root->GetComponent<Zone>();
    EXPECT_EQ(zone->respawn.get(), panel);
    EXPECT_EQ(zone->gate.get(), panel->Find("Title")->gameObject()->GetComponent<Gate>());
    EXPECT_EQ(zone->self.get(), panel->Find("Title")->gameObject());
    // Overrides reach inside the copy by path, and their references resolve in the outer file.
    Gate* title = panel->Find("Title")->gameObject()->GetComponent<Gate>();
    // The override key "Panel/Title:Gate" is a child path inside the placed prefab followed by the
    // component type.
    EXPECT_TRUE(title->isOpen);
    // The coin prefab points this field at its own Gate. The override replaces that with the Gate
    // inside the other placement, which only the outer file's id "screen" can name.
    EXPECT_EQ(root->transform()->Find("Button")->gameObject()->GetComponent<Zone>()->gate.get(), title);

    // A child path that is not there fails the file with the path in the message.
    assets.dir.Write(
        "Broken.json",
        R"({ "name": "Root", "components": [ { "type": "Zone", "respawn": "@screen/Panel/Nope" } ],
        "children": [ { "id": "screen", "prefab": "ui/Screen" } ] })");
    test::LogCapture log;
    std::string error;
    EXPECT_FALSE(assets.Load("Broken", &error));
    EXPECT_NE(error.find("Zone.respawn"), std::string::npos) << error;
    EXPECT_NE(error.find("no child path 'Panel/Nope'"), std::string::npos) << error;

    // The same lookup failure, this time in the path of an override key instead of a reference.
    assets.dir.Write("BadOverride.json", R"({ "name": "Root",
        "children": [ { "prefab": "ui/Screen", "overrides": { "Panel/Nope:Gate": { "isOpen": true } } } ] })");
    EXPECT_FALSE(assets.Load("BadOverride", &error));
    EXPECT_NE(error.find("no child path 'Panel/Nope'"), std::string::npos) << error;
}

TEST(PrefabLoad, TemplateNeverWakesAndCopiesAreIndependent) {
    Assets assets;
    test::SceneTestContext ctx;
    auto coin = assets.Load("props/Coin");
    ASSERT_TRUE(coin);
    // The loaded prefab keeps a template object whose Awake has not run. Only the copies made by
    // Instantiate wake.
    EXPECT_FALSE(coin->root()->GetComponent<Zone>()->awoken());
    // No scene is passed, yet the copy lands in ctx's scene, so the context must exist before this
    // call.
    GameObject* a = coin->Instantiate(nullptr);
    GameObject* b = coin->Instantiate(nullptr);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->scene(), &ctx.scene());
    EXPECT_TRUE(a->GetComponent<Zone>()->awoken());
    // Written to one copy only. The other copy and the template must both keep the 1 from the
    // file, which shows that no field storage is shared.
    a->GetComponent<Zone>()->coin = 9;
    EXPECT_EQ(b->GetComponent<Zone>()->coin, 1);
    EXPECT_EQ(coin->root()->GetComponent<Zone>()->coin, 1);
    // Each copy's "@" reference points at that copy, so b refers to itself and not to a or the
    // template.
    EXPECT_EQ(b->GetComponent<Zone>()->respawn.get(), b->transform());
}

// Each bad file fails as a whole, leaves nothing behind, and names file, object path and field.
TEST(PrefabLoad, ErrorsNameFileObjectPathAndField) {
    // expected is a piece of the error text and not all of it, so a case may leave out the part it
    // does not pin down.
    struct Case {
        const char* json;
        const char* expected;
    };
    // Most messages follow one pattern: file, object path, then field. In "Levels/Bad: L/A:
    // Zone.respawn: ..." the object is A under L. A placement without a name appears under the
    // last part of its prefab path, so props/Coin is reported as L/Coin and the absent props/Nope
    // as L/Nope.
    const Case cases[] = {
        {R"({"name": "L", "colour": 1})", "Levels/Bad: L: colour: unknown key"},
        {R"({"name": "L", "components": [{"type": "Nope"}]})",
         "Levels/Bad: L: components[0]: unknown component type 'Nope'"},
        {R"({"name": "L", "components": [{"type": "Zone", "coins": 1}]})",
         "Levels/Bad: L: Zone.coins: unknown field of Zone"},
        {R"({"name": "L", "components": [{"type": "Zone", "coin": "five"}]})",
         "Levels/Bad: L: Zone.coin: expected an int, got a string"},
        {R"({"name": "L", "children": [{"name": "A", "components": [{"type": "Zone", "respawn": "@nowhere"}]}]})",
         "Levels/Bad: L/A: Zone.respawn: no object with id 'nowhere' in this file"},
        {R"({"name": "L", "components": [{"type": "Zone", "gate": "@"}]})",
         "Levels/Bad: L: Zone.gate: '@' does not name an object of the field's type"},
        {R"({"name": "L", "components": [{"type": "Zone", "segments": [{"length": 1}, {"length": true}]}]})",
         "Levels/Bad: L: Zone.segments[1].length: expected a float, got a bool"},
        {R"({"name": "L", "components": [{"type": "Zone", "facing": [0, 90]}]})",
         "Levels/Bad: L: Zone.facing: expected Euler angles"},
        {R"({"name": "L", "components": [{"type": "Zone", "spawn": "asset:props/Missing"}]})",
         "Levels/Bad: L: Zone.spawn: "},
        {R"({"name": "L", "components": [{"type": "Zone", "ballTriggerEnter": [{"target": "@", "method": "Fly"}]}]})",
         "Levels/Bad: L: Zone.ballTriggerEnter[0].method: no component on 'L' has a bindable method 'Fly'"},
        {R"({"name": "L", "components": [{"type": "Gate"}, {"type": "Zone", "ballTriggerEnter": [{"target": "@:Gate", "method": "SetSpeed", "arg": "fast"}]}]})",
         "Levels/Bad: L: Zone.ballTriggerEnter[0].arg: method 'SetSpeed' takes a float, got a string"},
        {R"({"name": "L", "components": [{"type": "Gate"}, {"type": "Zone", "ballTriggerEnter": [{"target": "@:Gate", "method": "SetSpeed"}]}]})",
         "give it an \"arg\""},
        {R"({"name": "L", "children": [{"prefab": "props/Coin", "overrides": {"Gate": {"isOpen": 3}}}]})",
         "Levels/Bad: L/Coin: overrides.Gate.isOpen: expected a bool"},
        {R"({"name": "L", "children": [{"prefab": "props/Coin", "overrides": {"Level": {}}}]})",
         "Levels/Bad: L/Coin: overrides.Level: the placed prefab's root has no registered component Level"},
        {R"({"name": "L", "children": [{"prefab": "props/Nope"}]})", "Levels/Bad: L/Nope: prefab: "},
        {R"({"name": "L", "children": [{"id": "x"}, {"id": "x"}]})", "id 'x' is used twice"},
        {R"({"name": "L", "layer": 40})", "Levels/Bad: L: layer: expected a layer number 0..31"},
        {R"([1, 2])", "Levels/Bad: <root>: expected an object node"},
    };
    Assets assets;
    for (const Case& c : cases) {
        // A fresh scene for each case, so an object count above zero can only come from this load.
        test::SceneTestContext ctx;
        // The name is used in the messages; the JSON is handed to Load directly and no such file
        // is written.
        engine::PrefabLoader loader("Levels/Bad");
        // Supplies the prefabs that a case places by path. props/Coin loads from the temporary
        // folder, while props/Nope comes back null with its reason in error.
        loader.prefabSource(
            [&](const std::string& path, std::string& error) -> std::shared_ptr<const engine::Prefab> {
                return assets.Load(path, &error);
            });
        test::LogCapture quiet;
        GameObject* root = loader.Load(Json::parse(c.json), ctx.scene());
        EXPECT_EQ(root, nullptr) << c.json;
        // Objects built before the error was found must be gone too, such as the root L when the
        // fault lies in its child A.
        EXPECT_EQ(ctx.scene().objectCount(), 0u) << c.json;
        EXPECT_NE(loader.errorText().find(c.expected), std::string::npos)
            << "json: " << c.json << "\nerrors: " << loader.errorText();
    }
}

TEST(PrefabLoad, BrokenFileThroughTheDatabaseIsAnErrorNotACrash) {
    Assets assets;
    assets.dir.Write("Levels/Broken.json", R"({"name": "B", "components": [{"type": "Zone", "coin": [1]}]})");
    // A file that places itself. Loading it has to end in an error, since following the placement
    // would go on without end.
    assets.dir.Write("Levels/Self.json", R"({"name": "S", "children": [{"prefab": "Levels/Self"}]})");
    test::LogCapture log;
    std::string error;
    EXPECT_FALSE(assets.Load("Levels/Broken", &error));
    EXPECT_NE(error.find("Levels/Broken: B: Zone.coin: expected an int"), std::string::npos) << error;
    EXPECT_FALSE(assets.Load("Levels/Self", &error));
    EXPECT_FALSE(error.empty());
}

// Covers the path that does not exist: the result is null, the error log names the path, and the
// scene stays empty.
TEST(PrefabLoad, LoadIntoBuildsAFileStraightIntoTheScene) {
    Assets assets;
    engine::AssetDatabase::ResetMain();
    test::SceneTestContext ctx;
    test::LogCapture log;
    // The main database reads the built-in asset root; an unknown path is logged, not thrown.
    EXPECT_EQ(engine::PrefabLoader::LoadInto("no/such/Scene", ctx.scene()), nullptr);
    EXPECT_TRUE(log.Contains("no/such/Scene", engine::LogLevel::Error)) << log.Dump();
    EXPECT_EQ(ctx.scene().objectCount(), 0u);
}

// Every value of a good file replaced, one at a time, by values of other kinds: each load
// either succeeds or fails cleanly with nothing left in the scene.
TEST(PrefabLoad, MutatedFilesFailCleanly) {
    Assets assets;
    const Json good = Json::parse(kLevel);
    std::vector<Json::json_pointer> paths;
    // Walks the document depth first and records a pointer to each value, containers as well as
    // leaves, parents before their children.
    struct Walk {
        static void Run(const Json& j, const Json::json_pointer& at, std::vector<Json::json_pointer>& out) {
            out.push_back(at);
            if (j.is_object())
                for (auto it = j.begin(); it != j.end(); ++it) Run(it.value(), at / it.key(), out);
            else if (j.is_array())
                for (std::size_t i = 0; i < j.size(); ++i) Run(j[i], at / i, out);
        }
    };
    // Starts from the empty pointer, which means the whole document, so the root itself is also
    // replaced in one round.
    Walk::Run(good, Json::json_pointer(), paths);
    // Wrong kinds of value, plus strings that look right but lead nowhere, such as a reference to
    // a component that does not exist. The last entry becomes an object, {"type": "Zone"}, because
    // a braced list of pairs with string keys does so in this library.
    const Json replacements[] = {nullptr,
                                 7,
                                 -1.5,
                                 true,
                                 "@",
                                 "@start:Nope",
                                 "asset:../../etc/passwd",
                                 "",
                                 Json::array(),
                                 Json::array({1, "x"}),
                                 Json::object(),
                                 Json{{"type", "Zone"}}};
    int loaded = 0, failed = 0;
    for (const auto& path : paths) {
        for (const Json& r : replacements) {
            // Starts from the good document each time, so exactly one value differs from it.
            Json bad = good;
            bad[path] = r;
            test::SceneTestContext ctx;
            test::LogCapture quiet;
            engine::PrefabLoader loader("Levels/Mutant");
            loader.prefabSource(
                [&](const std::string& p, std::string& error) -> std::shared_ptr<const engine::Prefab> {
                    return assets.Load(p, &error);
                });
            GameObject* root = loader.Load(bad, ctx.scene());
            if (root) {
                ++loaded;
                // A returned root means a load without errors; a partly built result with errors
                // listed is not allowed.
                EXPECT_TRUE(loader.errors().empty());
            } else {
                ++failed;
                EXPECT_EQ(ctx.scene().objectCount(), 0u) << path.to_string() << " = " << r.dump();
                EXPECT_FALSE(loader.errors().empty());
            }
        }
    }
    // Both counts must be above zero; otherwise one branch of the loop was never reached and its
    // checks proved nothing.
    EXPECT_GT(failed, 0);
    EXPECT_GT(loaded, 0);  // some values of other kinds are fine (a null reference, a number for a float)
}

TEST(PrefabLoad, DeepNestingIsRefused) {
    // Built from the inside out: the empty object is the innermost node, and each pass wraps it as
    // the only child of a new parent, ending five levels past the limit.
    Json node = Json::object();
    // Tied to the loader's own constant, so the test still goes past the limit if that value
    // changes.
    for (int i = 0; i < engine::PrefabLoader::kMaxDepth + 5; ++i)
        node = Json{{"children", Json::array({node})}};
    test::SceneTestContext ctx;
    engine::PrefabLoader loader("Levels/Deep");
    EXPECT_EQ(loader.Load(node, ctx.scene()), nullptr);
    EXPECT_NE(loader.errorText().find("nest deeper"), std::string::npos);
    EXPECT_EQ(ctx.scene().objectCount(), 0u);
}

}  // namespace
