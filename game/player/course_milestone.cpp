/*
 * Logs a checkpoint's message once, when the player's body meets the checkpoint's condition inside
 * its trigger volume. OnTriggerStay looks for a motor on the touching object and asks Holds at
 * each call until the condition is met; from then on m_reached ends the work early. Two-part
 * conditions remember their first half in m_seen, and timed ones add up physics steps in m_held,
 * so progress is made only while trigger calls arrive.
 */
#include "game/player/course_milestone.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "game/player/fp_controller.h"

namespace Ferrowin::PlayerControls {

void LanternBindEnum(lantern::TypeBuilder<MilestoneKind>& type) {
    type.Name("Ferrowin.PlayerControls.MilestoneKind");
    type.Value("Reach", MilestoneKind::Reach);
    type.Value("SlidBack", MilestoneKind::SlidBack);
    type.Value("StuckCrouching", MilestoneKind::StuckCrouching);
    type.Value("Climbed", MilestoneKind::Climbed);
    type.Value("Airborne", MilestoneKind::Airborne);
    type.Value("Landed", MilestoneKind::Landed);
    type.Value("StandStill", MilestoneKind::StandStill);
    type.Value("Blocked", MilestoneKind::Blocked);
}

void CourseMilestone::Bind(lantern::TypeBuilder<CourseMilestone>& type) {
    type.Name("Ferrowin.PlayerControls.CourseMilestone");
    type.Field("kind", &CourseMilestone::kind);
    type.Field("message", &CourseMilestone::message);
    type.Field("seconds", &CourseMilestone::seconds);
}

bool CourseMilestone::Holds(FP_Controller& motor, float step) {
    const lantern::Vector3 position = motor.GetTransform().Position();
    switch (kind) {
        case MilestoneKind::Reach:
            return true;
        case MilestoneKind::SlidBack:
            m_seen = m_seen || motor.IsSliding();
            return m_seen && motor.IsGrounded() && !motor.IsSliding();
        case MilestoneKind::StuckCrouching:
            // The 5 cm margin keeps a capsule that has almost grown back to full height from
            // counting as low. CanStand comes last because it may have to cast a sphere.
            return !motor.IsCrouching() && motor.Controller() &&
                   motor.Controller()->Height() < motor.StandingHeight() - 0.05f &&
                   !motor.CanStand();
        case MilestoneKind::Climbed:
            m_seen = m_seen || motor.IsClimbing();
            return m_seen && motor.IsGrounded() && !motor.IsClimbing();
        case MilestoneKind::Airborne:
            return !motor.IsGrounded() && motor.MoveDirection().y > 0;
        case MilestoneKind::Landed:
            m_seen = m_seen || !motor.IsGrounded();
            return m_seen && motor.IsGrounded();
        case MilestoneKind::StandStill:
        case MilestoneKind::Blocked: {
            const bool pushing = motor.Input().y > 0.5f;
            const bool ok =
                kind == MilestoneKind::StandStill
                    ? motor.IsGrounded() && !motor.IsSliding() && motor.Input().Magnitude() < 0.01f
                    : pushing;
            // The first good step, and the first after a break, only sets the anchor and counts
            // itself, so at least two steps are needed. Distance is measured from the anchor and
            // not from the previous step, so slow creeping adds up and restarts the count once it
            // passes 2 cm. With steps of 0.02 s and `seconds` at 1, the condition holds after
            // about 50 steps.
            if (!ok || m_held == 0 || (position - m_anchor).Magnitude() > 0.02f) {
                m_anchor = position;
                m_held = ok ? step : 0;
                return false;
            }
            m_held += step;
            return m_held >= seconds;
        }
    }
    return false;
}

void CourseMilestone::OnTriggerStay(lantern::Collider& other) {
    if (m_reached) return;
    FP_Controller* motor = other.GetGameObject().GetComponent<FP_Controller>();
    if (!motor) return;
    if (!Holds(*motor, GetWorld().GetTime().FixedDeltaTime())) return;
    m_reached = true;
    lantern::Log::Info("[CourseMilestone] {0}", message);
}

}  // namespace Ferrowin::PlayerControls
