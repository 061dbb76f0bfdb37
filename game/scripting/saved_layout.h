#pragma once
// The level's item layout across a Continue: RandomSpawnItems draws a layout at every load, so
// the one chosen at a new game is kept in the save and taken again when the save is loaded;
// with it the hint line's progress (which steps are done), which the hint manager itself
// forgets at every load.
// A run can also force the layout of its new games (`stillhouse run --layout A|B|C`, for tests
// and the autoplay run) through the world's ForcedLayout.

#include <cstdint>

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
/// the next save keeps it. `doneSteps` holds the done steps of the variation in force (bit i
/// for step i, the first 64 steps), taken from the hint manager of `spawnItems` just before a
/// save and marked done again after the layout of a loaded save is chosen.
class SavedLayout : public Ferrowin::SavingSystem::SaveableComponent {
    LANTERN_CLASS(SavedLayout, Ferrowin::SavingSystem::SaveableComponent)
public:
    lantern::Ref<RandomSpawnItems> spawnItems;
    /// The chosen layout's index; -1 before a choice.
    Ferrowin::SavingSystem::SaveableInt layout;
    Ferrowin::SavingSystem::SaveableLong doneSteps;

    SavedLayout() { layout.Value = -1; }

    /// Chooses once per level load (a second call changes nothing); one information line.
    void ChooseLayout();

    void SubscribeForSaving(Ferrowin::SavingSystem::ISaveSystem& saveSystem) override;

private:
    std::int64_t DoneMask() const;
    void MarkLoadedSteps();

    bool m_chosen = false;
};
