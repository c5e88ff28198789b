#pragma once
// A keyed animation: float curves bound to properties of an object and its children,
// read from a JSON asset ("anim/ChestOpen" → anim/ChestOpen.json). Shared read-only data;
// the Animation player and the Animator apply it.
//
// Properties, on the object found by `path` ("" = the animated object, "Lid/Glow" = a
// grandchild by names):
//   position.x|y|z, rotation.x|y|z (local Euler degrees), scale.x|y|z   local transform
//   active                                    the object's active flag (value > 0.5)
//   <Component>.<field>                       a registered float, int or bool field
//   <Component>.<field>.r|g|b|a / .x|y|z|w    one channel of a colour or vector field
// Strings are resolved once, when the clip is loaded (kinds) and when a player binds it
// (objects), never per frame.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/assets/Asset.h"

namespace engine {

// What happens after the clip's length.
enum class AnimationWrap {
    Once = 0,          // stop at the end, keeping the end pose
    Loop = 1,          // start over
    PingPong = 2,      // run back and forth
    ClampForever = 3,  // keep playing the end pose
};

struct AnimatedProperty {
    enum class Kind { Position, Rotation, Scale, Active, Field };
    Kind kind = Kind::Position;
    int channel = 0;        // x/r = 0, y/g = 1, z/b = 2, w/a = 3; -1 for a whole field
    std::string component;  // Kind::Field: registered component type name
    std::string field;      // Kind::Field: field name

    // Parses "position.x", "active", "Image.color.a" …; false with a reason when malformed.
    static bool Parse(const std::string& text, AnimatedProperty& out, std::string& error);
    // Holds its value between keys instead of blending (flags and whole numbers).
    bool Stepped() const { return kind == Kind::Active; }
};

struct AnimationBinding {
    std::string path;
    std::string propertyName;  // as written in the file, for messages
    AnimatedProperty property;
    AnimationCurve curve;
};

class AnimationClip : public Asset {
public:
    std::string name;     // defaults to the file's name ("anim/ChestOpen" → ChestOpen)
    float length = 0.0f;  // seconds; defaults to the last key's time
    AnimationWrap wrapMode = AnimationWrap::Once;
    std::vector<AnimationBinding> curves;

    // Reads a clip; on bad content returns empty and fills `error` with the source, the
    // place in the file and what is wrong.
    //   { "name": "Open", "length": 1, "wrapMode": "Once",
    //     "curves": [ { "path": "Lid", "property": "rotation.x",
    //                   "keys": [[0, 0], [0.5, -110]], "interpolation": "smooth" } ] }
    // Keys are [time, value] pairs shaped by "interpolation" (linear by default, smooth,
    // constant) or objects {"time", "value", "inTangent", "outTangent"}.
    static std::shared_ptr<AnimationClip> FromJson(const nlohmann::json& j, const std::string& source,
                                                   std::string& error);

    // Clip time for a play time, by the wrap mode (Once and ClampForever hold the end).
    float WrapTime(float time) const;
};

}  // namespace engine
