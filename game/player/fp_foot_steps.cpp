/*
 * Plays step clips chosen by the surface tag that the player's controller reports. A step picks a
 * random slot above 0, plays it and swaps it into slot 0, which is the memory between calls; the
 * reset replays that slot. The audio source is secured at creation and the controller looked up at
 * start, and without both the two play methods do nothing.
 */
#include "game/player/fp_foot_steps.h"

#include <utility>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/player/fp_controller.h"

namespace Ferrowin::PlayerControls {

void Footsteps::Bind(lantern::TypeBuilder<Footsteps>& type) {
    type.Name("Ferrowin.PlayerControls.Footsteps");
    type.Field("SurfaceTag", &Footsteps::SurfaceTag);
    type.Field("stepSounds", &Footsteps::stepSounds);
}

void FP_FootSteps::Bind(lantern::TypeBuilder<FP_FootSteps>& type) {
    using lantern::Access;
    type.Name("Ferrowin.PlayerControls.FP_FootSteps");
    type.Field("jumpSound", &FP_FootSteps::jumpSound);
    type.Field("landSound", &FP_FootSteps::landSound);
    type.Field("crouchVolumeKoef", &FP_FootSteps::crouchVolumeKoef);
    type.Field("footsteps", &FP_FootSteps::footsteps);
    type.Field("randomStep", &FP_FootSteps::randomStep, Access::Private);
    type.Field("defaultStepVolume", &FP_FootSteps::defaultStepVolume, Access::Private);
}

void FP_FootSteps::OnCreate() {
    auto* source = GetComponent<lantern::AudioSource>();
    if (!source) source = GetGameObject().AddComponent<lantern::AudioSource>();
    audioSource = source;
    // Taken before a step writes source->volume; a later reading could pick up a volume already
    // lowered for crouching.
    defaultStepVolume = source->volume;
}

void FP_FootSteps::OnStart() { playerController = GetComponent<FP_Controller>(); }

lantern::AudioSource* FP_FootSteps::Source() const { return audioSource.Get(); }

float FP_FootSteps::StepVolume() const {
    const FP_Controller* motor = playerController.Get();
    // Follows the toggle, not the capsule: with a base of 0.5 and a factor of 0.33 a crouched step
    // plays at 0.165.
    return defaultStepVolume * (motor && motor->IsCrouching() ? crouchVolumeKoef : 1.0f);
}

void FP_FootSteps::PlayFootstepSounds() {
    lantern::AudioSource* source = audioSource.Get();
    const FP_Controller* motor = playerController.Get();
    if (!source || !motor) return;
    for (Footsteps& row : footsteps) {
        if (row.SurfaceTag != motor->SurfaceTag()) continue;
        const int count = static_cast<int>(row.stepSounds.size());
        if (count < 2) continue;  // slot 0 is the last clip; there is nothing else to pick
        // The pick has to stay within 1 to count - 1, since it indexes the clips directly.
        randomStep = GetWorld().GetRandom().Range(1, count);
        const auto pick = static_cast<std::size_t>(randomStep);
        source->volume = StepVolume();
        source->PlayOneShot(row.stepSounds[pick]);
        // Clips A, B, C with pick 2 become C, B, A, so C can't come next. With two clips the steps
        // simply alternate.
        std::swap(row.stepSounds[0], row.stepSounds[pick]);
    }
}

void FP_FootSteps::ResetFootstepSounds() {
    lantern::AudioSource* source = audioSource.Get();
    const FP_Controller* motor = playerController.Get();
    if (!source || !motor) return;
    // Nothing is swapped here, so the next step still avoids this clip. Before the first step,
    // slot 0 is just the first clip listed.
    for (const Footsteps& row : footsteps) {
        if (row.SurfaceTag != motor->SurfaceTag() || row.stepSounds.size() < 2) continue;
        source->volume = StepVolume();
        source->PlayOneShot(row.stepSounds[0]);
    }
}

}  // namespace Ferrowin::PlayerControls
