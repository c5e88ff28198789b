/*
 * Reads an animation state machine from JSON, checks it, and registers that reader as the loader
 * for its asset kind. FromJson goes through parameters, then states, then transitions, because
 * transitions name entries of the first two and are stored with their list indices. Problems found
 * on the way are thrown as a Failure with their place in the document and turned into one error
 * string at the end. A caller therefore gets a complete controller or none, and Animator can use
 * the stored indices without checking them again.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/AssetError.h"
#include "engine/assets/AssetRegistry.h"

namespace engine {

namespace {

// Not derived from std::exception, so FromJson can catch it apart from library and loader errors
// and add the place to the message.
struct Failure {
    std::string where, what;
};

// An absent optional key gives an empty string, but a present key of the wrong type fails even
// when optional. `contains` is false on a value that isn't an object, so a list entry of 5 is
// reported as a missing key.
std::string Str(const nlohmann::json& j, const char* key, const std::string& where, bool required = true) {
    if (!j.contains(key)) {
        if (required) throw Failure{where + "." + key, "missing"};
        return {};
    }
    if (!j[key].is_string()) throw Failure{where + "." + key, "expected a string"};
    return j[key].get<std::string>();
}

// The fallback covers an absent key; an explicit null or a string is an error.
float Num(const nlohmann::json& j, const char* key, const std::string& where, float fallback) {
    if (!j.contains(key)) return fallback;
    if (!j[key].is_number()) throw Failure{where + "." + key, "expected a number"};
    return j[key].get<float>();
}

}  // namespace

// Exact, case-sensitive search from the front. The index stays valid as long as the list isn't
// reordered, which the transitions rely on.
int AnimatorController::FindState(const std::string& name) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return int(i);
    return -1;
}

int AnimatorController::FindParameter(const std::string& name) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return int(i);
    return -1;
}

// On success `error` is left untouched, so tell failure by the empty result.
std::shared_ptr<AnimatorController> AnimatorController::FromJson(const nlohmann::json& j,
                                                                 const std::string& source,
                                                                 const ClipLoader& loadClip,
                                                                 std::string& error) {
    auto c = std::make_shared<AnimatorController>();
    try {
        if (!j.is_object()) throw Failure{"top level", "expected an object"};
        // Gives a reference into `j`, so absent lists need a lasting empty array to refer to. An
        // absent list counts as empty, while one of another type is refused.
        auto list = [&](const char* key) -> const nlohmann::json& {
            static const nlohmann::json empty = nlohmann::json::array();
            if (!j.contains(key)) return empty;
            if (!j[key].is_array()) throw Failure{key, "expected a list"};
            return j[key];
        };
        const auto& params = list("parameters");
        for (std::size_t i = 0; i < params.size(); ++i) {
            std::string where = "parameters[" + std::to_string(i) + "]";
            AnimatorParameter p;
            p.name = Str(params[i], "name", where);
            std::string type = Str(params[i], "type", where);
            if (type == "Float")
                p.type = AnimatorParameter::Type::Float;
            else if (type == "Int")
                p.type = AnimatorParameter::Type::Int;
            else if (type == "Bool")
                p.type = AnimatorParameter::Type::Bool;
            else if (type == "Trigger")
                p.type = AnimatorParameter::Type::Trigger;
            else
                throw Failure{where + ".type", "expected Float, Int, Bool or Trigger"};
            // true and false are stored as 1 and 0, whatever the parameter's type. A number is
            // accepted as well, and a missing default gives 0.
            if (params[i].contains("default") && params[i]["default"].is_boolean())
                p.defaultValue = params[i]["default"].get<bool>() ? 1.0f : 0.0f;
            else
                p.defaultValue = Num(params[i], "default", where, 0.0f);
            // Lookup by name stops at the first match, so a second parameter of the same name
            // could not be reached.
            if (c->FindParameter(p.name) >= 0)
                throw Failure{where + ".name", "'" + p.name + "' is already a parameter"};
            c->parameters.push_back(p);
        }

        const auto& states = list("states");
        if (states.empty()) throw Failure{"states", "expected at least one state"};
        for (std::size_t i = 0; i < states.size(); ++i) {
            std::string where = "states[" + std::to_string(i) + "]";
            AnimatorState s;
            s.name = Str(states[i], "name", where);
            // A state of this name could not be told from the wildcard in a transition's "from".
            if (s.name == "Any")
                throw Failure{where + ".name", "'Any' stands for every state in transitions"};
            if (c->FindState(s.name) >= 0)
                throw Failure{where + ".name", "'" + s.name + "' is already a state"};
            std::string clip = Str(states[i], "clip", where, false);
            // A missing "clip" and an empty string both leave the state without a clip.
            if (!clip.empty()) {
                s.clip = loadClip(clip);
                // Covers a loader that returns empty; one that throws a std::exception ends in the
                // second catch below.
                if (!s.clip) throw Failure{where + ".clip", "'" + clip + "' did not load"};
            }
            s.speed = Num(states[i], "speed", where, 1.0f);
            c->states.push_back(std::move(s));
        }
        // Without the key the index stays 0, the first state, which exists because an empty list
        // was refused above.
        if (j.contains("defaultState")) {
            std::string name = Str(j, "defaultState", "top level");
            c->defaultState = c->FindState(name);
            if (c->defaultState < 0) throw Failure{"defaultState", "no state named '" + name + "'"};
        }

        const auto& transitions = list("transitions");
        for (std::size_t i = 0; i < transitions.size(); ++i) {
            std::string where = "transitions[" + std::to_string(i) + "]";
            const auto& tj = transitions[i];
            AnimatorTransition t;
            std::string from = Str(tj, "from", where), to = Str(tj, "to", where);
            // −1 stands for both "Any" and a failed search, so the next check looks at the name
            // too. Otherwise a misspelt state would turn into a transition from any state.
            t.from = from == "Any" ? -1 : c->FindState(from);
            if (from != "Any" && t.from < 0) throw Failure{where + ".from", "no state named '" + from + "'"};
            t.to = c->FindState(to);
            if (t.to < 0) throw Failure{where + ".to", "no state named '" + to + "'"};
            // The key's presence is what counts: "exitTime": 0 sets the flag. Without the key,
            // exitTime holds 1 but Animator doesn't look at it.
            t.hasExitTime = tj.contains("exitTime");
            t.exitTime = Num(tj, "exitTime", where, 1.0f);
            if (tj.contains("conditions") && !tj["conditions"].is_array())
                throw Failure{where + ".conditions", "expected a list"};
            if (tj.contains("conditions")) {
                for (std::size_t k = 0; k < tj["conditions"].size(); ++k) {
                    std::string cw = where + ".conditions[" + std::to_string(k) + "]";
                    const auto& cj = tj["conditions"][k];
                    AnimatorCondition cond;
                    std::string name = Str(cj, "parameter", cw);
                    cond.parameter = c->FindParameter(name);
                    if (cond.parameter < 0)
                        throw Failure{cw + ".parameter", "no parameter named '" + name + "'"};
                    // A condition with just a parameter name tests that it is set, which is the
                    // short form for triggers and bools.
                    std::string mode = cj.contains("mode") ? Str(cj, "mode", cw) : "If";
                    using M = AnimatorCondition::Mode;
                    if (mode == "If")
                        cond.mode = M::If;
                    else if (mode == "IfNot")
                        cond.mode = M::IfNot;
                    else if (mode == "Greater")
                        cond.mode = M::Greater;
                    else if (mode == "Less")
                        cond.mode = M::Less;
                    else if (mode == "Equals")
                        cond.mode = M::Equals;
                    else if (mode == "NotEqual")
                        cond.mode = M::NotEqual;
                    else
                        throw Failure{cw + ".mode", "expected If, IfNot, Greater, Less, Equals or NotEqual"};
                    // Read for any mode, though If and IfNot don't use it in Animator::Holds.
                    cond.threshold = Num(cj, "threshold", cw, 0.0f);
                    t.conditions.push_back(cond);
                }
            }
            if (!t.hasExitTime && t.conditions.empty())
                throw Failure{where, "needs conditions or an exitTime, or it would fire every frame"};
            c->transitions.push_back(std::move(t));
        }
    } catch (const Failure& f) {
        // Gives, for example, "anim/Chest: transitions[2].to: no state named 'Opne'".
        error = source + ": " + f.where + ": " + f.what;
        return nullptr;
    } catch (const std::exception& e) {
        error = source + ": " + e.what();
        return nullptr;
    }
    return c;
}

namespace {

// Defining this object is what hooks the loader up; nothing else in the code here calls it.
const AssetKindRegistrar kAnimatorControllerKind{[] {
    AssetRegistry::RegisterJson<AnimatorController>(
        "AnimatorController", [](const JsonReader& json, AssetLoadContext& ctx) {
            std::string error;
            // Clips are requested through the load context, and the state keeps the shared
            // pointer, so a clip stays alive as long as its controller.
            auto c = AnimatorController::FromJson(
                json.json(), ctx.path(),
                [&](const std::string& path) { return ctx.Dependency<AnimationClip>(path).shared(); }, error);
            // `error` is local, so throwing is what carries its text out of the loader; an empty
            // result would lose it.
            if (!c) throw AssetError(error);
            return c;
        });
}};

}  // namespace

}  // namespace engine
