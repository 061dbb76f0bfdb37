/*
 * Stores a mesh's vertices and triangle indices, set through scene fields or SetMesh, and lends
 * them to physics through Shape.
 */
#include "engine/physics/mesh_collider.h"

namespace lantern {

void MeshCollider::Bind(TypeBuilder<MeshCollider>& type) {
    type.Name("Lantern.MeshCollider");
    type.Field("vertices", &MeshCollider::m_vertices);
    type.Field("triangles", &MeshCollider::m_triangles);
}

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles) {
    m_vertices = std::move(vertices);
    m_triangles = std::move(triangles);
    ShapeChanged();
}

ColliderShape MeshCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Mesh;
    s.center = Center();
    // Pointers into this collider, not copies, so the ColliderShape must not outlive it.
    s.vertices = &m_vertices;
    s.triangles = &m_triangles;
    return s;
}

}  // namespace lantern
