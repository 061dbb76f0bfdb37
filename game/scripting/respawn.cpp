/*
 * Puts objects back at fixed points, either on request or on touching a trigger volume. RespawnTo
 * works in two steps: SpawnTo stores a position in `spawnPosition`, and the delayed SetPosition
 * applies it. RespawnTrigger acts at once on the object that entered and keeps no state.
 */
#include "game/scripting/respawn.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_builder.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"

void RespawnTo::Bind(lantern::TypeBuilder<RespawnTo>& type) {
    using lantern::Access;
    type.Name("RespawnTo");
    type.Field("spawnPoints", &RespawnTo::spawnPoints, Access::Private);
    type.Field("spawnPosition", &RespawnTo::spawnPosition, Access::Private);
    type.Operation("SpawnTo", &RespawnTo::SpawnTo);
    type.Operation("SetPosition", &RespawnTo::SetPosition);
}

void RespawnTo::SpawnTo(int index) {
    if (index < 0 || index >= static_cast<int>(spawnPoints.size())) {
        lantern::Log::Error("Invalid spawn point index!");
        return;
    }
    const lantern::Transform* point = spawnPoints[static_cast<std::size_t>(index)].Get();
    if (!point) {
        lantern::Log::Error("[RespawnTo.SpawnTo] Spawn point {0} of '{1}' is missing", index,
                            GetGameObject().Name());
        return;
    }
    // Copies the position, so a point that moves during the delay does not change the destination.
    spawnPosition = point->Position();
    // The operation goes by its name here and in Bind, so a rename has to change both strings.
    Invoke("SetPosition", 0.1f);
}

void RespawnTo::SetPosition() {
    GetTransform().SetPosition(spawnPosition);
    lantern::Log::Info("Respawn");
}

void RespawnTrigger::Bind(lantern::TypeBuilder<RespawnTrigger>& type) {
    using lantern::Access;
    type.Name("RespawnTrigger");
    type.Field("_respawnPoint", &RespawnTrigger::_respawnPoint, Access::Private);
    type.Field("ignoreTag", &RespawnTrigger::ignoreTag, Access::Private);
}

void RespawnTrigger::OnTriggerEnter(lantern::Collider& other) {
    lantern::GameObject& object = other.GetGameObject();
    // One matching tag is enough to leave the object alone, with its velocity and position
    // untouched.
    if (std::any_of(ignoreTag.begin(), ignoreTag.end(),
                    [&](const std::string& tag) { return object.CompareTag(tag); })) {
        return;
    }
    const lantern::Transform* point = _respawnPoint.Get();
    // Tested before the body is stopped, so without a point the object keeps its motion.
    if (!point) return;
    if (auto* body = object.GetComponent<lantern::RigidBody>()) {
        body->SetVelocity(lantern::Vector3::Zero());
        body->SetAngularVelocity(lantern::Vector3::Zero());
    }
    object.GetTransform().SetPosition(point->Position());
}
