#include "engine/anim/register_anim.h"

#include "engine/anim/animation.h"
#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/anim/playable_director.h"

namespace lantern {

void RegisterEngineAnim() {
    auto& registry = TypeRegistry::Instance();
    auto& lib = registry.OpenLibrary("Lantern");
    registry.AddToLibrary(lib, *FieldTraits<AnimationClipRef>::Type());
    registry.AddToLibrary(lib, TypeOf<Animation>());
    registry.AddToLibrary(lib, TypeOf<AnimatorFloatParameter>());
    registry.AddToLibrary(lib, TypeOf<Animator>());
    registry.AddToLibrary(lib, TypeOf<PlayState>());
    registry.AddToLibrary(lib, TypeOf<DirectorWrapMode>());
    registry.AddToLibrary(lib, TypeOf<PlayableDirector>());
}

}  // namespace lantern
