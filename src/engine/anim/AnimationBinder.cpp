/*
 * Resolves each curve of a clip to a transform slot, an object or a field address, then writes
 * sampled values through those results. Bind() discards the previous results and builds new ones;
 * Apply() reads them and does no lookup by name. Values for transforms are gathered in scratch
 * vectors and written in a last pass, while fields and active flags are written as their curve
 * comes up. Targets point into the clip's curve list, which the shared _clip keeps alive, so that
 * list must not grow or shrink while it is bound.
 */
#include "engine/anim/AnimationBinder.h"

#include <cmath>

#include "engine/core/Color.h"
#include "engine/core/Log.h"
#include "engine/reflect/FieldOps.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {

// Anything but 0 and 1 lands on z; AnimatedProperty::Parse() has already limited transform
// channels to 0, 1 and 2.
float& Channel(Vector3& v, int c) { return c == 0 ? v.x : (c == 1 ? v.y : v.z); }

template <class V>
bool SetChannel(void* field, int channel, float value) {
    V& v = *static_cast<V*>(field);
    // The size of V bounds the channel: a type made of two floats gives 8 / 4 = 2, so channel 2 is
    // refused and no memory past the field is written.
    if (channel < 0 || channel >= int(sizeof(V) / sizeof(float))) return false;
    v[channel] = value;
    return true;
}

// The type or one of its registered bases is called `name` ("Graphic.color" finds an Image).
bool IsA(const TypeInfo* type, const std::string& name) {
    // A null type skips the loop, so a component without type information matches no name.
    for (; type; type = type->base ? TypeRegistry::Find(*type->base) : nullptr)
        if (type->name == name) return true;
    return false;
}

}  // namespace

// The first component that matches by type decides: if it lacks the field, later components of the
// same type are not tried. The target is filled in on success alone; otherwise `why` carries the
// reason back to Bind().
bool AnimationBinder::BindField(Target& t, GameObject* go, const AnimatedProperty& p, std::string& why) {
    for (const auto& c : go->components()) {
        const TypeInfo* type = TypeRegistry::Of(c.get());
        if (!IsA(type, p.component)) continue;
        const FieldInfo* field = type->FindField(p.field);
        if (!field) {
            why = p.component + " has no field '" + p.field + "'";
            return false;
        }
        const FieldOps* ops = field->ops;
        bool whole = ops == OpsFor<float>() || ops == OpsFor<int>() || ops == OpsFor<bool>();
        bool channels = ops == OpsFor<Color>() || ops == OpsFor<Vector2>() || ops == OpsFor<Vector3>() ||
                        ops == OpsFor<Vector4>();
        int dims = ops == OpsFor<Vector2>() ? 2 : ops == OpsFor<Vector3>() ? 3 : 4;
        // A float, int or bool must come without a channel (-1) and a colour or vector must name
        // one it has. "z" parses to channel 2, which fits a Vector3 (dims 3) but is refused for a
        // Vector2 (dims 2).
        if (!(whole && p.channel < 0) && !(channels && p.channel >= 0 && p.channel < dims)) {
            why = p.component + "." + p.field + " is a " + ops->kindName() +
                  (channels ? " (name a channel: .r .g .b .a or .x .y .z .w)" : ", which cannot be animated");
            return false;
        }
        t.component = c.get();
        // This address lies inside the component and is good only while that component lives,
        // which is why WriteField() tests t.component before using it.
        t.field = field->access(type->fromComponent(c.get()));
        t.ops = ops;
        return true;
    }
    why = "no " + p.component + " component";
    return false;
}

void AnimationBinder::Bind(std::shared_ptr<const AnimationClip> clip, Transform* root,
                           const std::string& owner) {
    _clip = std::move(clip);
    // Old targets point into the previous clip, which the assignment above may have released, so
    // they are dropped even when the new clip or root is null.
    transforms.clear();
    targets.clear();
    if (!_clip || !root) return;
    for (const AnimationBinding& b : _clip->curves) {
        Transform* tr = b.path.empty() ? root : root->Find(b.path);
        std::string why;
        if (!tr) why = "no child '" + b.path + "'";
        Target t;
        t.binding = &b;
        if (tr) {
            switch (b.property.kind) {
                case AnimatedProperty::Kind::Position:
                case AnimatedProperty::Kind::Rotation:
                case AnimatedProperty::Kind::Scale: {
                    // Curves on the same transform share one slot. With a slot each, position.x
                    // and position.y would both write a full vector built from the rest pose, and
                    // the later write would undo the earlier one.
                    int index = -1;
                    for (std::size_t i = 0; i < transforms.size(); ++i)
                        if (transforms[i].transform.get() == tr) index = int(i);
                    if (index < 0) {
                        TransformTarget tt;
                        tt.transform = tr;
                        tt.restPosition = tr->localPosition();
                        tt.restEuler = tr->localEulerAngles();
                        tt.restScale = tr->localScale();
                        transforms.push_back(tt);
                        index = int(transforms.size()) - 1;
                    }
                    t.transformTarget = index;
                    // Taken after the push_back above, which can move the vector's elements and
                    // would leave an earlier reference dangling.
                    TransformTarget& tt = transforms[std::size_t(index)];
                    if (b.property.kind == AnimatedProperty::Kind::Position) tt.position = true;
                    if (b.property.kind == AnimatedProperty::Kind::Rotation) tt.rotation = true;
                    if (b.property.kind == AnimatedProperty::Kind::Scale) tt.scale = true;
                    break;
                }
                case AnimatedProperty::Kind::Active:
                    t.object = tr->gameObject();
                    break;
                case AnimatedProperty::Kind::Field:
                    BindField(t, tr->gameObject(), b.property, why);
                    break;
            }
        }
        // BindField()'s result is not needed above: a filled `why` marks a failed curve, whether
        // the child or the field was at fault. The other curves still bind.
        if (!why.empty()) {
            Log::Warning("Animation " + owner + ": clip '" + _clip->name + "' curve '" + b.path + ":" +
                         b.propertyName + "' skipped: " + why);
            continue;
        }
        targets.push_back(t);
    }
}

void AnimationBinder::WriteField(Target& t, float value) {
    if (!t.component) return;  // its component was destroyed
    const FieldOps* ops = t.ops;
    int ch = t.binding->property.channel;
    if (ops == OpsFor<float>())
        *static_cast<float*>(t.field) = value;
    else if (ops == OpsFor<int>())
        *static_cast<int*>(t.field) = int(std::lround(value));
    else if (ops == OpsFor<bool>())
        *static_cast<bool*>(t.field) = value > 0.5f;
    else if (ops == OpsFor<Color>()) {
        // Channel 3 falls through to alpha; BindField() let no channel above 3 pass for a colour.
        Color& c = *static_cast<Color*>(t.field);
        (ch == 0 ? c.r : ch == 1 ? c.g : ch == 2 ? c.b : c.a) = value;
    } else if (ops == OpsFor<Vector2>())
        SetChannel<Vector2>(t.field, ch, value);
    else if (ops == OpsFor<Vector3>())
        SetChannel<Vector3>(t.field, ch, value);
    else if (ops == OpsFor<Vector4>())
        SetChannel<Vector4>(t.field, ch, value);
    // Runs after each single write, so a component with r, g and b curves is validated three times
    // per Apply(), the first two times with a colour that is partly updated.
    t.component->OnValidate();
}

void AnimationBinder::Apply(float time) {
    // The pose starts from the rest values and not from the transform's present ones. Changes made
    // elsewhere to an animated vector since Bind() are therefore overwritten, including on axes
    // that have no curve.
    for (TransformTarget& tt : transforms) {
        tt.pos = tt.restPosition;
        tt.euler = tt.restEuler;
        tt.scl = tt.restScale;
    }
    for (Target& t : targets) {
        float v = t.binding->curve.Evaluate(time);
        const AnimatedProperty& p = t.binding->property;
        switch (p.kind) {
            case AnimatedProperty::Kind::Position:
                Channel(transforms[std::size_t(t.transformTarget)].pos, p.channel) = v;
                break;
            case AnimatedProperty::Kind::Rotation:
                Channel(transforms[std::size_t(t.transformTarget)].euler, p.channel) = v;
                break;
            case AnimatedProperty::Kind::Scale:
                Channel(transforms[std::size_t(t.transformTarget)].scl, p.channel) = v;
                break;
            case AnimatedProperty::Kind::Active:
                // The object may have been destroyed since Bind(). Comparing first keeps
                // SetActive() from being called again on frames where the flag stays the same.
                if (GameObject* go = t.object.get()) {
                    bool on = v > 0.5f;
                    if (go->activeSelf() != on) go->SetActive(on);
                }
                break;
            case AnimatedProperty::Kind::Field:
                WriteField(t, v);
                break;
        }
    }
    for (TransformTarget& tt : transforms) {
        Transform* tr = tt.transform.get();
        if (!tr) continue;
        // The flags limit writing to what the clip animates: a clip with position curves alone
        // leaves rotation and scale to other code.
        if (tt.position) tr->localPosition(tt.pos);
        if (tt.rotation) tr->localRotation(Quaternion::Euler(tt.euler));
        if (tt.scale) tr->localScale(tt.scl);
    }
}

}  // namespace engine
