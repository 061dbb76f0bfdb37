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
    auto& registry = TypeRegistry::Instance();
    auto& lib = registry.OpenLibrary("Lantern");
    registry.AddToLibrary(lib, TypeOf<Collider>());
    registry.AddToLibrary(lib, TypeOf<BoxCollider>());
    registry.AddToLibrary(lib, TypeOf<SphereCollider>());
    registry.AddToLibrary(lib, TypeOf<CapsuleCollider>());
    registry.AddToLibrary(lib, TypeOf<MeshCollider>());
    registry.AddToLibrary(lib, TypeOf<CharacterController>());
    registry.AddToLibrary(lib, TypeOf<RigidBody>());
}

}  // namespace lantern
