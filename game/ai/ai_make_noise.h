#pragma once
// A noisy thing: when the scene fires it, it sends the pursuer to a point if the pursuer is
// within earshot of the thing itself.

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/physics/debug_draw.h"

namespace lantern {
class Transform;
}

/// `MakeNoise` looks for a collider tagged `aITag` within `radiusNoise` of this object (every
/// layer, in the order the overlap returns them); at the first one it sets
/// `AILogic::_targetNoise` to `pointNoise` and calls `CheckNoise` on the scene's first
/// `AILogic`. Nothing happens when no such collider is near, or when the scene has no pursuer.
/// The overlay draws the hearing sphere (around the point the pursuer is sent to).
class AIMakeNoise : public lantern::Component, public lantern::DebugGizmos {
    LANTERN_CLASS(AIMakeNoise, lantern::Component)
public:
    void MakeNoise();

    void DrawGizmos(lantern::DebugDraw& draw) const override;

    lantern::Transform* PointNoise() const { return pointNoise.Get(); }

private:
    std::string aITag;
    float radiusNoise = 5;
    lantern::Ref<lantern::Transform> pointNoise;
};
