#include "game/scripting/saved_layout.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "game/scripting/random_spawn_items.h"

void SavedLayout::Bind(lantern::TypeBuilder<SavedLayout>& type) {
    type.Name("SavedLayout");
    type.Field("spawnItems", &SavedLayout::spawnItems);
    type.Field("layout", &SavedLayout::layout);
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
    if (m_chosen) return;
    m_chosen = true;
    const int count = static_cast<int>(spawner->Variations.size());
    const auto* forced = GetWorld().GetSystem<Ferrowin::ForcedLayout>();
    const char* source = "drawn";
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
    layout.Value = spawner->Chosen();
    lantern::Log::Info("[SavedLayout.ChooseLayout] Layout {0} ({1})", layout.Value, source);
}
