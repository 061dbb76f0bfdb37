/*
 * Stores each object's local pose and derives its world pose only when asked. Setters write local
 * values and mark the subtree dirty; world getters go through UpdateWorld, which rebuilds the
 * cached pose from the nearest clean ancestor down. World-space setters first convert their input
 * into the parent's space, so the local pose stays the single source of truth. Hierarchy edits
 * announce themselves with StructureChanged before touching a list, and must keep the parent
 * pointer and the parent's child list (or the scene's root list) in agreement.
 */
#include "engine/core/transform.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"

#include <algorithm>

namespace lantern {

void Transform::Bind(TypeBuilder<Transform>& type) { type.Name("Lantern.Transform"); }

// Invariant: the descendants of a dirty transform are dirty (world poses are recomputed top
// down), so marking can stop at a transform that is dirty already.
void Transform::MarkDirty() {
    // Counted before the early return, so a change to an already dirty transform still registers.
    // A clean parent with two clean leaves adds 3 on the first change and 1 on the next.
    ++GetGameObject().GetWorld().m_changeCount;
    if (m_dirty) return;
    m_dirty = true;
    for (Transform* c : m_children) c->MarkDirty();
}

void Transform::MarkTreeDirty() {
    // Clearing the flag gets MarkDirty past its early return, so it visits the children even when
    // this transform was dirty and they were not.
    m_dirty = false;
    MarkDirty();
}

void Transform::CopyLocalPose(const Transform& from) {
    m_localPosition = from.m_localPosition;
    m_localRotation = from.m_localRotation;
    m_localScale = from.m_localScale;
}

// Writes only the two links. Scene, root list and dirty flags are left alone, so a world pose
// cached earlier stays in use until the tree is marked dirty.
void Transform::Link(Transform& parent) {
    GetGameObject().GetWorld().StructureChanged();
    m_parent = &parent;
    parent.m_children.push_back(this);
}

void Transform::Unlink() {
    GetGameObject().GetWorld().StructureChanged();
    auto& siblings = m_parent->m_children;
    // The erase relies on the parent's list holding this transform. The order of the other
    // siblings is kept.
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    m_parent = nullptr;
}

// Unlike SetLocalRotation, stores the rotation without normalizing it.
void Transform::PlaceLocally(const Vector3& position, const Quaternion& rotation) {
    m_localPosition = position;
    m_localRotation = rotation;
    MarkTreeDirty();
}

void Transform::UpdateWorld() const {
    if (!m_dirty) return;
    if (m_parent) {
        // The recursion ends at the first clean ancestor, above which everything is clean too.
        m_parent->UpdateWorld();
        // The offset is scaled, then rotated, then moved. With an unrotated parent at (10,0,0) and
        // scale 2, local (1,0,0) becomes world (12,0,0), and a local scale of 3 becomes 6.
        const Vector3 scaled = Vector3::Scale(m_parent->m_worldScale, m_localPosition);
        m_worldPosition = m_parent->m_worldPosition + m_parent->m_worldRotation * scaled;
        m_worldRotation = m_parent->m_worldRotation * m_localRotation;
        m_worldScale = Vector3::Scale(m_parent->m_worldScale, m_localScale);
    } else {
        m_worldPosition = m_localPosition;
        m_worldRotation = m_localRotation;
        m_worldScale = m_localScale;
    }
    m_dirty = false;
}

void Transform::SetLocalPosition(const Vector3& p) {
    m_localPosition = p;
    MarkDirty();
}
void Transform::SetLocalRotation(const Quaternion& r) {
    // Normalized because rotations are multiplied down the hierarchy, where a length other than 1
    // would build up.
    m_localRotation = r.Normalized();
    MarkDirty();
}
void Transform::SetLocalScale(const Vector3& s) {
    m_localScale = s;
    MarkDirty();
}
Vector3 Transform::LocalEulerAngles() const { return m_localRotation.EulerAngles(); }
void Transform::SetLocalEulerAngles(const Vector3& d) {
    SetLocalRotation(Quaternion::Euler(d.x, d.y, d.z));
}

Vector3 Transform::Position() const {
    UpdateWorld();
    return m_worldPosition;
}
Quaternion Transform::Rotation() const {
    UpdateWorld();
    return m_worldRotation;
}
Vector3 Transform::LossyScale() const {
    UpdateWorld();
    return m_worldScale;
}

// An axis with zero scale cannot be undone, so it yields 0 instead of infinity or NaN: (6,4,5) by
// (2,0,5) gives (3,0,1).
static Vector3 SafeDivide(const Vector3& v, const Vector3& s) {
    return Vector3(s.x != 0 ? v.x / s.x : 0, s.y != 0 ? v.y / s.y : 0, s.z != 0 ? v.z / s.z : 0);
}

void Transform::SetPosition(const Vector3& p) {
    if (m_parent) {
        // The parent's cached fields are read directly below, so they must be brought up to date
        // first.
        m_parent->UpdateWorld();
        const Vector3 local =
            Quaternion::Inverse(m_parent->m_worldRotation) * (p - m_parent->m_worldPosition);
        SetLocalPosition(SafeDivide(local, m_parent->m_worldScale));
    } else {
        SetLocalPosition(p);
    }
}
void Transform::SetRotation(const Quaternion& r) {
    if (m_parent) {
        SetLocalRotation(Quaternion::Inverse(m_parent->Rotation()) * r);
    } else {
        SetLocalRotation(r);
    }
}
// Either order gives the same pose, since neither conversion reads this object's own world pose.
void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& r) {
    SetPosition(p);
    SetRotation(r);
}
Vector3 Transform::EulerAngles() const { return Rotation().EulerAngles(); }
void Transform::SetEulerAngles(const Vector3& d) { SetRotation(Quaternion::Euler(d.x, d.y, d.z)); }

Vector3 Transform::Forward() const { return Rotation() * Vector3::Forward(); }
Vector3 Transform::Right() const { return Rotation() * Vector3::Right(); }
Vector3 Transform::Up() const { return Rotation() * Vector3::Up(); }

Vector3 Transform::TransformPoint(const Vector3& local) const {
    UpdateWorld();
    return m_worldPosition + m_worldRotation * Vector3::Scale(m_worldScale, local);
}
Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    UpdateWorld();
    return SafeDivide(Quaternion::Inverse(m_worldRotation) * (world - m_worldPosition),
                      m_worldScale);
}
// Directions ignore position and scale, unlike points, so their length is kept.
Vector3 Transform::TransformDirection(const Vector3& local) const { return Rotation() * local; }
Vector3 Transform::InverseTransformDirection(const Vector3& world) const {
    return Quaternion::Inverse(Rotation()) * world;
}

// Local axes only turn the displacement; the object's scale does not stretch it.
void Transform::Translate(const Vector3& delta, bool inLocalAxes) {
    SetPosition(Position() + (inLocalAxes ? Rotation() * delta : delta));
}
void Transform::Rotate(const Vector3& e, bool inWorldAxes) {
    const Quaternion q = Quaternion::Euler(e.x, e.y, e.z);
    if (inWorldAxes) {
        // Multiplying on the left turns about world axes, on the right about the object's own.
        SetRotation(q * Rotation());
    } else {
        SetLocalRotation(m_localRotation * q);
    }
}
void Transform::LookAt(const Vector3& worldPoint, const Vector3& up) {
    const Vector3 dir = worldPoint - Position();
    // The limit is on the squared length, about a millionth of a unit. So near a point there is no
    // usable direction, and the rotation stays as it is.
    if (dir.SqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, up));
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    // Starts at this transform, so it counts as its own child; SetParent relies on that to refuse
    // a transform as its own parent.
    for (const Transform* t = this; t; t = t->m_parent) {
        if (t == &ancestor) return true;
    }
    return false;
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->m_parent) t = t->m_parent;
    return *t;
}

Transform* Transform::Find(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (Transform* c : m_children) {
        if (c->GetGameObject().Name() == head) {
            if (slash == std::string_view::npos) return c;
            // A failed branch does not end the search. For "Arm/Hand", a first "Arm" without a
            // "Hand" is passed over and the next sibling named "Arm" is tried.
            if (Transform* found = c->Find(path.substr(slash + 1))) return found;
        }
    }
    return nullptr;
}

bool Transform::SetParent(Transform* parent, bool keepWorldPose) {
    // Keeping the same parent succeeds at once and leaves the sibling order alone.
    if (parent == m_parent) return true;
    GameObject& self = GetGameObject();
    // The tree being destroyed is freed as it was when its destruction began: nothing moves
    // out of it (it would be freed under its new parent) or into it (it would be left holding a
    // freed parent).
    GameObject* tearingDown = self.m_tearingDown ? &self : nullptr;
    if (parent && parent->GetGameObject().m_tearingDown) tearingDown = &parent->GetGameObject();
    if (tearingDown) {
        Log::Error("[Transform.SetParent] '{0}' cannot be moved: '{1}' is being destroyed",
                   self.Name(), tearingDown->Name());
        return false;
    }
    if (parent && parent->IsChildOf(*this)) {
        Log::Error("[Transform.SetParent] '{0}' cannot be put under its own descendant '{1}'",
                   self.Name(), parent->GetGameObject().Name());
        return false;
    }
    // The world pose must be read while the old parent is still linked.
    const Vector3 worldPos = Position();
    const Quaternion worldRot = Rotation();
    const Vector3 worldScale = LossyScale();

    World& world = self.GetWorld();
    world.StructureChanged();
    if (m_parent) {
        auto& siblings = m_parent->m_children;
        siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    } else {
        world.RemoveRoot(self);
    }
    m_parent = parent;
    // An object that becomes a root stays in its current scene.
    Scene* scene = parent ? parent->GetGameObject().m_scene : self.m_scene;
    if (parent) {
        parent->m_children.push_back(this);
    } else if (scene) {
        world.AddRoot(*scene, self);
    }
    world.PendingDestructionFollowsMove(self);
    // The whole subtree follows its new parent into its scene.
    if (parent && scene != self.m_scene) {
        std::vector<Transform*> stack{this};
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            t->GetGameObject().m_scene = scene;
            for (Transform* c : t->m_children) stack.push_back(c);
        }
    }

    if (keepWorldPose) {
        m_dirty = true;
        if (parent) {
            const Quaternion parentRot = parent->Rotation();
            const Vector3 parentScale = parent->LossyScale();
            // Solves UpdateWorld for the local values. World position 12 and scale 4 under an
            // unrotated parent at 10 with scale 2 give local position 1 and scale 2.
            m_localRotation = (Quaternion::Inverse(parentRot) * worldRot).Normalized();
            m_localPosition = SafeDivide(
                Quaternion::Inverse(parentRot) * (worldPos - parent->Position()), parentScale);
            m_localScale = SafeDivide(worldScale, parentScale);
        } else {
            m_localPosition = worldPos;
            m_localRotation = worldRot;
            m_localScale = worldScale;
        }
    }
    // With the flag still set, MarkDirty would stop here and descendants would keep world poses
    // from the old parent.
    m_dirty = false;
    MarkDirty();
    // Runs last, once links, scene and pose are final.
    world.UpdateActivation(self);
    return true;
}

std::size_t Transform::SiblingIndex() const {
    const GameObject& self = GetGameObject();
    const std::vector<Transform*>* siblings = m_parent ? &m_parent->m_children : nullptr;
    if (siblings) {
        return static_cast<std::size_t>(std::find(siblings->begin(), siblings->end(), this) -
                                        siblings->begin());
    }
    // A root outside any scene has no siblings to count.
    if (!self.m_scene) return 0;
    const auto& roots = self.m_scene->m_roots;
    return static_cast<std::size_t>(std::find(roots.begin(), roots.end(), &self) - roots.begin());
}

void Transform::SetSiblingIndex(std::size_t index) {
    GameObject& self = GetGameObject();
    self.GetWorld().StructureChanged();
    if (m_parent) {
        auto& s = m_parent->m_children;
        s.erase(std::find(s.begin(), s.end(), this));
        // The index is clamped after the removal, so it means the final place. Moving A to 2 in A,
        // B, C leaves B, C, then gives B, C, A.
        s.insert(s.begin() + static_cast<std::ptrdiff_t>(std::min(index, s.size())), this);
    } else if (self.m_scene) {
        auto& s = self.m_scene->m_roots;
        s.erase(std::find(s.begin(), s.end(), &self));
        s.insert(s.begin() + static_cast<std::ptrdiff_t>(std::min(index, s.size())), &self);
    }
}
// The cast gives the largest size_t, which the clamp turns into the end of the list.
void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<std::size_t>(-1)); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

}  // namespace lantern
