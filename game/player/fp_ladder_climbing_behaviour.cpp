/*
 * Every frame the bounds of the player's character controller are tested as an upright capsule
 * against the ladder layers. The first collider reported other than the controller itself decides
 * both whether the player climbs and how high the climb goes. The results stay in members until
 * the next frame's test, and a missing controller or physics world ends the climb.
 */
#include "game/player/fp_ladder_climbing_behaviour.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics_world.h"

namespace Ferrowin::PlayerControls {

void FP_LadderClimbingBehaviour::Bind(lantern::TypeBuilder<FP_LadderClimbingBehaviour>& type) {
    type.Name("Ferrowin.PlayerControls.FP_LadderClimbingBehaviour");
    type.Field("ladderMask", &FP_LadderClimbingBehaviour::ladderMask);
    type.Field("climbingVerticalCompensation",
               &FP_LadderClimbingBehaviour::climbingVerticalCompensation);
    type.Field("climbingSpeed", &FP_LadderClimbingBehaviour::climbingSpeed);
    type.Field("cameraDirectionCompensation",
               &FP_LadderClimbingBehaviour::cameraDirectionCompensation);
}

void FP_LadderClimbingBehaviour::OnCreate() {
    characterController = GetComponent<lantern::CharacterController>();
    m_physics = GetWorld().GetSystem<lantern::PhysicsWorld>();
    triggerCheckBuffer.fill(nullptr);
}

void FP_LadderClimbingBehaviour::OnUpdate() {
    triggerCheckBuffer[0] = nullptr;
    lantern::CharacterController* capsule = characterController.Get();
    const lantern::PhysicsWorld* physics = m_physics;
    if (!capsule || !physics) {
        m_isClimbing = false;
        return;
    }
    const lantern::Bounds b = capsule->GetBounds();
    const lantern::Vector3 c = b.center;
    const lantern::Vector3 e = b.extents;
    // The player's own capsule overlaps the test wherever it stands, when its layer is on the
    // mask; it is passed over, and the first other collider reported counts.
    std::array<lantern::Collider*, 2> found{};
    // The end points are the bottom and top of the bounds: centre y 1 and half height 0.9 give 0.1
    // and 1.9. Triggers are included so that a ladder may be a volume the player can enter.
    const int count = physics->OverlapCapsule({c.x, c.y - e.y, c.z}, {c.x, c.y + e.y, c.z}, e.x,
                                              found, ladderMask, lantern::QueryTriggers::Include);
    for (int i = 0; i < count; ++i) {
        if (found[static_cast<std::size_t>(i)] == capsule) continue;
        triggerCheckBuffer[0] = found[static_cast<std::size_t>(i)];
        break;
    }
    lantern::Collider* first = triggerCheckBuffer[0];
    // The tag is tested only after the collider is chosen, so an untagged one reported first means
    // no climbing.
    m_isClimbing = first && first->GetGameObject().CompareTag(LADDER_TAG);
    // Outside a climb the old height stays here, so it means something only while m_isClimbing is
    // true.
    if (m_isClimbing) m_top = first->GetBounds().Max().y;
}

}  // namespace Ferrowin::PlayerControls
