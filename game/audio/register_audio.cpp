#include "game/audio/register_audio.h"

#include "game/audio/audio_ball.h"
#include "game/audio/audio_collision.h"
#include "game/audio/audio_list.h"
#include "game/audio/audio_list_prefab.h"
#include "game/audio/audio_random.h"
#include "game/audio/change_volume.h"
#include "game/audio/global_audio_source.h"
#include "game/audio/mixer_audio.h"
#include "game/audio/moving_audio.h"
#include "game/audio/music_manager.h"

namespace Ferrowin {

void RegisterGameAudio() {
    auto& registry = lantern::TypeRegistry::Instance();
    // The game's code library (the one game/services opens first).
    auto& lib = registry.OpenLibrary("Ferrowin.Game");
    auto add = [&](const lantern::TypeInfo& type) { registry.AddToLibrary(lib, type); };
    add(lantern::TypeOf<MusicManager>());
    add(lantern::TypeOf<AudioDataGroup>());
    add(lantern::TypeOf<AudioDataMixer>());
    add(lantern::TypeOf<MixerAudio>());
    add(lantern::TypeOf<ChangeVolume::State>());
    add(lantern::TypeOf<ChangeVolume>());
    add(lantern::TypeOf<AudioBallClips>());
    add(lantern::TypeOf<AudioClips>());
    add(lantern::TypeOf<AudioData>());
    add(lantern::TypeOf<AudioListPrefabData>());
    add(lantern::TypeOf<AudioBall>());
    add(lantern::TypeOf<AudioCollision>());
    add(lantern::TypeOf<AudioList>());
    add(lantern::TypeOf<AudioListPrefab>());
    add(lantern::TypeOf<AudioRandom>());
    add(lantern::TypeOf<MovingAudio>());
    add(lantern::TypeOf<Audio::GlobalAudioSource>());
}

}  // namespace Ferrowin
