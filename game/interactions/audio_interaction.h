#pragma once
// AudioInteraction: the sounds of an interactable.

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace lantern {
class AudioSource;
}

namespace Ferrowin::Interactions {
class Interactable;
}

namespace Ferrowin::Interactions::Audio {

/// Plays the open, close, unlock and failed-try sounds on the object's own source (a new one
/// cuts the one before), and the interaction sound on the game-wide source. Missing clips play
/// nothing.
class AudioInteraction final : public lantern::Component {
    LANTERN_CLASS(AudioInteraction, lantern::Component)
public:
    /// Pauses (true) or resumes (false) this object's source; the pause menu calls it on every
    /// active AudioInteraction. The game-wide source is left alone.
    void OnAudioPaused(bool isPaused);

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    /// The source the object's sounds play on (null without one).
    lantern::AudioSource* Source() const { return _audioSource.Get(); }

private:
    void OnInteractAudio();
    void OnOpen();
    void OnClose();
    void OnUnlock();
    void PlayClip(const lantern::AudioClipRef& clip);
    void PlayClipUsingGlobalAudio(const lantern::AudioClipRef& clip);

    lantern::Ref<lantern::AudioSource> _targetSource;
    lantern::AudioClipRef _audioInteract;
    lantern::AudioClipRef _audioOpen;
    lantern::AudioClipRef _audioClose;
    lantern::AudioClipRef _audioLocked;
    lantern::AudioClipRef _audioUnlock;
    lantern::Ref<lantern::AudioSource> _audioSource;
    lantern::Ref<Interactable> _targetInteraction;
};

}  // namespace Ferrowin::Interactions::Audio
