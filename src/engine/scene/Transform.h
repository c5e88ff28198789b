#pragma once
#include <cstdint>
// Transform: position, rotation and scale of a GameObject relative to its parent, and the
// ordered list of its children. Every GameObject has exactly one, at component index 0.
// World values are derived from the parent chain on demand. Units are world units and
// degrees; rotations are unit quaternions (Euler order z, then x, then y).
#include <string_view>
#include <vector>

#include "engine/core/Matrix4x4.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/UpdateSleepers.h"

namespace engine {

enum class Space { World, Self };

class Transform final : public Component {
public:
    Vector3 localPosition() const { return _localPosition; }
    void localPosition(Vector3 v) {
        _localPosition = v;
        MarkDirty();
    }
    Quaternion localRotation() const { return _localRotation; }
    void localRotation(Quaternion q) {
        _localRotation = q.normalized();
        MarkDirty();
    }
    Vector3 localScale() const { return _localScale; }
    void localScale(Vector3 v) {
        _localScale = v;
        MarkDirty();
    }
    Vector3 localEulerAngles() const { return _localRotation.eulerAngles(); }
    void localEulerAngles(Vector3 e) { localRotation(Quaternion::Euler(e)); }

    Vector3 position() const;
    void position(Vector3 v);
    Quaternion rotation() const;
    void rotation(Quaternion q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void eulerAngles(Vector3 e) { rotation(Quaternion::Euler(e)); }
    // World scale, approximate under rotated non-uniform parents.
    Vector3 lossyScale() const;
    void SetPositionAndRotation(Vector3 p, Quaternion q) {
        position(p);
        rotation(q);
    }
    void SetLocalPositionAndRotation(Vector3 p, Quaternion q) {
        localPosition(p);
        localRotation(q);
    }

    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    Vector3 forward() const { return rotation() * Vector3::forward(); }
    void right(Vector3 v) { rotation(Quaternion::FromToRotation(Vector3::right(), v)); }
    void up(Vector3 v) { rotation(Quaternion::FromToRotation(Vector3::up(), v)); }
    void forward(Vector3 v) { rotation(Quaternion::LookRotation(v)); }

    Transform* parent() const { return _parent; }
    // Same as SetParent(p, true).
    void parent(Transform* p) { SetParent(p, true); }
    // Moves this object under p (nullptr: to the scene's roots), as the last child. With
    // worldPositionStays the world position, rotation and scale are kept, else the local
    // ones. A parent inside this object's own subtree or in another scene is refused (logged).
    void SetParent(Transform* p, bool worldPositionStays = true);
    Transform* root() const;
    bool IsChildOf(const Transform* ancestor) const;  // true for itself too
    int childCount() const { return static_cast<int>(_children.size()); }
    // Child i, or nullptr (logged) when i is out of range.
    Transform* GetChild(int i) const;
    const std::vector<Transform*>& children() const { return _children; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // Descendant by name path "a/b/c" (direct children first level); nullptr when absent.
    Transform* Find(std::string_view path) const;
    void DetachChildren();

    Vector3 TransformPoint(Vector3 p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
    Vector3 InverseTransformPoint(Vector3 p) const { return WorldToLocal().MultiplyPoint3x4(p); }
    // Rotation only (length kept).
    Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(rotation()) * d; }
    // Rotation and scale, no translation.
    Vector3 TransformVector(Vector3 v) const { return localToWorldMatrix().MultiplyVector(v); }
    Vector3 InverseTransformVector(Vector3 v) const { return WorldToLocal().MultiplyVector(v); }

    // Rotates by Euler angles (degrees) about local axes (Self) or world axes (World).
    void Rotate(Vector3 eulers, Space relativeTo = Space::Self);
    void Rotate(float x, float y, float z, Space relativeTo = Space::Self) {
        Rotate(Vector3(x, y, z), relativeTo);
    }
    void Rotate(Vector3 axis, float angleDeg, Space relativeTo);
    void Translate(Vector3 delta, Space relativeTo = Space::Self);
    void LookAt(Vector3 worldPosition, Vector3 worldUp = Vector3::up());
    void LookAt(const Transform* target, Vector3 worldUp = Vector3::up());

    Matrix4x4 localToWorldMatrix() const { return WorldMatrix(); }

    // Moves when the world pose may have changed (this transform's or an ancestor's local
    // pose, or its parent): whoever copies the pose elsewhere compares it with the value it
    // saw last and skips the copy when nothing moved.
    std::uint64_t changes() const {
        _changesSeen = true;
        return _changes;
    }
    // Moves when what the subtree holds may have changed: an object joined or left it, or a
    // component was added to one of its objects. Whoever keeps a list gathered from the
    // subtree (the renderers under an animation) gathers it again when this moved.
    std::uint64_t contentChanges() const { return _contentChanges; }
    // Wakes sleeper's Update (Scene::WakeUpdate) the next time contentChanges() moves, so a
    // component asleep on a list gathered from the subtree hears when to gather it again.
    void WakeOnContentChange(Component* sleeper);
    // Kept until the object or a parent moves: placing a body by its world position every
    // step inverts its parent's matrix once, not every time.
    Matrix4x4 worldToLocalMatrix() const { return WorldToLocal(); }

private:
    friend class GameObject;
    friend class Scene;
    std::vector<Transform*>& SiblingList();
    // World matrix and rotation are cached; any local change marks this subtree stale.
    // A stale node's descendants are always stale too, so marking stops at stale nodes.
    void MarkDirty();
    // Tells this object's components and those of its old and new parent.
    void NotifyHierarchyChanged(Transform* oldParent);
    // This node and every ancestor: their subtrees' content changed.
    void MarkContentChanged();
    const Matrix4x4& WorldMatrix() const;
    const Matrix4x4& WorldToLocal() const;
    const Quaternion& WorldRotation() const;

    Vector3 _localPosition;
    Quaternion _localRotation;
    Vector3 _localScale = Vector3::one();
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    mutable Matrix4x4 _world;
    mutable Quaternion _worldRotation;
    mutable bool _worldDirty = true;
    mutable bool _inverseDirty = true;  // _worldInverse is not _world's inverse
    mutable Matrix4x4 _worldInverse;
    std::uint64_t _changes = 0;
    mutable bool _changesSeen = false;  // changes() was read since it last moved
    std::uint64_t _contentChanges = 0;
    UpdateSleepers _contentSleepers;
};

}  // namespace engine
