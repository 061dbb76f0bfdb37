#pragma once
// BreakableInteraction: an intact object that breaks into prepared pieces when hit hard enough.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/type_of.h"
#include "engine/math/vector3.h"
#include "game/saving/saveable_component.h"
#include "game/saving/saveable_values.h"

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
///
/// Whether it is broken reaches the save file when the scene switches `m_Broken` on ({"Guid":
/// ..., "IsSave": true}; off by default): a save loaded broken switches the collider and the
/// renderer off again, and the pieces stay hidden (as after the hide timer).
class BreakableInteraction final : public SavingSystem::SaveableComponent, public IBreakable {
    LANTERN_CLASS(BreakableInteraction, SavingSystem::SaveableComponent)
public:
    BreakableInteraction();
    void OnCreate() override;
    void TryBreak(float mass, lantern::Vector3 direction) override;
    void OnCollision(const lantern::Collision& collision) override;
    bool IsBroken() const { return m_Broken.Value; }

private:
    void DebugInfo(float mass, lantern::Vector3 relativeVelocity, lantern::Vector3 impulse,
                   lantern::Vector3 impactPoint);
    lantern::Routine HidePieces(float delay);
    /// Switches the collider and the mesh renderer off.
    void ShowBroken();

    std::vector<lantern::Ref<lantern::Transform>> m_PiecesRoots;
    float m_BreakThreshold = 0;
    float m_HidePiecesTimer = 0;
    SavingSystem::SaveableBoolean m_Broken;
};

}  // namespace Ferrowin::Interactions
