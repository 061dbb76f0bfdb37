/*
 * Looks up the object, transform and body of a hit through its collider, so a default-constructed
 * hit, whose collider is null, must not be asked.
 */
#include "engine/physics/raycast_hit.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"

namespace lantern {

GameObject& RaycastHit::GetGameObject() const { return collider->GetGameObject(); }
Transform& RaycastHit::GetTransform() const { return collider->GetTransform(); }
RigidBody* RaycastHit::GetRigidBody() const { return collider->AttachedRigidBody(); }

}  // namespace lantern
