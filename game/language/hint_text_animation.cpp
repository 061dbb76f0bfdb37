/*
 * Turns show and hide requests into animation clips, with isShowed remembering the last request so
 * that repeats do not restart a clip.
 */
#include "game/language/hint_text_animation.h"

#include "engine/anim/animation.h"
#include "engine/core/game_object.h"

void HintTextAnimation::Bind(lantern::TypeBuilder<HintTextAnimation>& type) {
    type.Name("HintTextAnimation");
    type.Field("anim", &HintTextAnimation::anim);
    type.Field("isShowed", &HintTextAnimation::isShowed, lantern::Access::Private);
    type.Operation("ShowText", &HintTextAnimation::ShowText);
    type.Operation("HideText", &HintTextAnimation::HideText);
}

void HintTextAnimation::OnStart() { anim = GetComponent<lantern::Animation>(); }

void HintTextAnimation::ShowText() {
    if (!isShowed) {
        if (lantern::Animation* player = anim.Get()) player->Play("Hint Text Show");
    }
    // Set even when there is no animation player, so the flag follows the requests and not the
    // playback.
    isShowed = true;
}

void HintTextAnimation::HideText() {
    if (isShowed) {
        if (lantern::Animation* player = anim.Get()) player->Play("Hint Text Hide");
    }
    isShowed = false;
}
