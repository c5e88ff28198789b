#pragma once
// Ties an AnimationClip to the objects it moves under one root, once, and then writes
// the clip's values at any time. Shared by the Animation player and the Animator.
//
// Bind() looks every curve's target up by path and property; curves whose object,
// component or field is missing are reported once (warning) and skipped. The rest pose
// of transforms is remembered at bind time, so a clip that animates only rotation.y keeps
// the authored x and z angles.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace engine {

class FieldOps;

class AnimationBinder {
public:
    // Binds `clip` to the hierarchy under `root`. `owner` names the player in messages.
    void Bind(std::shared_ptr<const AnimationClip> clip, Transform* root, const std::string& owner);
    const std::shared_ptr<const AnimationClip>& clip() const { return _clip; }
    bool bound() const { return _clip != nullptr; }

    // Writes every bound curve's value at clip time `t` (already wrapped).
    void Apply(float t);

private:
    struct TransformTarget {
        Ref<Transform> transform;
        Vector3 restPosition, restEuler, restScale;
        bool position = false, rotation = false, scale = false;
        Vector3 pos, euler, scl;  // this frame's values
    };
    struct Target {
        const AnimationBinding* binding = nullptr;
        int transformTarget = -1;  // index into transforms, for position/rotation/scale
        Ref<GameObject> object;    // for active
        Ref<Component> component;  // for fields
        void* field = nullptr;     // inside component
        const FieldOps* ops = nullptr;
    };

    bool BindField(Target& t, GameObject* go, const AnimatedProperty& p, std::string& why);
    void WriteField(Target& t, float value);

    std::shared_ptr<const AnimationClip> _clip;
    std::vector<TransformTarget> transforms;
    std::vector<Target> targets;
};

}  // namespace engine
