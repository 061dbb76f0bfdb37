#pragma once
// Animation: the clip player component. It holds named clips (the default clip and a list),
// plays one at a time by name, and poses its object's children from the playing clip.
//
// Playing states advance by scaled game time in the animation system's AfterUpdate, after
// every OnUpdate of the frame (so a time scale of 0 holds them). A state started during frame
// F is posed at its present time in F's AfterUpdate and advances from frame F+1 on. A
// non-looping state that passes its end (or its start, at a negative speed) is posed exactly
// there, stops, and its time returns to 0. Without an AnimationSystem in the world nothing
// advances; Sample still poses.

#include "engine/anim/animation_clip.h"
#include "engine/anim/animation_state.h"
#include "engine/core/component.h"

#include <memory>
#include <string>
#include <vector>

namespace lantern {

class Animation final : public Component {
    LANTERN_CLASS(Animation, Component)
public:
    // ---- designer fields ----
    /// The default clip: what Play() plays (also playable by its name).
    AnimationClipRef clip;
    /// Clips playable by name (each clip's own name; the first of a name wins).
    std::vector<AnimationClipRef> clips;
    /// Play the default clip each time the player becomes enabled on an active object.
    bool playAutomatically = false;

    // ---- playing ----
    /// Plays the named clip from its state's present time, stopping any other; a clip that
    /// already plays goes on. False (with one error line) when no clip has that name.
    bool Play(const std::string& name);
    /// Plays the default clip; false when there is none.
    bool Play();
    /// Stops every clip; their times return to 0 and the pose stays as it is.
    void Stop();
    /// Stops one clip.
    void Stop(const std::string& name);
    /// Whether any clip plays.
    bool IsPlaying() const;
    /// Whether the named clip plays.
    bool IsPlaying(const std::string& name) const;

    /// The state of the named clip; null when none has that name. Valid while the component
    /// lives; do not keep it past the frame.
    AnimationState* GetState(const std::string& name);
    /// The named clip, or null.
    AnimationClipRef GetClip(const std::string& name);
    /// Adds a clip under `name` (replacing nothing: a known name is refused, returning false).
    bool AddClip(AnimationClipRef added, const std::string& name);
    /// Number of named clips.
    std::size_t GetClipCount();

    /// Poses this object at `time` of `sampled` without playing or changing any state.
    void Sample(const AnimationClipRef& sampled, float time);

    // ---- moments and the animation system ----
    void OnEnable() override;
    /// Advances playing states by `deltaTime` seconds of game time and poses the object.
    void Advance(float deltaTime, std::uint64_t frame);

private:
    void BuildStates();
    std::vector<std::unique_ptr<AnimationState>> m_states;
    bool m_statesBuilt = false;
};

}  // namespace lantern
