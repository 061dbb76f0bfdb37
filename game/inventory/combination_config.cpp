/*
 * Ties the combination table's members to the names used for them in the data asset. The strings
 * are the keys of the JSON file, so changing one without the content leaves existing rows unread.
 */
#include "game/inventory/combination_config.h"

namespace Ferrowin::InventorySystem {

void CombinationConfig::Bind(lantern::TypeBuilder<CombinationConfig>& type) {
    type.Name("Ferrowin.InventorySystem.CombinationConfig");
    type.Field("idName", &CombinationConfig::idName);
    type.Field("itemA", &CombinationConfig::itemA);
    type.Field("itemB", &CombinationConfig::itemB);
    type.Field("combineSound", &CombinationConfig::combineSound);
    type.Field("results", &CombinationConfig::results);
}

void ItemCombinationConfig::Bind(lantern::TypeBuilder<ItemCombinationConfig>& type) {
    type.Name("Ferrowin.InventorySystem.ItemCombinationConfig");
    type.Field("configs", &ItemCombinationConfig::configs);
}

}  // namespace Ferrowin::InventorySystem
