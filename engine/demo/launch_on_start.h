#pragma once
// Throws its object's rigid body at its first frame: for demo and test scenes.

#include "engine/core/component.h"
#include "engine/math/vector3.h"

namespace lantern {

/// At its first frame sets the RigidBody on its object to `velocity` (world space, m/s) and
/// `angularVelocity` (radians/s). Scene fields: "velocity", "angularVelocity".
class LaunchOnStart final : public Component {
    LANTERN_CLASS(LaunchOnStart, Component)
public:
    Vector3 velocity;
    Vector3 angularVelocity;

    void OnStart() override;
};

}  // namespace lantern
