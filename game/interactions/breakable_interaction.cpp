/*
 * Swaps an intact object for its loose pieces when a heavy enough body hits it. OnCollision works
 * out a flight direction and hands it to TryBreak, which compares the mass, hides the intact
 * object, launches the pieces and may start HidePieces. A loaded save takes a shorter path: the
 * m_Broken handler calls ShowBroken alone.
 */
#include "game/interactions/breakable_interaction.h"

#include <fmt/format.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh_renderer.h"

namespace Ferrowin::Interactions {

void IBreakable::Bind(lantern::TypeBuilder<IBreakable>& type) {
    type.Name("Ferrowin.Interactions.IBreakable");
}

void BreakableInteraction::Bind(lantern::TypeBuilder<BreakableInteraction>& type) {
    type.Name("Ferrowin.Interactions.BreakableInteraction");
    type.Implements<IBreakable>();
    type.Field("m_PiecesRoots", &BreakableInteraction::m_PiecesRoots);
    type.Field("m_BreakThreshold", &BreakableInteraction::m_BreakThreshold);
    type.Field("m_HidePiecesTimer", &BreakableInteraction::m_HidePiecesTimer);
    // Private: a scene that leaves it off needs no Guid for it.
    type.Field("m_Broken", &BreakableInteraction::m_Broken, lantern::Access::Private);
}

// Set in the constructor because in OnCreate it would overwrite what the scene chose.
BreakableInteraction::BreakableInteraction() { m_Broken.IsSave = false; }

void BreakableInteraction::OnCreate() {
    m_Broken.OnDataLoaded.Add([this](const bool& broken) {
        // ShowBroken instead of TryBreak, so loading does not launch the pieces a second time.
        if (broken) ShowBroken();
    });
}

void BreakableInteraction::ShowBroken() {
    // Only these two components are switched off, not the object itself, since HidePieces still
    // has to run on it.
    if (auto* collider = GetComponent<lantern::Collider>()) collider->SetEnabled(false);
    if (auto* renderer = GetComponent<lantern::MeshRenderer>()) renderer->SetEnabled(false);
}

void BreakableInteraction::OnCollision(const lantern::Collision& collision) {
    lantern::RigidBody* other = collision.rigidBody;
    // Hits by anything without a rigid body are ignored and not logged.
    if (!other) return;
    const float mass = other->Mass();
    const lantern::Vector3 v = collision.relativeVelocity;
    lantern::Vector3 n;
    lantern::Vector3 p;
    if (!collision.contacts.empty()) {
        n = collision.contacts.front().normal;
        p = collision.contacts.front().point;
    }
    // Turns the velocity to the side the contact normal points to. With v = (0, 0, -5) and n = (0,
    // 0, 1) the dot product is -5, so d becomes (0, 0, 5).
    const lantern::Vector3 d = lantern::Vector3::Dot(v, n) >= 0 ? v : -v;
    TryBreak(mass, d);
    other->SetVelocity(d);
    DebugInfo(mass, d, collision.impulse, p);
}

void BreakableInteraction::TryBreak(float mass, lantern::Vector3 direction) {
    // Reaching the threshold is enough: at 2 kg a body of 2 breaks it and one of 1.99 does not.
    // The default of 0 lets a body of any mass through.
    if (mass < m_BreakThreshold) return;
    m_Broken.Value = true;
    ShowBroken();
    lantern::Random& random = GetWorld().GetRandom();
    for (const lantern::Ref<lantern::Transform>& root : m_PiecesRoots) {
        lantern::Transform* rootTransform = root.Get();
        if (!rootTransform) continue;
        rootTransform->GetGameObject().SetActive(true);
        for (lantern::Transform* child : rootTransform->Children()) {
            auto* body = child->GetGameObject().GetComponent<lantern::RigidBody>();
            if (!body) continue;
            body->SetVelocity(direction);
            // One draw serves all three axes, so pieces differ in spin speed but not in axis: 0.5
            // gives (22.5, 22.5, 22.5).
            const float r = random.Value();
            body->SetAngularVelocity(lantern::Vector3(45 * r, 45 * r, 45 * r));
            body->SetKinematic(false);
        }
    }
    // A timer of 0 leaves the pieces lying where they fall.
    if (m_HidePiecesTimer > 0) StartRoutine(HidePieces(m_HidePiecesTimer));
}

lantern::Routine BreakableInteraction::HidePieces(float delay) {
    co_await lantern::WaitSeconds(delay);
    // The roots are resolved again after the wait, as one may have gone meanwhile. Only their
    // direct children are deactivated, including those without a rigid body.
    for (const lantern::Ref<lantern::Transform>& root : m_PiecesRoots) {
        lantern::Transform* rootTransform = root.Get();
        if (!rootTransform) continue;
        for (lantern::Transform* child : rootTransform->Children())
            child->GetGameObject().SetActive(false);
    }
}

namespace {
std::string VectorText(lantern::Vector3 v) {
    return fmt::format("({0:.2f}, {1:.2f}, {2:.2f})", v.x, v.y, v.z);
}
}  // namespace

void BreakableInteraction::DebugInfo(float mass, lantern::Vector3 relativeVelocity,
                                     lantern::Vector3 impulse, lantern::Vector3 /*impactPoint*/) {
    // The velocity logged is the one OnCollision has already turned, not the raw collision value.
    const std::string text =
        fmt::format("[mass:'{0:.2f}']\n[relativeVelocity:'{1}']\n[impulse:'{2}']\n", mass,
                    VectorText(relativeVelocity), VectorText(impulse));
    lantern::Log::Info(text);
}

}  // namespace Ferrowin::Interactions
