#pragma once
// A checkpoint of a player course: a trigger volume that logs one line the first time the
// player's body does what the checkpoint asks for inside it. Demo courses and their end-to-end
// tests read the log: "[CourseMilestone] reached the top of the stairs".

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/vector3.h"

namespace Ferrowin::PlayerControls {

class FP_Controller;

/// What a checkpoint waits for while the player is inside its trigger.
enum class MilestoneKind {
    Reach,           ///< the player is inside
    SlidBack,        ///< the player slid inside (down a steep slope) and now stands without sliding
    StuckCrouching,  ///< crouch toggle off, capsule still low for want of room to stand
    Climbed,         ///< the player climbed a ladder inside and now stands off it
    Airborne,        ///< the player is rising through the air (a jump, not a fall)
    Landed,          ///< the player stands again after being in the air inside
    StandStill,      ///< the player has stood still, without sliding, for `seconds`
    Blocked,         ///< the player pushes forward and does not move, for `seconds`
};

/// On an object with a trigger collider. Logs "[CourseMilestone] " + `message` once.
class CourseMilestone : public lantern::Component {
    LANTERN_CLASS(CourseMilestone, lantern::Component)
public:
    MilestoneKind kind = MilestoneKind::Reach;
    std::string message;
    /// StandStill and Blocked: how long the condition must hold, seconds.
    float seconds = 1;

    /// Whether the line was logged.
    bool Reached() const { return m_reached; }

    void OnTriggerStay(lantern::Collider& other) override;

private:
    bool Holds(FP_Controller& motor, float step);

    bool m_reached = false;
    bool m_seen = false;  // SlidBack, Climbed, Landed: the first half happened inside
    float m_held = 0;
    lantern::Vector3 m_anchor;
};

void LanternBindEnum(lantern::TypeBuilder<MilestoneKind>& type);

}  // namespace Ferrowin::PlayerControls
