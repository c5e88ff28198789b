/*
 * Keeps the parent and child links of the hierarchy and turns local poses into world ones. Setters
 * store local values and mark the subtree stale; the next world read rebuilds the matrix and
 * rotation, going up through stale parents first. World setters convert into the parent's space
 * and then go through the local setters, so staleness is tracked in one place. Moving a node to
 * another parent also raises the content counters on both ancestor chains, tells the components
 * concerned and refreshes activation through the scene.
 */
#include "engine/scene/Transform.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

void Transform::MarkDirty() {
    // A stale node whose count nobody has read since it went stale has already moved on. Its
    // matrix being stale is not enough: a root read through position() alone stays stale for
    // good, and its moves went uncounted (a floor moved by code stayed where it was in physics).
    if (_worldDirty && !_changesSeen) return;
    // The count tells that something moved, not how often. From 0, two moves with no read between
    // them give 1; after changes() is read, the next move gives 2.
    _worldDirty = true;
    _changesSeen = false;
    ++_changes;
    for (Transform* c : _children) c->MarkDirty();
}

// Climbs to the root, since every ancestor's subtree contains the change. The count is raised
// before the sleepers wake, so a woken component that compares counts sees the new one.
void Transform::MarkContentChanged() {
    for (Transform* t = this; t; t = t->_parent) {
        ++t->_contentChanges;
        if (!t->_contentSleepers.empty()) t->_contentSleepers.WakeAll();
    }
}

// Good for one wake: WakeAll empties the list, so a component that goes back to sleep has to
// register again.
void Transform::WakeOnContentChange(Component* sleeper) { _contentSleepers.Add(sleeper); }

const Matrix4x4& Transform::WorldMatrix() const {
    if (_worldDirty) {
        Matrix4x4 local = Matrix4x4::TRS(_localPosition, _localRotation, _localScale);
        if (_parent) {
            // The parent goes on the left, so a point passes through the local transform first.
            // The call also refreshes a stale parent.
            _world = _parent->WorldMatrix() * local;
            // Rotation is composed separately from the matrix, which keeps scale out of it.
            _worldRotation = _parent->WorldRotation() * _localRotation;
        } else {
            _world = local;
            _worldRotation = _localRotation;
        }
        _worldDirty = false;
        // Only noted here; the inverse is computed when WorldToLocal is asked for it.
        _inverseDirty = true;
    }
    return _world;
}

const Matrix4x4& Transform::WorldToLocal() const {
    // Has to come before the test below, because rebuilding the matrix is what sets _inverseDirty.
    const Matrix4x4& world = WorldMatrix();
    if (_inverseDirty) {
        _worldInverse = world.inverse();
        _inverseDirty = false;
    }
    return _worldInverse;
}

const Quaternion& Transform::WorldRotation() const {
    // Called for its side effect of refreshing _worldRotation.
    WorldMatrix();
    return _worldRotation;
}

// Needs only the parent's matrix, so reading a position neither rebuilds this node's own matrix
// nor clears its stale flag.
Vector3 Transform::position() const {
    return _parent ? _parent->WorldMatrix().MultiplyPoint3x4(_localPosition) : _localPosition;
}

void Transform::position(Vector3 v) { localPosition(_parent ? _parent->InverseTransformPoint(v) : v); }

Quaternion Transform::rotation() const { return _parent ? WorldRotation() : _localRotation; }

void Transform::rotation(Quaternion q) {
    // World rotation is parent * local, so the local one is inverse(parent) * q.
    localRotation(_parent ? Quaternion::Inverse(_parent->WorldRotation()) * q : q);
}

// Multiplies axis by axis and ignores rotation: (2, 2, 2) under (3, 1, 1) gives (6, 2, 2).
Vector3 Transform::lossyScale() const {
    return _parent ? Vector3::Scale(_parent->lossyScale(), _localScale) : _localScale;
}

// The list follows _parent as it is at the moment of the call. SetParent relies on this, calling
// it once before and once after changing _parent.
std::vector<Transform*>& Transform::SiblingList() {
    return _parent ? _parent->_children : gameObject()->scene()->_roots;
}

void Transform::SetParent(Transform* p, bool worldPositionStays) {
    if (p == _parent) return;
    // IsChildOf is true for the node itself, so making a node its own parent is refused here too.
    if (p && p->IsChildOf(this)) {
        Log::Error("Cannot make '" + name() + "' a child of its own descendant '" + p->name() + "'");
        return;
    }
    if (p && p->scene() != scene()) {
        Log::Error("Cannot parent '" + name() + "' to '" + p->name() + "' in another scene");
        return;
    }
    // Read before the links change, since afterwards these would be derived from the new parent.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();

    auto& oldList = SiblingList();
    oldList.erase(std::remove(oldList.begin(), oldList.end(), this), oldList.end());
    Transform* oldParent = _parent;
    // The old chain is told here and the new one after the move, so an ancestor common to both
    // counts twice.
    if (oldParent) oldParent->MarkContentChanged();
    _parent = p;
    SiblingList().push_back(this);
    if (_parent) _parent->MarkContentChanged();
    MarkDirty();
    NotifyHierarchyChanged(oldParent);

    if (worldPositionStays) {
        position(worldPos);
        rotation(worldRot);
        if (_parent) {
            Vector3 ps = _parent->lossyScale();
            // Undoes the parent's scale per axis: world 6 under parent 2 gives local 3. Under a
            // parent scale of 0 no local value can restore it, so the world value is used as it
            // is.
            auto div = [](float a, float b) { return b != 0.0f ? a / b : a; };
            localScale({div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)});
        } else {
            localScale(worldScale);
        }
    }
    // The new ancestors may be active where the old ones were not, or the reverse.
    if (Scene* s = scene()) s->RefreshSubtree(gameObject());
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->_parent) t = t->_parent;
    return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == ancestor) return true;
    return false;
}

Transform* Transform::GetChild(int i) const {
    if (i < 0 || i >= childCount()) {
        Log::Error("Transform child out of bounds: " + std::to_string(i) + " of '" + name() + "'");
        return nullptr;
    }
    return _children[static_cast<std::size_t>(i)];
}

int Transform::GetSiblingIndex() const {
    const auto& list = const_cast<Transform*>(this)->SiblingList();
    auto it = std::find(list.begin(), list.end(), this);
    return static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto& list = SiblingList();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    // Clamped after the removal, so the index counts the other siblings only. In A, B, C, moving A
    // to 5 clamps to 2 and gives B, C, A.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
    // The parent is unchanged; passing it as the old one would notify its components twice.
    NotifyHierarchyChanged(nullptr);
}

void Transform::NotifyHierarchyChanged(Transform* oldParent) {
    for (const auto& c : gameObject()->components()) c->OnTransformParentChanged();
    for (Transform* parent : {oldParent, _parent})
        if (parent)
            for (const auto& c : parent->gameObject()->components()) c->OnTransformChildrenChanged();
}

// The size still counts this node, so it is one too high and SetSiblingIndex clamps it.
void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(SiblingList().size())); }

// Takes the first child with a matching name at each level and never backtracks: for "a/b" with
// two children named "a", only the first is searched for "b". An empty path gives nullptr.
Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : at->_children)
            if (c->name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return at == this ? nullptr : const_cast<Transform*>(at);
}

// Takes children from the back, so A, B, C join the roots as C, B, A.
void Transform::DetachChildren() {
    while (!_children.empty()) _children.back()->SetParent(nullptr, true);
}

// Multiplying on the right turns about the node's own axes, on the left about the world's.
void Transform::Rotate(Vector3 eulers, Space relativeTo) {
    Quaternion r = Quaternion::Euler(eulers);
    if (relativeTo == Space::Self)
        localRotation(_localRotation * r);
    else
        rotation(r * rotation());
}

void Transform::Rotate(Vector3 axis, float angleDeg, Space relativeTo) {
    Quaternion r = Quaternion::AngleAxis(angleDeg, axis);
    if (relativeTo == Space::Self)
        localRotation(_localRotation * r);
    else
        rotation(r * rotation());
}

void Transform::Translate(Vector3 delta, Space relativeTo) {
    // TransformDirection ignores scale, so a Self move of length 1 covers one world unit even on a
    // scaled object.
    position(position() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::LookAt(Vector3 worldPosition, Vector3 worldUp) {
    Vector3 d = worldPosition - position();
    // Closer than about 1e-6 units there is no usable direction, and the rotation is left alone.
    if (d.sqrMagnitude() > 1e-12f) rotation(Quaternion::LookRotation(d, worldUp));
}

void Transform::LookAt(const Transform* target, Vector3 worldUp) {
    if (target) LookAt(target->position(), worldUp);
}

}  // namespace engine
