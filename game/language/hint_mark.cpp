/*
 * Translates "this object is solved" into a step number for the hint list. OnStart finds the
 * manager, and MarkHint uses the manager's variation to choose a row and passes that row's idHint
 * on.
 */
#include "game/language/hint_mark.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/language/hint_manager.h"

void ShowHintData::Bind(lantern::TypeBuilder<ShowHintData>& type) {
    type.Name("ShowHintData");
    type.Field("name", &ShowHintData::name);
    type.Field("idHint", &ShowHintData::idHint);
}

void HintMark::Bind(lantern::TypeBuilder<HintMark>& type) {
    type.Name("HintMark");
    type.Field("scriptHintManager", &HintMark::scriptHintManager, lantern::Access::Private);
    type.Field("variations", &HintMark::variations);
    type.Field("currentVariation", &HintMark::currentVariation, lantern::Access::Private);
    type.Operation("MarkHint", &HintMark::MarkHint);
}

void HintMark::OnStart() { scriptHintManager = GetWorld().FindObjectOfType<HintManager>(); }

void HintMark::MarkHint() {
    HintManager* manager = scriptHintManager.Get();
    if (!manager) {
        lantern::Log::Error("[HintMark.MarkHint] No HintManager in the scene for '{0}'",
                            GetGameObject().Name());
        return;
    }
    // Read afresh on each call, so a variation set after the start is respected; the member only
    // mirrors it.
    currentVariation = manager->variationIndex;
    if (currentVariation < 0 || currentVariation >= static_cast<int>(variations.size())) {
        lantern::Log::Error("[HintMark.MarkHint] '{0}' has no row for variation {1}",
                            GetGameObject().Name(), currentVariation);
        return;
    }
    // If row 1 holds idHint 4, variation 1 marks step 4. The manager checks that the step exists.
    manager->MarkStepAsDone(variations[static_cast<std::size_t>(currentVariation)].idHint);
}
