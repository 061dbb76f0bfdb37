#pragma once
// The inventory's part of `stillhouse content check`.
//
// Reported: an object carrying an Item (in a scene or a template) that lacks what an item
// needs (ItemDisplayManager::MissingParts), two item templates of "Database/" with the same
// id, and an ItemCombinationConfig row naming an item (ingredient or result) that no template
// of "Database/" has.

namespace Ferrowin::InventorySystem {

/// Registers the checks with `stillhouse content check` (safe to call again).
void RegisterInventoryContentChecks();

}  // namespace Ferrowin::InventorySystem
