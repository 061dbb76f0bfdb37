/*
 * Fades a blur strength on a material with a frame-by-frame routine. SetBlurAmount finds the
 * material if needed, drops the running fade and starts another, and all strengths pass through
 * Write, which keeps _blurAmount and the material in step.
 */
#include "game/ui/set_image_blur.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/graphic_material.h"

void SetImageBlur::Bind(lantern::TypeBuilder<SetImageBlur>& type) {
    using lantern::Access;
    type.Name("SetImageBlur");
    type.Field("transitionSpeed", &SetImageBlur::transitionSpeed);
    type.Field("targetObject", &SetImageBlur::targetObject);
    type.Field("imageMaterial", &SetImageBlur::imageMaterial, Access::Private);
    type.Field("_blurAmount", &SetImageBlur::_blurAmount, Access::Private);
    type.Operation("SetBlurAmount", &SetImageBlur::SetBlurAmount);
}

void SetImageBlur::TakeMaterial() {
    const lantern::GameObject* target = targetObject.Get();
    imageMaterial = target ? lantern::GraphicMaterial::Of(*target) : nullptr;
    if (!imageMaterial) {
        lantern::Log::Error("[SetImageBlur] '{0}': the target object has no image material",
                            GetGameObject().Name());
    }
}

void SetImageBlur::OnStart() { TakeMaterial(); }

void SetImageBlur::SetBlurAmount(float value) {
    // Covers a call that comes before OnStart, or after an earlier lookup found nothing.
    if (!imageMaterial) TakeMaterial();
    // Two fades running at once would overwrite each other's strength every frame.
    StopAllRoutines();
    // An inactive object runs no routines: the strength is simply set.
    if (!IsActiveAndEnabled()) {
        Write(value);
        return;
    }
    StartRoutine(ChangeBlur(value));
}

void SetImageBlur::Write(float strength) {
    _blurAmount = strength;
    if (imageMaterial) imageMaterial->SetFloat(kBlurProperty, strength);
}

lantern::Routine SetImageBlur::ChangeBlur(float target) {
    // Starting from the material's present strength lets an interrupted fade go on without a jump.
    const float start = imageMaterial ? imageMaterial->GetFloat(kBlurProperty) : _blurAmount;
    float elapsed = 0;
    // A duration of 0 skips the loop, so the division below never sees it.
    while (elapsed < transitionSpeed) {
        // From 0 to 1 over 0.5 s, an elapsed time of 0.125 s writes 0.25.
        Write(start + std::clamp(elapsed / transitionSpeed, 0.0f, 1.0f) * (target - start));
        elapsed += GetWorld().GetTime().DeltaTime();
        co_await lantern::NextFrame{};
    }
    // The loop ends short of the target, so the exact value is written last.
    Write(target);
}
