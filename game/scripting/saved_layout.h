#pragma once
// The level's item layout across a Continue: RandomSpawnItems draws a layout at every load, so
// the one chosen at a new game is kept in the save and taken again when the save is loaded.
// A run can also force the layout of its new games (`stillhouse run --layout A|B|C`, for tests
// and the autoplay run) through the world's ForcedLayout.

#include "engine/core/ref.h"
#include "engine/core/system.h"
#include "game/saving/saveable_component.h"
#include "game/saving/saveable_values.h"

class RandomSpawnItems;

namespace Ferrowin {

/// Added to the world by the command line: every new game takes layout `index` (0 = "A").
class ForcedLayout : public lantern::System {
public:
    explicit ForcedLayout(int layoutIndex) : index(layoutIndex) {}
    int index = 0;
};

}  // namespace Ferrowin

/// Wired to the start of play (the menu's StartEvent, which a Continue also raises after the
/// save was loaded). ChooseLayout takes, in this order: the layout loaded from the save, the
/// world's ForcedLayout, a random draw of `spawnItems`; the choice goes into `layout` so that
/// the next save keeps it.
class SavedLayout : public Ferrowin::SavingSystem::SaveableComponent {
    LANTERN_CLASS(SavedLayout, Ferrowin::SavingSystem::SaveableComponent)
public:
    lantern::Ref<RandomSpawnItems> spawnItems;
    /// The chosen layout's index; -1 before a choice.
    Ferrowin::SavingSystem::SaveableInt layout;

    SavedLayout() { layout.Value = -1; }

    /// Chooses once per level load (a second call changes nothing); one information line.
    void ChooseLayout();

private:
    bool m_chosen = false;
};
