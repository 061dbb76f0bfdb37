/*
 * Gives each event of the Interactable on the same object its sound. OnCreate settles which source
 * the object uses, OnEnable and OnDisable connect and disconnect the handlers, and these end in
 * one of two helpers. PlayClip uses the object's source and replaces what it is playing, while
 * PlayClipUsingGlobalAudio adds a sound to the shared source without stopping anything.
 */
#include "game/interactions/audio_interaction.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "game/audio/global_audio_source.h"
#include "game/interactions/interactable.h"

namespace Ferrowin::Interactions::Audio {

void AudioInteraction::Bind(lantern::TypeBuilder<AudioInteraction>& type) {
    using lantern::Access;
    type.Name("Ferrowin.Interactions.Audio.AudioInteraction");
    type.Field("_targetSource", &AudioInteraction::_targetSource, Access::Private);
    type.Field("_audioInteract", &AudioInteraction::_audioInteract, Access::Private);
    type.Field("_audioOpen", &AudioInteraction::_audioOpen, Access::Private);
    type.Field("_audioClose", &AudioInteraction::_audioClose, Access::Private);
    type.Field("_audioLocked", &AudioInteraction::_audioLocked, Access::Private);
    type.Field("_audioUnlock", &AudioInteraction::_audioUnlock, Access::Private);
    type.Operation("OnAudioPaused", &AudioInteraction::OnAudioPaused);
}

void AudioInteraction::OnCreate() {
    _targetInteraction = GetComponent<Interactable>();
    // The assigned source comes first, then one on the same object. None is added when both are
    // missing; PlayClip then returns without a sound.
    _audioSource = _targetSource ? _targetSource.Get() : GetComponent<lantern::AudioSource>();
}

void AudioInteraction::OnEnable() {
    Interactable* target = _targetInteraction.Get();
    if (!target) return;
    target->OnInteract.Add(this, &AudioInteraction::OnInteractAudio);
    target->OnOpen.Add(this, &AudioInteraction::OnOpen);
    target->OnClose.Add(this, &AudioInteraction::OnClose);
    target->OnUnlock.Add(this, &AudioInteraction::OnUnlock);
}

// Mirrors OnEnable pair by pair; a handler added there must be removed here, or it would go on
// playing sounds while the component is disabled.
void AudioInteraction::OnDisable() {
    Interactable* target = _targetInteraction.Get();
    if (!target) return;
    target->OnInteract.Remove(this, &AudioInteraction::OnInteractAudio);
    target->OnOpen.Remove(this, &AudioInteraction::OnOpen);
    target->OnClose.Remove(this, &AudioInteraction::OnClose);
    target->OnUnlock.Remove(this, &AudioInteraction::OnUnlock);
}

void AudioInteraction::OnAudioPaused(bool isPaused) {
    lantern::AudioSource* source = _audioSource.Get();
    if (!source) return;
    if (isPaused) {
        source->Pause();
    } else {
        source->UnPause();
    }
}

void AudioInteraction::OnInteractAudio() {
    const Interactable* target = _targetInteraction.Get();
    // A locked object answers a try with its own locked sound in place of the general one. Without
    // an interactable the else branch would run.
    if (target && target->IsLocked()) {
        PlayClip(_audioLocked);
    } else {
        PlayClipUsingGlobalAudio(_audioInteract);
    }
}

void AudioInteraction::OnOpen() { PlayClip(_audioOpen); }
void AudioInteraction::OnClose() { PlayClip(_audioClose); }
void AudioInteraction::OnUnlock() { PlayClip(_audioUnlock); }

void AudioInteraction::PlayClip(const lantern::AudioClipRef& clip) {
    lantern::AudioSource* source = _audioSource.Get();
    // Tested before Stop, so an event with no clip leaves the current sound playing.
    if (!clip || !source) return;
    source->Stop();
    source->PlayOneShot(clip);
}

void AudioInteraction::PlayClipUsingGlobalAudio(const lantern::AudioClipRef& clip) {
    // Looked up on every call, so a source that appears or goes away later is handled without a
    // stored reference.
    lantern::AudioSource* global = Ferrowin::Audio::GlobalAudioSource::Instance.Get();
    if (!clip || !global) return;
    // There is no Stop here: the source is shared, and stopping it would cut sounds started by
    // others.
    global->PlayOneShot(clip);
}

}  // namespace Ferrowin::Interactions::Audio
