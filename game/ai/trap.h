#pragma once
// A snapping trap with one clip, "TrapClose": time 0 is the open pose, its end the closed one.
// Played forward it snaps shut; played backward it opens.

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/inspector_event.h"
#include "engine/core/ref.h"

namespace lantern {
class Animation;
class AudioSource;
}  // namespace lantern

/// `CloseTrap` snaps it shut at ten times the clip's speed (and re-arms a freed trap).
/// `OpenTrap` pries it: the clip runs backward at normal speed, and 0.15 s of game time after
/// the last call the trap is checked: back at the open pose it is freed for good (`isUnlock`,
/// `isUnlockEvent` once); otherwise it closes again from where it is at normal speed. So only
/// calls that keep coming less than 0.15 s apart free it.
class Trap : public lantern::Component {
    LANTERN_CLASS(Trap, lantern::Component)
public:
    static constexpr const char* kClip = "TrapClose";
    /// Seconds of game time the prying may pause before the trap snaps back.
    static constexpr float kPryWindow = 0.15f;

    void OnStart() override;
    void CloseTrap();
    void OpenTrap();

    bool IsUnlock() const { return isUnlock; }
    /// Pried all the way back to the open pose and at rest there (freed or about to be).
    bool IsFullyOpen() const;
    bool IsOpened() const { return isOpened; }

private:
    lantern::Routine CloseCheck();

    lantern::Ref<lantern::Animation> anim;
    bool isOpened = false;
    bool isUnlock = false;
    lantern::Ref<lantern::AudioSource> source;
    lantern::AudioClipRef audioTrap;
    lantern::AudioClipRef audioUnloked;
    std::vector<lantern::AudioClipRef> audioUnlock;
    lantern::InspectorEvent isUnlockEvent;
};
