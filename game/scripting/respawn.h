#pragma once
// Return points: RespawnTo moves its own object (the player) to a chosen spawn point 0.1 s after
// being asked; RespawnTrigger puts whatever enters its trigger volume back at a point, at rest.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/math/vector3.h"

class RespawnTo : public lantern::Component {
    LANTERN_CLASS(RespawnTo, lantern::Component)
public:
    /// Takes the position of spawn point `index` now and moves the object there 0.1 s of game
    /// time later; an index outside the points logs "Invalid spawn point index!" and does
    /// nothing else. Two calls within 0.1 s move twice, both to the later call's point.
    void SpawnTo(int index);

private:
    /// The delayed call: moves the object to spawnPosition and logs "Respawn".
    void SetPosition();

    std::vector<lantern::Ref<lantern::Transform>> spawnPoints;
    lantern::Vector3 spawnPosition;
};

/// On an object with a trigger volume: an entering collider whose object has none of the tags
/// `ignoreTag` is stopped (its object's rigid body, if any, loses all velocity) and moved to
/// `_respawnPoint`.
class RespawnTrigger : public lantern::Component {
    LANTERN_CLASS(RespawnTrigger, lantern::Component)
public:
    void OnTriggerEnter(lantern::Collider& other) override;

private:
    lantern::Ref<lantern::Transform> _respawnPoint;
    std::vector<std::string> ignoreTag;
};
