/*
 * Hides the objects of the layouts at the start, then shows one layout and destroys the objects of
 * the others. RandomVariation and ChooseVariation differ in where the index comes from; both hand
 * a checked index to Choose, which does the work and records it in `chosen`. A choice may come
 * before or after OnStart, which reads `chosen` to tell the two cases apart.
 */
#include "game/scripting/random_spawn_items.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "game/language/hint_manager.h"

void RandomSpawnItemsData::Bind(lantern::TypeBuilder<RandomSpawnItemsData>& type) {
    type.Name("RandomSpawnItemsData");
    type.Field("name", &RandomSpawnItemsData::name);
    type.Field("Items", &RandomSpawnItemsData::Items);
}

void RandomSpawnItems::Bind(lantern::TypeBuilder<RandomSpawnItems>& type) {
    type.Name("RandomSpawnItems");
    type.Field("scriptHintManager", &RandomSpawnItems::scriptHintManager);
    type.Field("Variations", &RandomSpawnItems::Variations);
    type.Operation("RandomVariation", &RandomSpawnItems::RandomVariation);
    type.Operation("ChooseVariation", &RandomSpawnItems::ChooseVariation);
}

void RandomSpawnItems::OnStart() {
    // Hides the chosen layout too; the loop further down shows it again.
    for (const auto& layout : Variations) {
        for (const auto& item : layout.Items) {
            if (lantern::GameObject* object = item.Get()) object->SetActive(false);
        }
    }
    // A layout chosen before this first frame (a Continue starts play at once) shows again.
    if (chosen < 0) return;
    for (const auto& item : Variations[static_cast<std::size_t>(chosen)].Items) {
        if (lantern::GameObject* object = item.Get()) object->SetActive(true);
    }
}

void RandomSpawnItems::RandomVariation() {
    if (Variations.empty()) {
        lantern::Log::Error(
            "[RandomSpawnItems.RandomVariation] '{0}' has no layouts to choose from",
            GetGameObject().Name());
        return;
    }
    // Relies on Range leaving out its upper bound: with 3 layouts the draw has to be 0, 1 or 2,
    // because Choose indexes without a check.
    Choose(GetWorld().GetRandom().Range(0, static_cast<int>(Variations.size())));
}

void RandomSpawnItems::ChooseVariation(int index) {
    if (index < 0 || index >= static_cast<int>(Variations.size())) {
        lantern::Log::Error(
            "[RandomSpawnItems.ChooseVariation] '{0}' has no layout {1} ({2} layouts)",
            GetGameObject().Name(), index, Variations.size());
        return;
    }
    Choose(index);
}

// Needs an index inside Variations; both callers see to that. A count mismatch is logged but does
// not stop the choice.
void RandomSpawnItems::Choose(int a) {
    const int count = static_cast<int>(Variations.size());
    HintManager* hints = scriptHintManager.Get();
    if (hints && static_cast<int>(hints->Variations.size()) != count) {
        lantern::Log::Error(
            "[RandomSpawnItems.RandomVariation] '{0}' has {1} layouts but its hint manager has {2} variations",
            GetGameObject().Name(), count, hints->Variations.size());
    }
    // Recorded before the objects change, so that an OnStart still to come brings this layout
    // back.
    chosen = a;
    if (hints) hints->SetVariation(a);
    lantern::Log::Info("[RandomSpawnItems.RandomVariation] Layout {0} \"{1}\"", a,
                       Variations[static_cast<std::size_t>(a)].name);
    for (const auto& item : Variations[static_cast<std::size_t>(a)].Items) {
        if (lantern::GameObject* object = item.Get()) object->SetActive(true);
    }
    lantern::World& world = GetWorld();
    // Runs after the activation, so an object listed in the chosen layout and in another one is
    // shown first and then destroyed.
    for (int i = 0; i < count; ++i) {
        if (i == a) continue;
        for (const auto& item : Variations[static_cast<std::size_t>(i)].Items) {
            if (lantern::GameObject* object = item.Get()) world.Destroy(object);
        }
    }
}
