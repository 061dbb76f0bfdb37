#pragma once
// A sprite code that a Continue keeps: GenerateSpriteCode draws a new number at every load, so
// the number of the saved game goes into the save and is shown again when the save is loaded
// (before the code lock takes it at its first frame). A new game still draws afresh.

#include "engine/core/ref.h"
#include "game/saving/saveable_component.h"
#include "game/saving/saveable_values.h"

class GenerateSpriteCode;

class SavedSpriteCode : public Ferrowin::SavingSystem::SaveableComponent {
    LANTERN_CLASS(SavedSpriteCode, Ferrowin::SavingSystem::SaveableComponent)
public:
    lantern::Ref<GenerateSpriteCode> spriteCode;
    /// The number shown, taken just before each save; 0 before any.
    Ferrowin::SavingSystem::SaveableInt code;

    void SubscribeForSaving(Ferrowin::SavingSystem::ISaveSystem& saveSystem) override;
    /// Shows the loaded number (one error line when it does not fit the sprite code).
    void OnObjectLoaded() override;
};
