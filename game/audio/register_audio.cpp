/*
 * Adds the audio components, their row structs and the ChangeVolume state enum to the type
 * registry in a single call, all under one library name. The types describe their own fields and
 * operations in their Bind functions, the enum in LanternBindEnum, so a new audio type needs such
 * a function and an entry in this list.
 */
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
    // The game's code library (the one game/services opens first).
    lantern::TypeRegistry::Instance()
        .AddTypes<MusicManager, AudioDataGroup, AudioDataMixer, MixerAudio, ChangeVolume::State,
                  ChangeVolume, AudioBallClips, AudioClips, AudioData, AudioListPrefabData,
                  AudioBall, AudioCollision, AudioList, AudioListPrefab, AudioRandom, MovingAudio,
                  Audio::GlobalAudioSource>("Ferrowin.Game");
}

}  // namespace Ferrowin
