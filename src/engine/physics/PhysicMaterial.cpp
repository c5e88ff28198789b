/*
 * Supplies the loader that turns a JSON asset of kind "PhysicMaterial" into a PhysicMaterial. It
 * is handed over through a file-scope registrar, constructed at static initialisation, so no other
 * code here calls it by name.
 */
#include "engine/physics/PhysicMaterial.h"

#include <stdexcept>

#include "engine/assets/AssetRegistry.h"

namespace engine {

namespace {

// A missing key means Average. A present one is read as a number or, failing that, as a name
// spelled exactly as below: "minimum" is refused.
PhysicMaterialCombine ReadCombine(const JsonReader& json, const char* key) {
    if (!json.Has(key)) return PhysicMaterialCombine::Average;
    const JsonReader v = json[key];
    if (v.json().is_number_integer()) {
        const int i = v.As<int>();
        if (i < 0 || i > 3) v.Fail("combine mode must be 0 to 3");
        // The cast relies on the enum's values running from 0 to 3.
        return static_cast<PhysicMaterialCombine>(i);
    }
    const std::string s = v.As<std::string>();
    if (s == "Average") return PhysicMaterialCombine::Average;
    if (s == "Multiply") return PhysicMaterialCombine::Multiply;
    if (s == "Minimum") return PhysicMaterialCombine::Minimum;
    if (s == "Maximum") return PhysicMaterialCombine::Maximum;
    // No return follows, so Fail must not come back.
    v.Fail("unknown combine mode '" + s + "' (use Average, Multiply, Minimum or Maximum)");
}

const AssetKindRegistrar registrar{[] {
    AssetRegistry::RegisterJson<PhysicMaterial>(
        "PhysicMaterial", [](const JsonReader& json, AssetLoadContext&) {
            json.ExpectOnly({"name", "dynamicFriction", "staticFriction", "bounciness", "frictionCombine",
                             "bounceCombine"});
            auto m = std::make_shared<PhysicMaterial>();
            m->name = json.Get<std::string>("name", std::string());
            // The current value serves as the fallback, so an absent key keeps the default of
            // PhysicMaterialData.
            m->data.dynamicFriction = json.Get<float>("dynamicFriction", m->data.dynamicFriction);
            m->data.staticFriction = json.Get<float>("staticFriction", m->data.staticFriction);
            m->data.bounciness = json.Get<float>("bounciness", m->data.bounciness);
            m->data.frictionCombine = ReadCombine(json, "frictionCombine");
            m->data.bounceCombine = ReadCombine(json, "bounceCombine");
            return m;
        });
}};

}  // namespace

}  // namespace engine
