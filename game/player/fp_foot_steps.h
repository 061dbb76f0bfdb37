#pragma once
// Step sounds of the player by the tag of the surface last touched; the camera's head bob says
// when a step falls.

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace lantern {
class AudioSource;
}

namespace Ferrowin::PlayerControls {

class FP_Controller;

/// The step clips of one surface tag. Slot 0 holds the clip played last and is never picked,
/// so a row needs at least two clips; a shorter row is skipped.
struct Footsteps {
    LANTERN_STRUCT(Footsteps, void)
    std::string SurfaceTag = "Untagged";
    std::vector<lantern::AudioClipRef> stepSounds;
};

/// On the player object; plays on the object's audio source (one is added if there is none).
class FP_FootSteps : public lantern::Component {
    LANTERN_CLASS(FP_FootSteps, lantern::Component)
public:
    lantern::AudioClipRef jumpSound;
    lantern::AudioClipRef landSound;
    /// Step volume factor while the crouch toggle is on.
    float crouchVolumeKoef = 0.33f;
    std::vector<Footsteps> footsteps;

    /// A step: for every row of the surface tag, a random clip other than the last one.
    void PlayFootstepSounds();
    /// The first step after a landing: every matching row's last clip again.
    void ResetFootstepSounds();

    /// The source that plays the steps (null before creation).
    lantern::AudioSource* Source() const;

    void OnCreate() override;
    void OnStart() override;

private:
    float StepVolume() const;

    lantern::Ref<FP_Controller> playerController;
    lantern::Ref<lantern::AudioSource> audioSource;
    int randomStep = 0;
    float defaultStepVolume = 1;
};

}  // namespace Ferrowin::PlayerControls
