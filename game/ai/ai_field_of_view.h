#pragma once
// The pursuer's sight: a view cone and range with an occlusion ray, and a short-range sense in
// every direction.

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/physics/debug_draw.h"
#include "engine/physics/layer_mask.h"

namespace lantern {
class GameObject;
class Transform;
}  // namespace lantern
class AIPhrase;

/// Every frame, finds the first object tagged `tagTarget` (none: every flag keeps its value)
/// and sets:
///   `detect`         = seen, or sensed close by;
///   `lookAtDetected` = seen (and the phrase component is switched on at a sighting);
///   `obstacles`      = not sensed close by (true until the first update, so nothing is caught
///                      in the first frame).
/// Seen: nearer than `viewDistance`, less than half of `viewAngle` off `head`'s forward axis,
/// and the first collider on `visionMask` along the ray from `head` carries the tag. Sensed:
/// within `viewDistanceObstacle` (inclusive) and the first collider on `obstacleMask` along the
/// ray carries the tag; no cone. Both rays start at `head`'s position and aim at AimPoint.
class AIFieldOfView : public lantern::Component, public lantern::DebugGizmos {
    LANTERN_CLASS(AIFieldOfView, lantern::Component)
public:
    lantern::LayerMask visionMask;
    lantern::LayerMask obstacleMask;
    lantern::Ref<lantern::Transform> head;
    std::string tagTarget;
    /// Degrees, full opening.
    float viewAngle = 90;
    /// Metres.
    float viewDistance = 10;
    /// Metres.
    float viewDistanceObstacle = 2;
    bool lookAtDetected = false;
    bool detect = false;
    bool obstacles = true;

    void OnUpdate() override;
    /// Whether `player` is in the cone, in range and the sight ray reaches it first.
    bool CanSeePlayer(const lantern::GameObject& player) const;
    /// Whether `target` is within the close range and the close ray reaches it first.
    bool DetectNearby(const lantern::GameObject& target) const;
    /// Where the rays aim at `target`, and what the ranges are measured to: the middle of its
    /// own solid collider where it has one, else its position. A crouching player's capsule
    /// shrinks toward his feet while his body's origin stays put, so a ray at the origin would
    /// pass over him (and one at the origin of a player under a bed would end in the bed).
    static lantern::Vector3 AimPoint(const lantern::GameObject& target);

    void DrawGizmos(lantern::DebugDraw& draw) const override;
    void DescribeLive(std::vector<std::string>& lines) const override;

private:
    lantern::Ref<AIPhrase> scriptAIPhrase;
};
