/*
 * Reads and writes item ids in data files, accepting a short text form and an object form.
 */
#include "game/inventory/item_id.h"

#include <nlohmann/json.hpp>

namespace Ferrowin::InventorySystem {

void ItemId::Bind(lantern::TypeBuilder<ItemId>& type) {
    type.Name("Ferrowin.InventorySystem.ItemId");
}

}  // namespace Ferrowin::InventorySystem

namespace lantern {

using Ferrowin::InventorySystem::ItemId;

// On failure the error text is filled and the target keeps its old value.
bool FieldTraits<ItemId>::FromJson(ItemId& f, const nlohmann::json& v, LoadContext&,
                                   std::string& error) {
    const nlohmann::json* text = &v;
    if (v.is_object()) {
        for (const auto& [key, value] : v.items()) {
            // Other keys are refused so that a slip such as {"id": "Knife"} is reported instead of
            // being read as unset.
            if (key != "Id") {
                error = "unknown field \"" + key + "\" of Ferrowin.InventorySystem.ItemId";
                return false;
            }
        }
        // Static because the pointer to it is used after this block ends; {} thus reads as unset.
        static const nlohmann::json kNull;
        text = v.contains("Id") ? &v.at("Id") : &kNull;
    }
    if (text->is_null()) {
        f.Id.reset();
        return true;
    }
    if (!text->is_string()) {
        error = std::string("expected an item id (a text), found ") + detail::JsonKindName(*text);
        return false;
    }
    f.Id = text->get<std::string>();
    return true;
}

// Writes the short form, so {"Id": "Knife"} comes back as "Knife".
void FieldTraits<ItemId>::ToJson(const ItemId& f, nlohmann::json& out) {
    out = f.Id ? nlohmann::json(*f.Id) : nlohmann::json(nullptr);
}

}  // namespace lantern
