#include "engine/anim/register_anim.h"

#include "engine/anim/animation.h"
#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/anim/playable_director.h"

namespace lantern {

void RegisterEngineAnim() {
    auto& registry = TypeRegistry::Instance();
    // The clip class under the name its references give it.
    registry.AddToLibrary(registry.OpenLibrary("Lantern"), *FieldTraits<AnimationClipRef>::Type());
    registry.AddTypes<Animation, AnimatorFloatParameter, Animator, PlayState, DirectorWrapMode,
                      PlayableDirector>("Lantern");
}

}  // namespace lantern
