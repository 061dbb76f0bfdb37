#pragma once
// Feeds the pursuer's actual speed to its animator.

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace lantern {
class Animator;
class NavMeshAgent;
}  // namespace lantern

/// Every frame sets the animator's float "Speed" to the agent's speed divided by 3 (a pursuer
/// at 3 units/s gives 1). Both partners are taken from the same object at the first frame.
class AIAnimator : public lantern::Component {
    LANTERN_CLASS(AIAnimator, lantern::Component)
public:
    /// The animator parameter written.
    static constexpr const char* kSpeed = "Speed";

    void OnStart() override;
    void OnUpdate() override;

private:
    lantern::Ref<lantern::Animator> _animator;
    lantern::Ref<lantern::NavMeshAgent> _navMeshAgent;
};
