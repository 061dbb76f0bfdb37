/*
 * Turns the events of the Interactable on the same object into clip sampling. OnCreate finds the
 * interactable and the player, OnEnable hooks the handlers up, and each handler picks a clip and a
 * direction for StartMovement, which resolves the name and starts the Movement routine. Movement
 * blocks the interactable through SetInteractable while it samples, and m_running tells OnDisable
 * whether a block has to be lifted. Creation and loading bypass all this: PoseForState sets the
 * pose directly and raises no event.
 */
#include "game/interactions/animation_interaction.h"

#include "engine/anim/animation.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "game/interactions/interactable.h"
#include "game/saving/i_save_system.h"

namespace Ferrowin::Interactions::Animations {

void AnimationInteraction::Bind(lantern::TypeBuilder<AnimationInteraction>& type) {
    using lantern::Access;
    // The quoted names are independent of the C++ members, so renaming a member leaves its
    // registered name as it was. _animationComponent and _targetInteraction are not bound because
    // OnCreate fills them.
    type.Name("Ferrowin.Interactions.Animations.AnimationInteraction");
    type.Field("_animationOpen", &AnimationInteraction::_animationOpen, Access::Private);
    type.Field("_animationClose", &AnimationInteraction::_animationClose, Access::Private);
    type.Field("_animationLocked", &AnimationInteraction::_animationLocked, Access::Private);
    type.Field("_animationUnlock", &AnimationInteraction::_animationUnlock, Access::Private);
    type.Field("_animationOpenAway", &AnimationInteraction::_animationOpenAway, Access::Private);
    type.Field("_openSwingsToward", &AnimationInteraction::_openSwingsToward, Access::Private);
    type.Field("_targetAnimation", &AnimationInteraction::_targetAnimation, Access::Private);
}

void AnimationInteraction::SubscribeForSaving(SavingSystem::ISaveSystem& saveSystem) {
    SaveableComponent::SubscribeForSaving(saveSystem);
    // The handler keeps a Ref instead of a bare this, because nothing in this class removes it
    // again; once Get() yields null it does nothing.
    saveSystem.OnDataLoaded.Add([self = lantern::Ref<AnimationInteraction>(this)] {
        if (AnimationInteraction* a = self.Get()) a->HandleDataLoaded();
    });
}

void AnimationInteraction::OnCreate() {
    _targetInteraction = GetComponent<Interactable>();
    // An assigned player wins; otherwise the object's own is used, and one is added if there is
    // none, so the clip check below has a player to ask.
    if (_targetAnimation) {
        _animationComponent = _targetAnimation;
    } else {
        lantern::Animation* own = GetComponent<lantern::Animation>();
        if (!own) own = GetGameObject().AddComponent<lantern::Animation>();
        _animationComponent = own;
    }
    lantern::Animation* player = _animationComponent.Get();
    for (const std::string* name : {&_animationOpen, &_animationClose, &_animationLocked,
                                    &_animationUnlock, &_animationOpenAway}) {
        // Empty names are optional clips and pass silently. This check only reports; the fallback
        // to the default clip happens in ClipNamed.
        if (!name->empty() && !player->GetClip(*name)) {
            lantern::Log::Error(
                "[AnimationInteraction.OnCreate] '{0}': the animation has no clip named '{1}'; its "
                "default clip "
                "moves instead",
                GetGameObject().Name(), *name);
        }
    }
    // Comes last because it needs both the player and the interactable found above.
    PoseForState();
}

void AnimationInteraction::OnEnable() {
    Interactable* target = _targetInteraction.Get();
    if (!target) return;
    target->OnInteract.Add(this, &AnimationInteraction::OnInteract);
    target->OnOpen.Add(this, &AnimationInteraction::OnOpen);
    target->OnClose.Add(this, &AnimationInteraction::OnClose);
    target->OnUnlock.Add(this, &AnimationInteraction::OnUnlock);
}

void AnimationInteraction::OnDisable() {
    // Movements stop with the object; the interactable must not stay blocked by them.
    if (m_running > 0) {
        // Clearing the count before lifting the block leaves nothing pending for the next
        // OnEnable.
        m_running = 0;
        SetInteractable(true);
    }
    Interactable* target = _targetInteraction.Get();
    if (!target) return;
    target->OnInteract.Remove(this, &AnimationInteraction::OnInteract);
    target->OnOpen.Remove(this, &AnimationInteraction::OnOpen);
    target->OnClose.Remove(this, &AnimationInteraction::OnClose);
    target->OnUnlock.Remove(this, &AnimationInteraction::OnUnlock);
}

void AnimationInteraction::OnInteract() {
    Interactable* target = _targetInteraction.Get();
    // Only a failed try moves anything here; opening and closing arrive through their own events.
    if (target && target->IsLocked() && !_animationLocked.empty())
        StartMovement(_animationLocked, false, nullptr, nullptr);
}

const std::string& AnimationInteraction::OpeningClip() const {
    if (_animationOpenAway.empty()) return _animationOpen;
    const lantern::Camera* camera = lantern::Camera::Main(GetWorld());
    if (!camera) return _animationOpen;
    const lantern::Transform& self = GetTransform();
    const lantern::Vector3 toward = self.TransformDirection(_openSwingsToward);
    const lantern::Vector3 viewer = camera->GetTransform().Position() - self.Position();
    // Only the sign counts, not the distance. With the default direction and an unrotated door at
    // the origin, a camera at (0, 0, -2) gives 2 and picks the away clip; one at (0, 0, 2) gives
    // -2 and picks the open clip. Exactly 0 also means the open clip.
    return lantern::Vector3::Dot(viewer, toward) > 0 ? _animationOpenAway : _animationOpen;
}

void AnimationInteraction::OnOpen() {
    // Remembered because the camera may stand on the other side by the time the object closes.
    m_openedWith = OpeningClip();
    StartMovement(m_openedWith, false, &OnOpenBegin, &OnOpenEnd);
}

void AnimationInteraction::OnClose() {
    if (_animationClose.empty()) {
        // m_openedWith is still empty when the object was already open at creation and has not
        // been opened since; the open clip is then the one to reverse.
        StartMovement(m_openedWith.empty() ? _animationOpen : m_openedWith, true, &OnCloseBegin,
                      &OnCloseEnd);
    } else {
        StartMovement(_animationClose, false, &OnCloseBegin, &OnCloseEnd);
    }
}

void AnimationInteraction::OnUnlock() {
    if (!_animationUnlock.empty()) StartMovement(_animationUnlock, false, nullptr, nullptr);
}

void AnimationInteraction::HandleDataLoaded() { PoseForState(); }

void AnimationInteraction::PoseForState() {
    lantern::Animation* player = _animationComponent.Get();
    if (!player || !player->clip) return;
    const Interactable* target = _targetInteraction.Get();
    const bool open = target && target->IsOpenedOnceCreated();
    // Samples the player's default clip, not the one named by _animationOpen: its end when open,
    // its start otherwise. A 1.5 second clip is sampled at 1.5 or at 0. Without an interactable
    // the object counts as closed.
    player->clip->SampleAnimation(player->GetGameObject(), open ? player->clip->Length() : 0.0f);
}

lantern::AnimationClipRef AnimationInteraction::ClipNamed(const std::string& name) const {
    lantern::Animation* player = _animationComponent.Get();
    if (!player) return nullptr;
    if (lantern::AnimationClipRef named = player->GetClip(name)) return named;
    return player->clip;
}

void AnimationInteraction::StartMovement(const std::string& clipName, bool reverse,
                                         lantern::Event<>* begin, lantern::Event<>* end) {
    lantern::Animation* player = _animationComponent.Get();
    if (!player) return;
    // The name becomes a clip before the routine starts, so the routine never holds on to the
    // caller's string.
    StartRoutine(Movement(lantern::Ref<lantern::GameObject>(&player->GetGameObject()),
                          ClipNamed(clipName), reverse, begin, end));
}

lantern::Routine AnimationInteraction::Movement(lantern::Ref<lantern::GameObject> target,
                                                lantern::AnimationClipRef clip, bool reverse,
                                                lantern::Event<>* callbackBegin,
                                                lantern::Event<>* callbackEnd) {
    // Raised before the block below, so begin handlers run before this movement has touched the
    // interactable.
    if (callbackBegin) callbackBegin->Raise();
    ++m_running;
    SetInteractable(false);
    const float length = clip ? clip->Length() : 0.0f;
    float timer = 0;
    // Without a clip the length is 0, so the loop is skipped, no frame is waited for, and clip is
    // not dereferenced.
    while (timer < length) {
        timer += GetWorld().GetTime().DeltaTime();
        if (lantern::GameObject* moved = target.Get())
            clip->SampleAnimation(*moved, reverse ? length - timer : timer);
        co_await lantern::NextFrame();
    }
    if (clip) {
        // The loop can overshoot: with a length of 1.0 and frames of 0.4 it samples 0.4, 0.8 and
        // 1.2 (0.6, 0.2 and -0.2 in reverse). This last sample lands exactly on the end pose.
        if (lantern::GameObject* moved = target.Get())
            clip->SampleAnimation(*moved, reverse ? 0.0f : length);
    }
    // The test keeps the count from dropping below zero after OnDisable has reset it.
    if (m_running > 0) --m_running;
    SetInteractable(true);
    // Raised after the interactable is released, so an end handler finds it usable again.
    if (callbackEnd) callbackEnd->Raise();
}

void AnimationInteraction::SetInteractable(bool state) {
    if (Interactable* target = _targetInteraction.Get()) target->_isInteractable = state;
}

}  // namespace Ferrowin::Interactions::Animations
