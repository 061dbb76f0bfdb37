#pragma once
// Mesh colliders: a triangle list.

#include "engine/physics/collider.h"

#include <vector>

namespace lantern {

/// A triangle mesh in the object's local space. Scene fields: "vertices" (a list of [x, y, z]),
/// "triangles" (a list of vertex indices, three per triangle), "center", "isTrigger".
/// Seen from the front, a triangle's corners run clockwise. A static mesh collider uses the
/// triangles as they are; one that belongs to a rigid body (kinematic or dynamic), or is a
/// trigger on a body, uses the convex hull of its vertices. Triangles with an index outside
/// the vertex list are left out (with one error line when the collider is built).
class MeshCollider final : public Collider {
    LANTERN_CLASS(MeshCollider, Collider)
public:
    const std::vector<Vector3>& Vertices() const { return m_vertices; }
    const std::vector<int>& Triangles() const { return m_triangles; }
    /// Replaces the mesh (for example with a renderer's mesh).
    void SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles);
    ColliderShape Shape() const override;

private:
    std::vector<Vector3> m_vertices;
    std::vector<int> m_triangles;
};

}  // namespace lantern
