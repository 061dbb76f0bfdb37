#pragma once
// Transforms: every scene object's pose (local position, rotation, scale) and its place in the
// hierarchy (parent, children in order). Always the object's first component.
// World poses are cached and recomputed after any change of the transform or its ancestors.

#include "engine/core/component.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

#include <string_view>
#include <vector>

namespace lantern {

class Transform final : public Component {
    LANTERN_CLASS(Transform, Component)
public:
    // ---- local pose ----
    const Vector3& LocalPosition() const { return m_localPosition; }
    const Quaternion& LocalRotation() const { return m_localRotation; }
    const Vector3& LocalScale() const { return m_localScale; }
    void SetLocalPosition(const Vector3& p);
    void SetLocalRotation(const Quaternion& r);
    void SetLocalScale(const Vector3& s);
    /// Local rotation as Euler angles in degrees.
    Vector3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const Vector3& degrees);

    // ---- world pose ----
    Vector3 Position() const;
    Quaternion Rotation() const;
    /// World scale, ignoring shear from rotated non-uniform parents.
    Vector3 LossyScale() const;
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& r);
    void SetPositionAndRotation(const Vector3& p, const Quaternion& r);
    Vector3 EulerAngles() const;
    void SetEulerAngles(const Vector3& degrees);

    /// World axes of the object.
    Vector3 Forward() const;
    Vector3 Right() const;
    Vector3 Up() const;

    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const;
    Vector3 InverseTransformDirection(const Vector3& world) const;

    /// Moves by a displacement in world space (or in local axes).
    void Translate(const Vector3& delta, bool inLocalAxes = false);
    /// Rotates by Euler degrees about the local axes (or world axes).
    void Rotate(const Vector3& eulerDegrees, bool inWorldAxes = false);
    /// Turns the forward axis toward a world point, with world up.
    void LookAt(const Vector3& worldPoint, const Vector3& up = Vector3::Up());

    // ---- hierarchy ----
    Transform* Parent() const { return m_parent; }
    /// Re-parents (null: make a root). With keepWorldPose the world pose stays the same, else
    /// the local pose does. A parent in another scene moves the object into that scene.
    /// Refused (returns false, with an error line) when the parent lies below this transform.
    bool SetParent(Transform* parent, bool keepWorldPose = true);
    std::size_t ChildCount() const { return m_children.size(); }
    Transform* GetChild(std::size_t index) const { return m_children.at(index); }
    const std::vector<Transform*>& Children() const { return m_children; }
    /// The child found by a name path like "Arm/Hand"; null if none.
    Transform* Find(std::string_view path) const;
    Transform& Root();
    bool IsChildOf(const Transform& ancestor) const;
    /// Position among the siblings (among the scene's roots for a root).
    std::size_t SiblingIndex() const;
    void SetSiblingIndex(std::size_t index);
    void SetAsLastSibling();
    void SetAsFirstSibling();

private:
    friend class GameObject;
    friend class World;
    void MarkDirty();
    /// Marks this transform and every descendant dirty even where one already is (after the
    /// tree was re-linked behind the transform's back: a copy, a new parent).
    void MarkTreeDirty();
    // For the world building and freeing trees, where no moment may run and scenes are the
    // world's to keep: no pose is kept, nothing is refused.
    /// Takes `from`'s local pose as it is stored (the copy's tree is marked dirty afterwards).
    void CopyLocalPose(const Transform& from);
    /// Becomes `parent`'s last child (this transform has no parent).
    void Link(Transform& parent);
    /// Leaves its parent's children (it has a parent).
    void Unlink();
    /// Sets the local position and rotation as given and marks the tree dirty.
    void PlaceLocally(const Vector3& position, const Quaternion& rotation);
    void UpdateWorld() const;

    Vector3 m_localPosition = Vector3::Zero();
    Quaternion m_localRotation = Quaternion::Identity();
    Vector3 m_localScale = Vector3::One();
    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;

    mutable bool m_dirty = true;
    mutable Vector3 m_worldPosition;
    mutable Quaternion m_worldRotation;
    mutable Vector3 m_worldScale;
};

}  // namespace lantern
