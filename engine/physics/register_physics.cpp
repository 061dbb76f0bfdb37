/*
 * Puts the collider types, the character controller and the rigid body into the process-wide type
 * registry under "Lantern"; a new component class of the module needs adding to the list here.
 */
#include "engine/physics/register_physics.h"

#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"

namespace lantern {

void RegisterEnginePhysics() {
    TypeRegistry::Instance()
        .AddTypes<Collider, BoxCollider, SphereCollider, CapsuleCollider, MeshCollider,
                  CharacterController, RigidBody>("Lantern");
}

}  // namespace lantern
