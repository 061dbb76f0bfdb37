/*
 * Turns one scene event into a noise check: an overlap query around this object decides whether a
 * tagged listener is near, then the destination is handed over through a static field that the
 * pursuer reads when called.
 */
#include "game/ai/ai_make_noise.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "game/ai/ai_gizmo_shapes.h"
#include "game/ai/ai_logic.h"

void AIMakeNoise::Bind(lantern::TypeBuilder<AIMakeNoise>& type) {
    using lantern::Access;
    type.Name("AIMakeNoise");
    type.Field("aITag", &AIMakeNoise::aITag, Access::Private);
    type.Field("radiusNoise", &AIMakeNoise::radiusNoise, Access::Private);
    type.Field("pointNoise", &AIMakeNoise::pointNoise, Access::Private);
    type.Operation("MakeNoise", &AIMakeNoise::MakeNoise);
}

void AIMakeNoise::MakeNoise() {
    const auto* physics = GetWorld().GetSystem<lantern::PhysicsWorld>();
    if (!physics) return;
    const auto heard = physics->OverlapSphere(GetTransform().Position(), radiusNoise,
                                              lantern::LayerMask::Everything());
    for (lantern::Collider* collider : heard) {
        if (collider->GetGameObject().Tag() != aITag) continue;
        // Set before the call because CheckNoise takes its destination from this static field; the
        // value stays set even when no pursuer is found.
        AILogic::_targetNoise = pointNoise;
        if (AILogic* pursuer = GetWorld().FindObjectOfType<AILogic>()) pursuer->CheckNoise();
        // One match is enough, so a listener with several colliders in range still triggers a
        // single check.
        return;
    }
}

void AIMakeNoise::DrawGizmos(lantern::DebugDraw& draw) const {
    const lantern::Transform* point = pointNoise.Get();
    const lantern::Vector3 centre = point ? point->Position() : GetTransform().Position();
    ai_gizmos::Circle(draw, centre, radiusNoise, lantern::Color(0.15f, 0.3f, 0.5f));
}
