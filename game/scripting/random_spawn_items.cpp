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
}

void RandomSpawnItems::OnStart() {
    for (const auto& layout : Variations) {
        for (const auto& item : layout.Items) {
            if (lantern::GameObject* object = item.Get()) object->SetActive(false);
        }
    }
}

void RandomSpawnItems::RandomVariation() {
    if (Variations.empty()) {
        lantern::Log::Error(
            "[RandomSpawnItems.RandomVariation] '{0}' has no layouts to choose from",
            GetGameObject().Name());
        return;
    }
    const int count = static_cast<int>(Variations.size());
    HintManager* hints = scriptHintManager.Get();
    if (hints && static_cast<int>(hints->Variations.size()) != count) {
        lantern::Log::Error(
            "[RandomSpawnItems.RandomVariation] '{0}' has {1} layouts but its hint manager has {2} variations",
            GetGameObject().Name(), count, hints->Variations.size());
    }
    const int a = GetWorld().GetRandom().Range(0, count);
    chosen = a;
    if (hints) hints->SetVariation(a);
    lantern::Log::Info("[RandomSpawnItems.RandomVariation] Layout {0} \"{1}\"", a,
                       Variations[static_cast<std::size_t>(a)].name);
    for (const auto& item : Variations[static_cast<std::size_t>(a)].Items) {
        if (lantern::GameObject* object = item.Get()) object->SetActive(true);
    }
    lantern::World& world = GetWorld();
    for (int i = 0; i < count; ++i) {
        if (i == a) continue;
        for (const auto& item : Variations[static_cast<std::size_t>(i)].Items) {
            if (lantern::GameObject* object = item.Get()) world.Destroy(object);
        }
    }
}
