/*
 * Chooses the item layout once per level load and carries it, with the progress of the hint line,
 * through a save. ChooseLayout picks a source, lets RandomSpawnItems do the choosing and reads the
 * result back into `layout`. Progress travels as a bit mask: DoneMask builds it just before a save
 * and MarkLoadedSteps replays it after a load.
 */
#include "game/scripting/saved_layout.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "game/language/hint_manager.h"
#include "game/scripting/random_spawn_items.h"

void SavedLayout::Bind(lantern::TypeBuilder<SavedLayout>& type) {
    type.Name("SavedLayout");
    type.Field("spawnItems", &SavedLayout::spawnItems);
    type.Field("layout", &SavedLayout::layout);
    type.Field("doneSteps", &SavedLayout::doneSteps);
    type.Operation("ChooseLayout", &SavedLayout::ChooseLayout);
}

void SavedLayout::ChooseLayout() {
    RandomSpawnItems* spawner = spawnItems.Get();
    if (!spawner) {
        lantern::Log::Error(
            "[SavedLayout.ChooseLayout] '{0}' has no RandomSpawnItems to choose with",
            GetGameObject().Name());
        return;
    }
    // Set only once a spawner is found, so a call that failed for lack of one can be repeated.
    if (m_chosen) return;
    m_chosen = true;
    const int count = static_cast<int>(spawner->Variations.size());
    const auto* forced = GetWorld().GetSystem<Ferrowin::ForcedLayout>();
    const char* source = "drawn";
    // An index that does not fit falls through to the next source: with 3 layouts a saved 3 is
    // passed over, while 0 to 2 are taken.
    if (layout.IsLoaded && layout.Value >= 0 && layout.Value < count) {
        source = "kept from the save";
        spawner->ChooseVariation(layout.Value);
    } else if (forced && forced->index >= 0 && forced->index < count) {
        source = "forced";
        spawner->ChooseVariation(forced->index);
    } else {
        if (forced) {
            lantern::Log::Error(
                "[SavedLayout.ChooseLayout] There is no layout {0} to force ({1} layouts)",
                forced->index, count);
        }
        spawner->RandomVariation();
    }
    // Read back from the spawner because a draw is known only there; it stays -1 if there were no
    // layouts.
    layout.Value = spawner->Chosen();
    lantern::Log::Info("[SavedLayout.ChooseLayout] Layout {0} ({1})", layout.Value, source);
    // Comes after the choice because the mask holds bare step numbers, which mean something only
    // within a variation.
    if (layout.IsLoaded && doneSteps.IsLoaded) MarkLoadedSteps();
}

void SavedLayout::SubscribeForSaving(Ferrowin::SavingSystem::ISaveSystem& saveSystem) {
    doneSteps.OnBeforeDataSaved.Add([this] { doneSteps.Value = DoneMask(); });
    SaveableComponent::SubscribeForSaving(saveSystem);
}

// Steps 0 and 3 done give 1 + 8 = 9. Without a hint manager or a valid variation the mask is 0.
std::int64_t SavedLayout::DoneMask() const {
    const RandomSpawnItems* spawner = spawnItems.Get();
    const HintManager* hints = spawner ? spawner->scriptHintManager.Get() : nullptr;
    if (!hints || hints->variationIndex < 0 ||
        hints->variationIndex >= static_cast<int>(hints->Variations.size()))
        return 0;
    const auto& steps = hints->Variations[static_cast<std::size_t>(hints->variationIndex)].steps;
    std::uint64_t mask = 0;
    for (std::size_t i = 0; i < steps.size() && i < 64; ++i) {
        // The 64-bit unsigned one keeps shifts up to 63 defined; the cast back in MarkLoadedSteps
        // restores the same bits even if step 63 made the saved value negative.
        if (steps[i].isDone) mask |= std::uint64_t{1} << i;
    }
    return static_cast<std::int64_t>(mask);
}

void SavedLayout::MarkLoadedSteps() {
    RandomSpawnItems* spawner = spawnItems.Get();
    HintManager* hints = spawner ? spawner->scriptHintManager.Get() : nullptr;
    if (!hints) return;
    const auto mask = static_cast<std::uint64_t>(doneSteps.Value);
    int marked = 0;
    for (int i = 0; i < 64; ++i) {
        if (!(mask & (std::uint64_t{1} << i))) continue;
        hints->MarkStepAsDone(i);
        ++marked;
    }
    lantern::Log::Info("[SavedLayout.ChooseLayout] {0} steps of the hint line were done already",
                       marked);
}
