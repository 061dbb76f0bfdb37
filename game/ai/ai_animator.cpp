/*
 * Looks up the Animator and NavMeshAgent once in OnStart, then passes the agent's speed to the
 * animator in OnUpdate, which does nothing while either is missing.
 */
#include "game/ai/ai_animator.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/nav/nav_mesh_agent.h"

void AIAnimator::Bind(lantern::TypeBuilder<AIAnimator>& type) {
    using lantern::Access;
    type.Name("AIAnimator");
    type.Field("_animator", &AIAnimator::_animator, Access::Private);
    type.Field("_navMeshAgent", &AIAnimator::_navMeshAgent, Access::Private);
}

void AIAnimator::OnStart() {
    _animator = GetComponent<lantern::Animator>();
    _navMeshAgent = GetComponent<lantern::NavMeshAgent>();
}

void AIAnimator::OnUpdate() {
    lantern::Animator* animator = _animator.Get();
    lantern::NavMeshAgent* agent = _navMeshAgent.Get();
    if (!animator || !agent) return;
    // Magnitude drops the direction, so moving backward counts like moving forward: 1.5 units/s
    // gives 0.5.
    animator->SetFloat(kSpeed, agent->Velocity().Magnitude() / 3.0f);
}
