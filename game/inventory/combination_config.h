#pragma once
// The combination table: which two items make which new ones.

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/data_asset.h"
#include "engine/core/type_of.h"
#include "game/inventory/item_id.h"

namespace Ferrowin::InventorySystem {

/// One row: `itemA` and `itemB` (in either order) make `results`, in order. The rows named
/// "SharpKnife" and "Shovel" also fire the inventory's two special events.
struct CombinationConfig {
    LANTERN_STRUCT(CombinationConfig, void)
    std::string idName;
    ItemId itemA;
    ItemId itemB;
    /// Played once on combining.
    lantern::AudioClipRef combineSound;
    std::vector<ItemId> results;
};

/// A data asset file, e.g. content/data/ItemCombinationConfig.json:
///     {"type": "Ferrowin.InventorySystem.ItemCombinationConfig",
///      "configs": [{"idName": "SharpKnife", "itemA": "Knife", "itemB": "Whetstone",
///                   "combineSound": "audio/sfx/combine.ogg", "results": ["SharpKnife"]}]}
/// Rows are searched in order; the first matching row wins.
class ItemCombinationConfig final : public lantern::DataAsset {
    LANTERN_STRUCT(ItemCombinationConfig, lantern::DataAsset)
    std::vector<CombinationConfig> configs;
};

}  // namespace Ferrowin::InventorySystem
