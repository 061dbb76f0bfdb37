/*
 * Drives one clip both ways to shut and pry a trap. Closing plays it fast forward; each pry plays
 * it backward and restarts a delayed check, which either frees the trap or sends the clip forward
 * again. The clip's own normalised time is the measure of how far open the trap is, so the methods
 * share the animation state as well as the flags.
 */
#include "game/ai/trap.h"

#include "engine/anim/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

void Trap::Bind(lantern::TypeBuilder<Trap>& type) {
    using lantern::Access;
    type.Name("Trap");
    type.Field("anim", &Trap::anim, Access::Private);
    type.Field("isOpened", &Trap::isOpened, Access::Private);
    type.Field("isUnlock", &Trap::isUnlock, Access::Private);
    type.Field("source", &Trap::source, Access::Private);
    type.Field("audioTrap", &Trap::audioTrap, Access::Private);
    type.Field("audioUnloked", &Trap::audioUnloked, Access::Private);
    type.Field("audioUnlock", &Trap::audioUnlock, Access::Private);
    type.Field("isUnlockEvent", &Trap::isUnlockEvent, Access::Private);
    type.Operation("CloseTrap", &Trap::CloseTrap);
    type.Operation("OpenTrap", &Trap::OpenTrap);
}

void Trap::OnStart() {
    // Replaces whatever the bound `anim` field held with the component on this object.
    anim = GetComponent<lantern::Animation>();
    if (!anim) lantern::Log::Error("[Trap.Start] '{0}' has no Animation", GetGameObject().Name());
}

void Trap::CloseTrap() {
    // Lets `OpenTrap` work again, as it returns at once while this flag is set.
    isUnlock = false;
    if (lantern::Animation* player = anim.Get()) {
        if (lantern::AnimationState* state = player->GetState(kClip)) {
            state->SetSpeed(10);
            player->Play(kClip);
        }
    }
    if (lantern::AudioSource* s = source.Get(); s && audioTrap) s->PlayOneShot(audioTrap);
}

void Trap::OpenTrap() {
    if (isUnlock) return;
    if (lantern::Animation* player = anim.Get()) {
        if (lantern::AnimationState* state = player->GetState(kClip)) {
            // At time 0 there is nothing left to play backward, so the pry starts from the closed
            // end at 1. Between the ends it goes on from where the clip stands. A caller that
            // keeps prying at the open pose would thus start over, which `IsFullyOpen` lets it
            // avoid.
            if (state->NormalizedTime() == 0.0f || !isOpened) {
                isOpened = true;
                state->SetNormalizedTime(1.0f);
            }
            state->SetSpeed(-1);
            player->Play(kClip);
        }
    }
    // Drops the pending check, so only the latest call's check survives: pries at 0, 0.1 and 0.2 s
    // lead to a single check at about 0.35 s. This stops every routine of the component, including
    // any added later.
    StopAllRoutines();
    StartRoutine(CloseCheck());
    if (lantern::AudioSource* s = source.Get(); s && !audioUnlock.empty()) {
        const int pick = GetWorld().GetRandom().Range(0, static_cast<int>(audioUnlock.size()));
        if (const auto& clip = audioUnlock[static_cast<std::size_t>(pick)]) s->PlayOneShot(clip);
    }
}

bool Trap::IsFullyOpen() const {
    lantern::Animation* player = anim.Get();
    lantern::AnimationState* state = player ? player->GetState(kClip) : nullptr;
    // Time 0 alone is not enough: the negative speed tells that the clip's last move was a pry and
    // not a closing.
    return state && isOpened && !state->IsPlaying() && state->NormalizedTime() == 0.0f &&
           state->Speed() < 0;
}

lantern::Routine Trap::CloseCheck() {
    co_await lantern::WaitSeconds(kPryWindow);
    lantern::Animation* player = anim.Get();
    lantern::AnimationState* state = player ? player->GetState(kClip) : nullptr;
    // Any time other than exactly 0 counts as not open, and the clip closes from its present
    // point.
    if (state && state->NormalizedTime() != 0.0f) {
        state->SetSpeed(1);
        player->Play(kClip);
        co_return;
    }
    // Set before the event, so listeners already see `IsUnlock()` as true.
    isUnlock = true;
    isUnlockEvent.Invoke();
    if (lantern::AudioSource* s = source.Get(); s && audioUnloked) s->PlayOneShot(audioUnloked);
}
