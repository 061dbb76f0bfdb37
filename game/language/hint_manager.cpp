/*
 * Walks the player through a list of steps by putting the first undone one on the label and
 * starting its animation. ShowHint and MarkStepAsDone both reach the steps through
 * CurrentVariation, which checks variationIndex on each use. ShowHint records the shown step in
 * currentHint, and MarkStepAsDone compares against it to decide whether the line should go.
 */
#include "game/language/hint_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/styled_text.h"
#include "game/language/hint_text_animation.h"

void StepsData::Bind(lantern::TypeBuilder<StepsData>& type) {
    type.Name("StepsData");
    type.Field("isDone", &StepsData::isDone);
    type.Field("hintMessage", &StepsData::hintMessage);
}

void HintManagerData::Bind(lantern::TypeBuilder<HintManagerData>& type) {
    type.Name("HintManagerData");
    type.Field("name", &HintManagerData::name);
    type.Field("steps", &HintManagerData::steps);
}

void HintManager::Bind(lantern::TypeBuilder<HintManager>& type) {
    type.Name("HintManager");
    type.Field("currentHint", &HintManager::currentHint, lantern::Access::Private);
    type.Field("scriptHintTextAnimation", &HintManager::scriptHintTextAnimation);
    type.Field("variationIndex", &HintManager::variationIndex);
    type.Field("hintText", &HintManager::hintText);
    type.Field("Variations", &HintManager::Variations);
    type.Operation("ShowHint", &HintManager::ShowHint);
    type.Operation("MarkStepAsDone", &HintManager::MarkStepAsDone);
    type.Operation("SetVariation", &HintManager::SetVariation);
}

// Returns a pointer into Variations, valid only until that vector changes, or null after logging
// with the caller's name. With 2 variations, indexes 0 and 1 pass.
HintManagerData* HintManager::CurrentVariation(const char* operation) {
    if (variationIndex < 0 || variationIndex >= static_cast<int>(Variations.size())) {
        lantern::Log::Error("[HintManager.{0}] No variation {1} on '{2}' ({3} variations)",
                            operation, variationIndex, GetGameObject().Name(), Variations.size());
        return nullptr;
    }
    return &Variations[static_cast<std::size_t>(variationIndex)];
}

void HintManager::ShowHint() {
    HintManagerData* variation = CurrentVariation("ShowHint");
    if (!variation) return;
    // Steps may be done out of order: with steps 0 and 2 done, step 1 is shown. When all are done,
    // the label and currentHint keep their last values.
    for (std::size_t i = 0; i < variation->steps.size(); ++i) {
        const StepsData& step = variation->steps[i];
        if (step.isDone) continue;
        if (lantern::StyledText* label = hintText.Get()) label->text = step.hintMessage;
        currentHint = static_cast<int>(i);
        if (HintTextAnimation* animation = scriptHintTextAnimation.Get()) animation->ShowText();
        return;
    }
}

void HintManager::MarkStepAsDone(int stepIndex) {
    HintManagerData* variation = CurrentVariation("MarkStepAsDone");
    if (!variation) return;
    if (stepIndex < 0 || stepIndex >= static_cast<int>(variation->steps.size())) {
        lantern::Log::Error("[HintManager.MarkStepAsDone] No step {0} in variation {1} ({2} steps)",
                            stepIndex, variationIndex, variation->steps.size());
        return;
    }
    variation->steps[static_cast<std::size_t>(stepIndex)].isDone = true;
    // currentHint is 0 before any hint is shown, so marking step 0 early also gets here; HideText
    // then does nothing because the line is not shown.
    if (stepIndex == currentHint) {
        if (HintTextAnimation* animation = scriptHintTextAnimation.Get()) animation->HideText();
    }
}

// The index is stored unchecked; CurrentVariation tests it at the next use.
void HintManager::SetVariation(int index) { variationIndex = index; }
