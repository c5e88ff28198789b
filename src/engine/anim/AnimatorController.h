#pragma once
// The state machine an Animator runs, read from a JSON asset: parameters (floats, ints,
// bools, triggers), states that each play a clip, and transitions between them.
//
//   { "defaultState": "Closed",
//     "parameters": [ { "name": "Open", "type": "Trigger" },
//                     { "name": "Speed", "type": "Float", "default": 0 } ],
//     "states": [ { "name": "Closed", "clip": "anim/ChestClosed" },
//                 { "name": "Opening", "clip": "anim/ChestOpen", "speed": 1.5 } ],
//     "transitions": [
//       { "from": "Closed", "to": "Opening", "conditions": [ { "parameter": "Open" } ] },
//       { "from": "Opening", "to": "Closed", "exitTime": 1 },
//       { "from": "Any", "to": "Closed", "conditions": [
//           { "parameter": "Speed", "mode": "Less", "threshold": 0.1 } ] } ] }
//
// Condition modes: If / IfNot (bools and triggers; If is the default), Greater, Less
// (floats and ints), Equals, NotEqual (ints). A transition with "exitTime" waits until the
// state's normalised time reaches it. Transitions switch at once (no blending).
// Shared read-only data.
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/assets/Asset.h"

namespace engine {

struct AnimatorParameter {
    enum class Type { Float, Int, Bool, Trigger };
    std::string name;
    Type type = Type::Float;
    float defaultValue = 0.0f;  // bools and triggers: 0 or 1
};

struct AnimatorCondition {
    enum class Mode { If, IfNot, Greater, Less, Equals, NotEqual };
    int parameter = 0;  // index into the controller's parameters
    Mode mode = Mode::If;
    float threshold = 0.0f;
};

struct AnimatorTransition {
    int from = -1;  // state index; −1 = from any state
    int to = 0;
    bool hasExitTime = false;
    float exitTime = 1.0f;  // normalised state time
    std::vector<AnimatorCondition> conditions;
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<AnimationClip> clip;  // may be empty: a state that holds still
    float speed = 1.0f;
};

class AnimatorController : public Asset {
public:
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    int defaultState = 0;

    using ClipLoader = std::function<std::shared_ptr<AnimationClip>(const std::string& path)>;
    // Reads a controller; clips are fetched by path through `loadClip` (which throws or
    // returns empty when a clip is missing). On bad content returns empty with `error`
    // naming the source and the place.
    static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& j, const std::string& source,
                                                        const ClipLoader& loadClip, std::string& error);

    int FindState(const std::string& name) const;
    int FindParameter(const std::string& name) const;
};

}  // namespace engine
