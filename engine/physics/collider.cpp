/*
 * Registers colliders with the physics world and turns their shapes into world-space triangles and
 * bounds. Enabling adds a collider to the physics state, the setters report changes through
 * ShapeChanged while it is registered, and disabling or destruction removes it. For geometry, the
 * subclass's Shape() feeds LocalTriangles, and AppendTriangles places, filters and orients the
 * result; GetBounds computes movers and spheres directly and boxes in the vertices for the rest. A
 * CharacterController is singled out by dynamic_cast: it stays upright and unscaled and belongs to
 * no rigid body.
 */
#include "engine/physics/collider.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics_state.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

#include <algorithm>
#include <cmath>

namespace lantern {

void Collider::Bind(TypeBuilder<Collider>& type) {
    type.Name("Lantern.Collider");
    type.Field("center", &Collider::m_center);
    type.Field("isTrigger", &Collider::m_isTrigger);
    type.Operation("SetTrigger", &Collider::SetTrigger);
}

// The derived part is already destroyed here, so nothing reached from this call can use Shape(),
// which is pure virtual. A collider that is no longer registered has a null m_physics and skips
// the removal.
Collider::~Collider() {
    if (m_physics) m_physics->State().RemoveCollider(*this, false);
}

void Collider::OnEnable() {
    PhysicsWorld* physics = GetWorld().GetSystem<PhysicsWorld>();
    if (!physics) return;
    physics->State().AddCollider(*this);
}

void Collider::OnDisable() {
    if (m_physics) m_physics->State().RemoveCollider(*this, true);
}

void Collider::ShapeChanged() {
    if (m_physics) m_physics->State().ColliderChanged(*this);
}

void Collider::SetCenter(const Vector3& center) {
    if (m_center == center) return;
    m_center = center;
    ShapeChanged();
}

void Collider::SetTrigger(bool trigger) {
    if (m_isTrigger == trigger) return;
    m_isTrigger = trigger;
    ShapeChanged();
}

// Climbs from the collider's own object to the root and returns the first active, enabled body. A
// disabled body does not end the search: with a disabled one on this object and an active one on
// its parent, the parent's is returned.
RigidBody* Collider::AttachedRigidBody() const {
    if (dynamic_cast<const CharacterController*>(this)) return nullptr;
    for (const Transform* t = &GetTransform(); t; t = t->Parent()) {
        if (RigidBody* body = t->GetGameObject().GetComponent<RigidBody>()) {
            if (body->IsActiveAndEnabled()) return body;
        }
    }
    return nullptr;
}

// ======================================================================== tessellation

namespace {

/// Local-space triangles of a shape (before the object's transform), scaled as the object is.
void LocalTriangles(const ColliderShape& shape, std::vector<Vector3>& v, std::vector<int>& t) {
    auto tri = [&](int a, int b, int c) {
        t.push_back(a);
        t.push_back(b);
        t.push_back(c);
    };
    switch (shape.kind) {
        case ColliderShape::Kind::Box: {
            const Vector3 e = shape.halfExtents;
            for (int i = 0; i < 8; ++i) {
                // Bits 0, 1 and 2 of i pick the sign of x, y and z, so corner 5 (binary 101) is
                // (+x, -y, +z). The face table relies on this numbering: 1, 5, 7, 3 all have bit 0
                // set and form the +x face.
                v.push_back(shape.center + Vector3((i & 1) ? e.x : -e.x, (i & 2) ? e.y : -e.y,
                                                   (i & 4) ? e.z : -e.z));
            }
            // Six faces, two triangles each; orientation is fixed afterwards.
            const int faces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                     {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
            for (const auto& f : faces) {
                tri(f[0], f[1], f[2]);
                tri(f[0], f[2], f[3]);
            }
            break;
        }
        case ColliderShape::Kind::Sphere:
        case ColliderShape::Kind::Capsule: {
            // Rings of a UV sphere from pole to pole; a capsule repeats the equator and pulls
            // the two halves apart along its axis. Zero-area triangles (at the poles, and
            // between the two equators of a sphere) are dropped later.
            const int slices = 12;
            const int stacks = 8;  // even, so the equator is a ring
            const float r = shape.radius;
            // Distance from the shape's centre to each half-sphere's centre: height 2 and radius
            // 0.5 give 0.5. The clamp turns a capsule shorter than its diameter into a sphere
            // instead of crossing its halves.
            const float half = shape.kind == ColliderShape::Kind::Capsule
                                   ? std::max(0.0f, shape.height * 0.5f - r)
                                   : 0.0f;
            // An axis other than 0 or 2 means Y. The Y mapping mirrors the other two, which
            // reverses the winding; AppendTriangles evens that out.
            auto axisPoint = [&](float along, float a, float b) {
                switch (shape.axis) {
                    case 0:
                        return Vector3(along, a, b);
                    case 2:
                        return Vector3(a, b, along);
                    default:
                        return Vector3(a, along, b);
                }
            };
            const int base = static_cast<int>(v.size());
            int rings = 0;
            for (int i = 0; i <= stacks; ++i) {
                // The equator is emitted twice, first raised by half, then lowered, giving 10
                // rings for 8 stacks. The band between the two copies becomes the capsule's
                // straight side.
                const int copies = i == stacks / 2 ? 2 : 1;
                for (int k = 0; k < copies; ++k) {
                    const bool upper = i < stacks / 2 || (i == stacks / 2 && k == 0);
                    const float phi = Mathf::kPi * static_cast<float>(i) / stacks;  // 0 at the top
                    const float along = std::cos(phi) * r + (upper ? half : -half);
                    const float ring = std::sin(phi) * r;
                    for (int j = 0; j < slices; ++j) {
                        const float theta = 2.0f * Mathf::kPi * static_cast<float>(j) / slices;
                        v.push_back(shape.center + axisPoint(along, ring * std::cos(theta),
                                                             ring * std::sin(theta)));
                    }
                    ++rings;
                }
            }
            for (int i = 0; i + 1 < rings; ++i) {
                for (int j = 0; j < slices; ++j) {
                    // The modulo closes each ring, so slice 11 connects back to slice 0.
                    const int a = base + i * slices + j;
                    const int b = base + i * slices + (j + 1) % slices;
                    const int c = base + (i + 1) * slices + j;
                    const int d = base + (i + 1) * slices + (j + 1) % slices;
                    tri(a, b, d);
                    tri(a, d, c);
                }
            }
            break;
        }
        case ColliderShape::Kind::Mesh: {
            if (!shape.vertices || !shape.triangles) break;
            const int base = static_cast<int>(v.size());
            for (const Vector3& p : *shape.vertices) v.push_back(p + shape.center);
            const int count = static_cast<int>(shape.vertices->size());
            const auto& idx = *shape.triangles;
            for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
                // One bad index drops its whole triangle and keeps the rest, so no later lookup
                // reads outside the vertices.
                if (idx[i] < 0 || idx[i + 1] < 0 || idx[i + 2] < 0 || idx[i] >= count ||
                    idx[i + 1] >= count || idx[i + 2] >= count)
                    continue;
                tri(base + idx[i], base + idx[i + 1], base + idx[i + 2]);
            }
            break;
        }
    }
}

}  // namespace

void Collider::AppendTriangles(std::vector<Vector3>& vertices, std::vector<int>& triangles) const {
    std::vector<Vector3> local;
    std::vector<int> tris;
    const ColliderShape shape = Shape();
    LocalTriangles(shape, local, tris);
    const Transform& t = GetTransform();
    const bool upright = dynamic_cast<const CharacterController*>(this) != nullptr;
    const Vector3 position = t.Position();
    const Quaternion rotation = t.Rotation();
    const int base = static_cast<int>(vertices.size());
    for (const Vector3& p : local) {
        // For a mover, rotation carries only the centre offset; p - shape.center is added
        // unrotated and unscaled, which keeps the capsule vertical.
        vertices.push_back(upright ? position + rotation * shape.center + (p - shape.center)
                                   : t.TransformPoint(p));
    }
    const bool convex = shape.kind != ColliderShape::Kind::Mesh;
    const Vector3 middle =
        upright ? position + rotation * shape.center : t.TransformPoint(shape.center);
    for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
        int a = base + tris[i];
        int b = base + tris[i + 1];
        int c = base + tris[i + 2];
        const Vector3& pa = vertices[static_cast<std::size_t>(a)];
        const Vector3& pb = vertices[static_cast<std::size_t>(b)];
        const Vector3& pc = vertices[static_cast<std::size_t>(c)];
        const Vector3 n = Vector3::Cross(pb - pa, pc - pa);
        if (n.SqrMagnitude() < 1e-14f) continue;  // degenerate (the poles of a sphere)
        // For a convex shape, a normal that points towards the middle means the corners run the
        // wrong way, and swapping two of them flips it. This also covers objects mirrored by a
        // negative scale. Meshes keep their own index order, since their centre need not lie
        // inside the surface.
        if (convex && Vector3::Dot(n, (pa + pb + pc) / 3.0f - middle) < 0) std::swap(b, c);
        triangles.push_back(a);
        triangles.push_back(b);
        triangles.push_back(c);
    }
}

Bounds Collider::GetBounds() const {
    std::vector<Vector3> v;
    std::vector<int> t;
    const ColliderShape shape = Shape();
    const Transform& tr = GetTransform();
    if (dynamic_cast<const CharacterController*>(this)) {
        const Vector3 c = tr.Position() + tr.Rotation() * shape.center;
        return {c,
                Vector3(shape.radius, std::max(shape.height * 0.5f, shape.radius), shape.radius)};
    }
    if (shape.kind == ColliderShape::Kind::Sphere) {
        const Vector3 s = tr.LossyScale();
        // The largest absolute scale axis sets the radius: radius 0.5 under scale (1, -3, 2) gives
        // 1.5.
        const float r = shape.radius * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
        return {tr.TransformPoint(shape.center), Vector3(r, r, r)};
    }
    AppendTriangles(v, t);
    // A mesh without vertex or triangle data yields no vertices; a zero-size box at its centre
    // avoids calling front() on an empty vector.
    if (v.empty()) return {tr.TransformPoint(shape.center), Vector3::Zero()};
    Vector3 lo = v.front();
    Vector3 hi = v.front();
    for (const Vector3& p : v) {
        lo = Vector3::Min(lo, p);
        hi = Vector3::Max(hi, p);
    }
    return Bounds::FromMinMax(lo, hi);
}

}  // namespace lantern
