#pragma once
// Marks what the navigation bake takes, beyond its default choice.

#include "engine/core/component.h"

namespace lantern {

/// What a modifier does to the colliders of its object and its descendants (the nearest
/// modifier above a collider decides).
enum class NavMeshModifierMode {
    Include,  ///< Baked as walkable geometry even on a rigid body (a kinematic floor, a lift).
    Exclude,  ///< Left out of the bake (a door that will open, clutter the agents may cross).
};

/// By default the bake takes every enabled, solid, static collider of the loaded scene, and
/// leaves out triggers, colliders of rigid bodies, character controllers, and objects that
/// carry a navigation agent. Scene field: "mode" ("Include" or "Exclude").
class NavMeshModifier final : public Component {
    LANTERN_CLASS(NavMeshModifier, Component)
public:
    NavMeshModifierMode mode = NavMeshModifierMode::Include;
};

void LanternBindEnum(TypeBuilder<NavMeshModifierMode>& type);

}  // namespace lantern
