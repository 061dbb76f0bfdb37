/*
 * Picks one clip per frame from the movement and logic state, and raises footfalls from the
 * playing clip's phase. A catch overrides that choice through `m_caught` until the logic has been
 * seen off and then on again. `m_playing` and `m_lastPhase` are shared by all of this and change
 * together whenever another clip starts, so phases of different clips are never compared.
 */
#include "game/ai/host_animation.h"

#include <cmath>

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/nav/nav_mesh_agent.h"
#include "game/ai/ai_animator.h"
#include "game/ai/ai_logic.h"

void HostAnimation::Bind(lantern::TypeBuilder<HostAnimation>& type) {
    type.Name("HostAnimation");
    type.Field("figure", &HostAnimation::figure);
    type.Field("idleClip", &HostAnimation::idleClip);
    type.Field("walkClip", &HostAnimation::walkClip);
    type.Field("runClip", &HostAnimation::runClip);
    type.Field("lookAroundClip", &HostAnimation::lookAroundClip);
    type.Field("catchClip", &HostAnimation::catchClip);
    type.Field("climbClip", &HostAnimation::climbClip);
    type.Field("walkFrom", &HostAnimation::walkFrom);
    type.Field("runFrom", &HostAnimation::runFrom);
    type.Field("footfalls", &HostAnimation::footfalls);
    type.Field("onFootfall", &HostAnimation::onFootfall);
    type.Operation("PlayCatch", &HostAnimation::PlayCatch);
}

void HostAnimation::OnStart() {
    // A figure that is already set is kept; the other components are looked up on this object.
    if (!figure) figure = GetComponent<lantern::Animation>();
    m_animator = GetComponent<lantern::Animator>();
    m_logic = GetComponent<AILogic>();
    m_agent = GetComponent<lantern::NavMeshAgent>();
}

void HostAnimation::PlayCatch() {
    lantern::Animation* animation = figure.Get();
    if (!animation) return;
    m_caught = true;
    // The logic may still be running when the catch begins, so its being on does not yet mean a
    // restart. `OnUpdate` must first see it off.
    m_offSinceCatch = false;
    m_playing = catchClip;
    m_lastPhase = -1;
    animation->Play(catchClip);
}

void HostAnimation::OnUpdate() {
    lantern::Animation* animation = figure.Get();
    const lantern::Animator* animator = m_animator.Get();
    if (!animation || !animator) return;
    const AILogic* logic = m_logic.Get();
    if (m_caught) {
        // Without a logic component this branch is taken every frame, so the catch clip is held
        // for good.
        if (!logic || !logic->isStartAILogic) {
            m_offSinceCatch = true;
            return;
        }
        if (!m_offSinceCatch) return;
        m_caught = false;
    }
    const float speed = animator->GetFloat(AIAnimator::kSpeed);
    const std::string* wanted = &idleClip;
    const lantern::NavMeshAgent* agent = m_agent.Get();
    // Only a mostly vertical move counts: on a link, 2 up and 1.5 across is a climb, while 1 up
    // and 1.5 across stays with the speed clips.
    const bool climbing = agent && agent->IsOnLink() && [&] {
        const lantern::Vector3 v = agent->Velocity();
        return std::fabs(v.y) > std::hypot(v.x, v.z);
    }();
    // The run test comes before the walk test because a running speed passes both. Look-around is
    // reached only below `walkFrom`.
    if (climbing && animation->GetState(climbClip)) {
        wanted = &climbClip;
    } else if (speed >= runFrom) {
        wanted = &runClip;
    } else if (speed >= walkFrom) {
        wanted = &walkClip;
    } else if (logic && logic->isStartAILogic && logic->isLookAround) {
        wanted = &lookAroundClip;
    }
    // Play is called only on a change, and -1 marks that the new clip has no earlier phase to
    // compare with.
    if (*wanted != m_playing) {
        m_playing = *wanted;
        m_lastPhase = -1;
        animation->Play(m_playing);
    }
    if (m_playing == walkClip || m_playing == runClip || m_playing == climbClip) CheckFootfalls();
}

void HostAnimation::CheckFootfalls() {
    lantern::AnimationState* state = figure->GetState(m_playing);
    if (!state) return;
    float phase = state->NormalizedTime();
    // Keeps the fraction of the cycle: a normalised time of 3.25 becomes 0.25.
    phase -= std::floor(phase);
    if (m_lastPhase >= 0) {
        for (float at : footfalls) {
            // From 0.45 to 0.55 the point 0.5 is crossed. When the cycle wraps from 0.9 to 0.1,
            // the second test catches 0.0 but not 0.5. The start is excluded and the end included,
            // so a point hit exactly is not raised again in the next frame.
            const bool crossed = m_lastPhase <= phase ? (m_lastPhase < at && at <= phase)
                                                      : (at > m_lastPhase || at <= phase);
            if (crossed) onFootfall.Invoke();
        }
    }
    m_lastPhase = phase;
}
