/*
 * Enabling a listener hands it to its world's audio system, which picks the one heard; the static
 * pause calls forward to that same system, and without one they do nothing or report false.
 */
#include "engine/audio/audio_listener.h"

#include "engine/audio/audio_system.h"
#include "engine/core/world.h"

namespace lantern {

void AudioListener::Bind(TypeBuilder<AudioListener>& type) { type.Name("Lantern.AudioListener"); }

void AudioListener::SetPause(World& world, bool paused) {
    if (AudioSystem* system = AudioSystem::Of(world)) system->SetPaused(paused);
}

bool AudioListener::IsPaused(const World& world) {
    const AudioSystem* system = AudioSystem::Of(world);
    return system && system->IsPaused();
}

void AudioListener::OnEnable() {
    if (AudioSystem* system = AudioSystem::Of(GetWorld())) system->AddListener(*this);
}

}  // namespace lantern
