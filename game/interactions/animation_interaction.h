#pragma once
// AnimationInteraction: moves an interactable by sampling named clips frame by frame.

#include <functional>
#include <set>
#include <string>

#include "engine/anim/animation_clip.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/math/vector3.h"
#include "game/saving/saveable_component.h"

namespace lantern {
class Animation;
}

namespace Ferrowin::Interactions {
class Interactable;
class InteractionCheckAccess;
}  // namespace Ferrowin::Interactions

namespace Ferrowin::Interactions::Animations {

/// Plays the interactable's open, close (or the open clip backwards), locked and unlock clips
/// by sampling them on the player's object once per frame of scaled time; while a movement
/// runs the interactable ignores Interact. Poses the object in the end pose of its open or
/// closed state when created and after each load, without playing or raising anything.
///
/// Clip names are looked up in the player; a name it does not know is reported once (at
/// creation) and the player's default clip moves instead. Without any clip a movement only
/// raises its begin and end events.
///
/// A door used from both sides swings away from the player: with `_animationOpenAway` set, that
/// clip opens it instead when the main camera stands on the side the open clip swings toward
/// (`_openSwingsToward`, a direction in the object's own space, by default its -z); closing
/// plays backwards the clip that opened it. The pose restored after a load is the open clip's.
class AnimationInteraction final : public SavingSystem::SaveableComponent {
    LANTERN_CLASS(AnimationInteraction, SavingSystem::SaveableComponent)
public:
    lantern::Event<> OnCloseBegin;
    lantern::Event<> OnCloseEnd;
    lantern::Event<> OnOpenBegin;
    lantern::Event<> OnOpenEnd;

    /// The base's work, then the pose is restored after every completed load.
    void SubscribeForSaving(SavingSystem::ISaveSystem& saveSystem) override;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    /// The player in use (null before creation).
    lantern::Animation* AnimationComponent() const { return _animationComponent.Get(); }

private:
    friend class Ferrowin::Interactions::InteractionCheckAccess;
    void OnInteract();
    void OnOpen();
    void OnClose();
    void OnUnlock();
    /// The open clip, or the away clip when the main camera stands where the open clip swings.
    const std::string& OpeningClip() const;
    void HandleDataLoaded();
    void PoseForState();
    lantern::AnimationClipRef ClipNamed(const std::string& name) const;
    void StartMovement(const std::string& clipName, bool reverse, lantern::Event<>* begin,
                       lantern::Event<>* end);
    lantern::Routine Movement(lantern::Ref<lantern::GameObject> target,
                              lantern::AnimationClipRef clip, bool reverse,
                              lantern::Event<>* callbackBegin, lantern::Event<>* callbackEnd);
    void SetInteractable(bool state);

    std::string _animationOpen;
    std::string _animationClose;
    std::string _animationLocked;
    std::string _animationUnlock;
    std::string _animationOpenAway;
    lantern::Vector3 _openSwingsToward{0, 0, -1};
    lantern::Ref<lantern::Animation> _targetAnimation;
    lantern::Ref<lantern::Animation> _animationComponent;
    lantern::Ref<Interactable> _targetInteraction;

    int m_running = 0;         // movements under way
    std::string m_openedWith;  // the clip the last opening played (empty: the open clip)
};

}  // namespace Ferrowin::Interactions::Animations
