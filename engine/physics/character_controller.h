#pragma once
// The capsule mover ("character controller"): an upright capsule that code moves by a
// displacement. It collides and slides along solid colliders, climbs steps up to its step
// offset, refuses slopes steeper than its slope limit, and reports what it touched. It is
// itself a solid collider for everything else (rays, triggers, dynamic bodies), but never a
// rigid body: nothing but Move moves it.
//
// The capsule stays upright whatever the object's rotation and ignores the object's scale.

#include "engine/physics/collider.h"

#include <cstdint>

namespace lantern {

/// The sides of the capsule that touched something during a Move.
enum class CollisionFlags : std::uint8_t {
    None = 0,
    Sides = 1,  ///< A contact around the capsule's middle.
    Above = 2,  ///< A contact on its upper half-sphere (a ceiling).
    Below = 4,  ///< A contact on its lower half-sphere (ground, also a steep slope).
};
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<std::uint8_t>(a) & static_cast<std::uint8_t>(b));
}
constexpr CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) { return a = a | b; }
/// Whether `flags` holds any side of `side`.
constexpr bool HasFlag(CollisionFlags flags, CollisionFlags side) {
    return (flags & side) != CollisionFlags::None;
}

/// The capsule mover. Scene fields: "center", "height" (default 2), "radius" (0.5),
/// "slopeLimit" (degrees, 45), "stepOffset" (metres, 0.3), "skinWidth" (metres, 0.08),
/// "minMoveDistance" (metres, 0.001).
///
/// A disabled mover (component or object) is out of the physics world: it neither collides
/// nor blocks, and code can place it anywhere. Its "isTrigger" field is ignored.
class CharacterController final : public Collider {
    LANTERN_CLASS(CharacterController, Collider)
public:
    /// Moves by `displacement` (world space, metres): collide-and-slide with step climbing.
    /// Every contact is delivered to OnControllerHit of the object's components before this
    /// returns. Returns the touched sides; a disabled mover does not move and returns None.
    CollisionFlags Move(const Vector3& displacement);

    /// The last Move touched something below.
    bool IsGrounded() const { return HasFlag(m_flags, CollisionFlags::Below); }
    /// The touched sides of the last Move.
    CollisionFlags Flags() const { return m_flags; }
    /// Distance actually moved by the last Move divided by the frame's (or step's) time.
    const Vector3& Velocity() const { return m_velocity; }

    /// Full height end to end, metres (at least twice the radius).
    float Height() const { return m_height; }
    void SetHeight(float height);
    float Radius() const { return m_radius; }
    void SetRadius(float radius);
    /// Steepest slope, in degrees from the horizontal, that the capsule walks up.
    float SlopeLimit() const { return m_slopeLimit; }
    void SetSlopeLimit(float degrees) { m_slopeLimit = degrees; }
    /// Highest step, metres, that the capsule climbs when walking onto it.
    float StepOffset() const { return m_stepOffset; }
    void SetStepOffset(float metres) { m_stepOffset = metres; }
    /// Gap kept between the capsule and what it touches, metres.
    float SkinWidth() const { return m_skinWidth; }
    void SetSkinWidth(float metres) { m_skinWidth = metres; }
    /// Moves shorter than this are not made, metres.
    float MinMoveDistance() const { return m_minMoveDistance; }
    void SetMinMoveDistance(float metres) { m_minMoveDistance = metres; }

    /// World position of the capsule's centre.
    Vector3 WorldCenter() const;
    ColliderShape Shape() const override;

private:
    float m_height = 2.0f;
    float m_radius = 0.5f;
    float m_slopeLimit = 45.0f;
    float m_stepOffset = 0.3f;
    float m_skinWidth = 0.08f;
    float m_minMoveDistance = 0.001f;
    CollisionFlags m_flags = CollisionFlags::None;
    Vector3 m_velocity;
};

}  // namespace lantern
