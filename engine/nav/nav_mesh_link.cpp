/*
 * Ties a link component to the navigation system whose bake took it. Until a bake sets the system
 * pointer, enabling and disabling do nothing here, and the bake reads the link's state itself.
 */
#include "engine/nav/nav_mesh_link.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/nav/nav_mesh_system.h"

namespace lantern {

void NavMeshLink::Bind(TypeBuilder<NavMeshLink>& type) {
    type.Name("Lantern.NavMeshLink");
    type.Field("startPoint", &NavMeshLink::startPoint);
    type.Field("endPoint", &NavMeshLink::endPoint);
    type.Field("radius", &NavMeshLink::radius);
    type.Field("bidirectional", &NavMeshLink::bidirectional);
    type.Field("speed", &NavMeshLink::speed);
}

// The system holds a plain pointer to the link, which must be cleared before the object goes.
// Forgetting it also closes it in the mesh.
NavMeshLink::~NavMeshLink() {
    if (m_system) m_system->ForgetLink(*this);
}

Vector3 NavMeshLink::WorldStart() const { return GetTransform().TransformPoint(startPoint); }
Vector3 NavMeshLink::WorldEnd() const { return GetTransform().TransformPoint(endPoint); }

void NavMeshLink::OnEnable() {
    if (m_system) m_system->SetLinkOpen(*this, true);
}

void NavMeshLink::OnDisable() {
    if (m_system) m_system->SetLinkOpen(*this, false);
}

}  // namespace lantern
