/*
 * Decides each frame whether the target is noticed, by two tests that share a ray helper:
 * CanSeePlayer with a cone and DetectNearby without one. OnUpdate stores their results in three
 * public flags, and the debug drawing and live text show those stored flags instead of testing
 * again. AILogic reads `detect` to chase and `obstacles` to allow a catch.
 */
#include "game/ai/ai_field_of_view.h"

#include <fmt/format.h>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "game/ai/ai_gizmo_shapes.h"
#include "game/language/ai_phrase.h"

void AIFieldOfView::Bind(lantern::TypeBuilder<AIFieldOfView>& type) {
    using lantern::Access;
    type.Name("AIFieldOfView");
    type.Field("visionMask", &AIFieldOfView::visionMask);
    type.Field("obstacleMask", &AIFieldOfView::obstacleMask);
    type.Field("head", &AIFieldOfView::head);
    type.Field("tagTarget", &AIFieldOfView::tagTarget);
    type.Field("viewAngle", &AIFieldOfView::viewAngle);
    type.Field("viewDistance", &AIFieldOfView::viewDistance);
    type.Field("viewDistanceObstacle", &AIFieldOfView::viewDistanceObstacle);
    type.Field("lookAtDetected", &AIFieldOfView::lookAtDetected);
    type.Field("detect", &AIFieldOfView::detect);
    type.Field("obstacles", &AIFieldOfView::obstacles);
    type.Field("scriptAIPhrase", &AIFieldOfView::scriptAIPhrase, Access::Private);
}

namespace {

/// The first collider hit by a ray on `mask`, if it carries `tag`.
bool FirstHitCarries(const lantern::World& world, const lantern::Vector3& origin,
                     const lantern::Vector3& toward, float range, const lantern::LayerMask& mask,
                     const std::string& tag) {
    const auto* physics = world.GetSystem<lantern::PhysicsWorld>();
    if (!physics) return false;
    // The direction is normalized so that `range` alone sets the ray's length. The mask must hold
    // the target's layer as well as the layers that can hide it: without the first the target is
    // never hit, without the second it is noticed through walls.
    const auto hit = physics->Raycast(origin, toward.Normalized(), range, mask);
    // The tag is read from the object that owns the collider, so a hit on a child with another tag
    // counts as blocked.
    return hit && hit->collider->GetGameObject().Tag() == tag;
}

}  // namespace

lantern::Vector3 AIFieldOfView::AimPoint(const lantern::GameObject& target) {
    for (const lantern::Collider* c : target.GetComponents<lantern::Collider>()) {
        // Disabled colliders and triggers are passed over, and the first one left decides. Only
        // colliders on the target object itself are asked for.
        if (c->IsActiveAndEnabled() && !c->IsTrigger()) return c->GetBounds().center;
    }
    return target.GetTransform().Position();
}

void AIFieldOfView::OnUpdate() {
    const lantern::GameObject* player = GetWorld().FindWithTag(tagTarget);
    // Leaving here keeps the flags of the last full update, so a target that vanishes while
    // detected stays detected.
    if (!player || !head) return;
    const bool seen = CanSeePlayer(*player);
    // Tested even when the player is already seen, because `obstacles` depends on this result
    // alone. A player right behind the pursuer gives `detect` true with `lookAtDetected` false.
    const bool near = DetectNearby(*player);
    detect = seen || near;
    lookAtDetected = seen;
    if (seen) {
        if (AIPhrase* phrase = scriptAIPhrase.Get()) phrase->EnableAIPrase();
    }
    obstacles = !near;
}

bool AIFieldOfView::CanSeePlayer(const lantern::GameObject& player) const {
    const lantern::Transform* eye = head.Get();
    if (!eye) return false;
    const lantern::Vector3 origin = eye->Position();
    const lantern::Vector3 d = AimPoint(player) - origin;
    // The distance and angle tests come before the ray, so a player out of range or outside the
    // cone costs no raycast.
    if (d.Magnitude() >= viewDistance) return false;
    // The angle is measured from the axis, hence the half: with a `viewAngle` of 90, a player 44
    // degrees off passes and one at exactly 45 does not.
    if (lantern::Vector3::Angle(d, eye->Forward()) >= viewAngle * 0.5f) return false;
    return FirstHitCarries(GetWorld(), origin, d, viewDistance, visionMask, tagTarget);
}

bool AIFieldOfView::DetectNearby(const lantern::GameObject& target) const {
    const lantern::Transform* eye = head.Get();
    if (!eye) return false;
    const lantern::Vector3 origin = eye->Position();
    const lantern::Vector3 d = AimPoint(target) - origin;
    // With a range of 2, a target at exactly 2 still goes on to the ray, unlike in CanSeePlayer.
    if (d.Magnitude() > viewDistanceObstacle) return false;
    return FirstHitCarries(GetWorld(), origin, d, viewDistanceObstacle, obstacleMask, tagTarget);
}

void AIFieldOfView::DrawGizmos(lantern::DebugDraw& draw) const {
    const lantern::Transform* eye = head.Get();
    if (!eye) return;
    // Red while seen, yellow otherwise. The circle below turns from blue to orange when the target
    // is sensed close by.
    const lantern::Color cone =
        lookAtDetected ? lantern::Color(1.0f, 0.2f, 0.15f) : lantern::Color(1.0f, 0.85f, 0.2f);
    ai_gizmos::Cone(draw, eye->Position(), eye->Rotation(), viewAngle, viewDistance, cone);
    const lantern::Color close =
        obstacles ? lantern::Color(0.6f, 0.6f, 0.9f) : lantern::Color(1.0f, 0.4f, 0.1f);
    lantern::Vector3 floor = GetTransform().Position();
    // Lifted a little so that the circle doesn't coincide with a floor at the object's origin.
    floor.y += 0.05f;
    ai_gizmos::Circle(draw, floor, viewDistanceObstacle, close);
    if (const lantern::GameObject* player = GetWorld().FindWithTag(tagTarget); player && detect)
        draw.Line(eye->Position(), AimPoint(*player), cone);
}

void AIFieldOfView::DescribeLive(std::vector<std::string>& lines) const {
    // `obstacles` is the negative of the close sense, so its words are swapped here.
    lines.push_back(fmt::format("sees {0}, senses close by {1}", lookAtDetected ? "yes" : "no",
                                obstacles ? "no" : "yes"));
    lines.push_back(fmt::format("view cone {0:.0f} deg, range {1:.1f} m, close sense {2:.1f} m",
                                viewAngle, viewDistance, viewDistanceObstacle));
}
