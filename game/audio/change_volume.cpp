/*
 * Moves a source's volume towards one of two levels, a little on each frame. The operations only
 * switch VolumeState; OnUpdate reads it and does the actual ramping with the rate that OnStart
 * computed. OnStart also derives the first state from the source's volume, so a state chosen
 * before it runs is overwritten.
 */
#include "game/audio/change_volume.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

void LanternBindEnum(lantern::TypeBuilder<ChangeVolume::State>& type) {
    type.Name("ChangeVolume.State");
    type.Value("Min", ChangeVolume::State::Min);
    type.Value("Max", ChangeVolume::State::Max);
}

void ChangeVolume::Bind(lantern::TypeBuilder<ChangeVolume>& type) {
    using lantern::Access;
    type.Name("ChangeVolume");
    type.Field("Audio", &ChangeVolume::Audio, Access::Private);
    type.Field("MinVolume", &ChangeVolume::MinVolume, Access::Private);
    type.Field("MaxVolume", &ChangeVolume::MaxVolume, Access::Private);
    type.Field("TimeToChange", &ChangeVolume::TimeToChange, Access::Private);
    type.Field("VolumeState", &ChangeVolume::VolumeState);
    type.Field("Step", &ChangeVolume::Step, Access::Private);
    type.Operation("SetMax", &ChangeVolume::SetMax);
    type.Operation("SetMin", &ChangeVolume::SetMin);
    type.Operation("Change", &ChangeVolume::Change);
}

void ChangeVolume::SetMax() { VolumeState = State::Max; }

void ChangeVolume::SetMin() { VolumeState = State::Min; }

// A switch in the middle of a ramp turns it around from the present volume, without a jump.
void ChangeVolume::Change() { VolumeState = VolumeState == State::Max ? State::Min : State::Max; }

void ChangeVolume::OnStart() {
    const lantern::AudioSource* source = Audio.Get();
    if (!source) {
        lantern::Log::Error("[ChangeVolume] '{0}' has no Audio source", GetGameObject().Name());
        return;
    }
    // A source that starts between the two levels counts as Max, so it begins to rise on its own
    // at the first update.
    VolumeState = source->volume == MinVolume ? State::Min : State::Max;
    // From 0 to 0.8 in 0.2 s the rate is 4 per second, or 0.064 in a frame of 0.016 s. It is
    // computed once, so later changes to the levels or to TimeToChange do not affect it.
    // TimeToChange is the divisor and must not be zero.
    Step = (MaxVolume - MinVolume) / TimeToChange;
}

void ChangeVolume::OnUpdate() {
    lantern::AudioSource* source = Audio.Get();
    if (!source) return;
    const float dt = GetWorld().GetTime().DeltaTime();
    if (VolumeState == State::Max) {
        // The exact comparison works because the clamp below stores MaxVolume itself at the end of
        // the ramp.
        if (source->volume == MaxVolume) return;
        source->volume += Step * dt;
        // A step rarely lands on the level: 0.78 plus 0.064 gives 0.844, which is cut back to a
        // MaxVolume of 0.8.
        if (source->volume > MaxVolume) source->volume = MaxVolume;
    } else {
        if (source->volume == MinVolume) return;
        source->volume -= Step * dt;
        if (source->volume < MinVolume) source->volume = MinVolume;
    }
}
