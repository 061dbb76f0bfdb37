#pragma once
// The Host's clips: idle, walk and run chosen from the animator's "Speed" (written by
// AIAnimator from the agent's velocity), climb while his agent rises or descends on a
// navigation link, look-around while the state machine pauses, and the catch clip once wired to
// the catch event. Footfalls of the walk, run and climb cycles are raised as an inspector event
// (the scene binds AIFootsteps.PlayFootstepSound to it).

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/inspector_event.h"
#include "engine/core/ref.h"

namespace lantern {
class Animation;
class Animator;
class NavMeshAgent;
}  // namespace lantern
class AILogic;

/// Needs an Animator on its object and an Animation holding the five clips by name (`figure`,
/// or when unset the one on its own object); an AILogic on its object is optional (without it
/// no look-around clip plays), and so is a NavMeshAgent (without it, or without the climb clip
/// in the Animation, a climb plays the walk).
class HostAnimation : public lantern::Component {
    LANTERN_CLASS(HostAnimation, lantern::Component)
public:
    /// The clip player of the jointed figure.
    lantern::Ref<lantern::Animation> figure;
    std::string idleClip = "HostIdle";
    std::string walkClip = "HostWalk";
    std::string runClip = "HostRun";
    std::string lookAroundClip = "HostLookAround";
    std::string catchClip = "HostCatch";
    std::string climbClip = "HostClimb";
    /// "Speed" from which the walk plays (1 is 3 units/s).
    float walkFrom = 0.05f;
    /// "Speed" from which the run plays.
    float runFrom = 0.6f;
    /// Points of the walk, run and climb cycles (normalised time, 0..1) where a foot lands.
    std::vector<float> footfalls = {0.0f, 0.5f};
    lantern::InspectorEvent onFootfall;

    void OnStart() override;
    void OnUpdate() override;
    /// Plays the catch clip and holds it until the state machine has stopped and started again.
    void PlayCatch();

    /// The clip playing now (empty before the first frame).
    const std::string& Playing() const { return m_playing; }

private:
    void CheckFootfalls();

    lantern::Ref<lantern::Animator> m_animator;
    lantern::Ref<AILogic> m_logic;
    lantern::Ref<lantern::NavMeshAgent> m_agent;
    std::string m_playing;
    float m_lastPhase = -1;
    bool m_caught = false;
    bool m_offSinceCatch = false;
};
