#pragma once
// BreakableInteraction: an intact object that breaks into prepared pieces when hit hard enough.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/type_of.h"
#include "engine/math/vector3.h"

namespace lantern {
class Transform;
}

namespace Ferrowin::Interactions {

/// Something that breaks under a heavy enough hit.
class IBreakable {
    LANTERN_STRUCT(IBreakable, void)
    virtual ~IBreakable() = default;
    /// Breaks when `mass` (kg) reaches the threshold; the pieces fly with `direction` (m/s).
    virtual void TryBreak(float mass, lantern::Vector3 direction) = 0;
};

/// On a hit by a body of at least `m_BreakThreshold` kg the object's collider and mesh renderer
/// are switched off, each root of `m_PiecesRoots` is activated and its direct children with a
/// rigid body become dynamic, flying with the hitter's velocity and a random spin; after
/// `m_HidePiecesTimer` seconds (when above 0) the pieces are hidden. The hitting body keeps
/// flying with that velocity either way, and every hit is logged. Breaking is not latched.
class BreakableInteraction final : public lantern::Component, public IBreakable {
    LANTERN_CLASS(BreakableInteraction, lantern::Component)
public:
    void TryBreak(float mass, lantern::Vector3 direction) override;
    void OnCollision(const lantern::Collision& collision) override;

private:
    void DebugInfo(float mass, lantern::Vector3 relativeVelocity, lantern::Vector3 impulse,
                   lantern::Vector3 impactPoint);
    lantern::Routine HidePieces(float delay);

    std::vector<lantern::Ref<lantern::Transform>> m_PiecesRoots;
    float m_BreakThreshold = 0;
    float m_HidePiecesTimer = 0;
};

}  // namespace Ferrowin::Interactions
