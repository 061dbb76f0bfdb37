/*
 * Hands the two bound vectors to the RigidBody found on the same object, once, in OnStart; an
 * object that has no such body is left alone.
 */
#include "engine/demo/launch_on_start.h"

#include "engine/core/game_object.h"
#include "engine/physics/rigid_body.h"

namespace lantern {

void LaunchOnStart::Bind(TypeBuilder<LaunchOnStart>& type) {
    type.Name("Lantern.LaunchOnStart");
    type.Field("velocity", &LaunchOnStart::velocity);
    type.Field("angularVelocity", &LaunchOnStart::angularVelocity);
}

void LaunchOnStart::OnStart() {
    if (auto* body = GetComponent<RigidBody>()) {
        body->SetVelocity(velocity);
        body->SetAngularVelocity(angularVelocity);
    }
}

}  // namespace lantern
