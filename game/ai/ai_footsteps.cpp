/*
 * Plays footsteps to suit the ground, in two halves that meet in `currentSurface`: OnFixedUpdate
 * writes the tag found below the object, and PlayFootstepSound, called from outside at a footfall,
 * turns it into a clip.
 */
#include "game/ai/ai_footsteps.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"

void StepsAudioData::Bind(lantern::TypeBuilder<StepsAudioData>& type) {
    type.Name("StepsAudioData");
    type.Field("tagSurface", &StepsAudioData::tagSurface);
    type.Field("footstepSounds", &StepsAudioData::footstepSounds);
}

void AIFootsteps::Bind(lantern::TypeBuilder<AIFootsteps>& type) {
    using lantern::Access;
    type.Name("AIFootsteps");
    type.Field("footStepsSource", &AIFootsteps::footStepsSource, Access::Private);
    type.Field("footSteps", &AIFootsteps::footSteps, Access::Private);
    type.Field("currentSurface", &AIFootsteps::currentSurface, Access::Private);
    type.Operation("PlayFootstepSound", &AIFootsteps::PlayFootstepSound);
}

void AIFootsteps::OnFixedUpdate() {
    const auto* physics = GetWorld().GetSystem<lantern::PhysicsWorld>();
    if (!physics) return;
    // The ray starts at the object's own position and takes every layer, so whatever collider is
    // hit first below that point names the surface.
    const auto hit = physics->Raycast(GetTransform().Position(), lantern::Vector3::Down(),
                                      lantern::Mathf::kInfinity, lantern::LayerMask::Everything());
    if (hit) currentSurface = hit->collider->GetGameObject().Tag();
}

void AIFootsteps::PlayFootstepSound() {
    lantern::AudioSource* source = footStepsSource.Get();
    if (!source || footSteps.empty()) return;
    // Starts from the first row as the fallback, which makes the order of `footSteps` matter. The
    // emptiness test above keeps front() valid.
    const std::vector<lantern::AudioClipRef>* clips = &footSteps.front().footstepSounds;
    if (!currentSurface.empty()) {
        for (const StepsAudioData& row : footSteps) {
            // The first row with the tag wins, so a later row with the same tag is never used.
            if (row.tagSurface == currentSurface) {
                clips = &row.footstepSounds;
                break;
            }
        }
    }
    // A matching row without clips stays silent and does not fall back to the first row.
    if (clips->empty()) return;
    // The upper bound is exclusive: three clips give an index of 0, 1 or 2.
    const int pick = GetWorld().GetRandom().Range(0, static_cast<int>(clips->size()));
    const lantern::AudioClipRef& clip = (*clips)[static_cast<std::size_t>(pick)];
    if (clip) source->PlayOneShot(clip);
}
