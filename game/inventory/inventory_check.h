#pragma once
// The inventory's part of `stillhouse content check`.
//
// Reported: an object carrying an Item (in a scene or a template) that lacks what an item
// needs (ItemDisplayManager::MissingParts), two item templates of "Database/" with the same
// id, and an ItemCombinationConfig row naming an item (ingredient or result) that no template
// of "Database/" has; in a scene, an item whose SaveableObject has no Guid, or the Guid of
// another item of the scene (a template copy that did not get Guids of its own).

namespace Ferrowin::InventorySystem {

/// Registers the checks with `stillhouse content check` (safe to call again).
void RegisterInventoryContentChecks();

}  // namespace Ferrowin::InventorySystem
