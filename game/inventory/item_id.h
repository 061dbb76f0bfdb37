#pragma once
// Item identifiers: the text that names an item kind ("Knife", "Key_Bedroom").

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/field_traits.h"
#include "engine/core/type_of.h"

namespace Ferrowin::InventorySystem {

/// An item identifier holding one text. Comparisons are ordinal and case-sensitive; an empty
/// (or unset) text means "no item". In data files an ItemId is written as its text ("Knife") or
/// as {"Id": "Knife"}; null is the unset text.
class ItemId {
    LANTERN_STRUCT(ItemId, void)
    ItemId() = default;
    ItemId(std::string id) : Id(std::move(id)) {}
    ItemId(const char* id) : Id(id ? std::optional<std::string>(id) : std::nullopt) {}

    /// The identifier; none stands for the unset text (which equals only another unset one).
    std::optional<std::string> Id;

    /// The text, or "" when unset.
    operator std::string() const { return Id.value_or(std::string()); }

    /// Ordinal comparison; two unset texts are equal, unset never equals a set text.
    bool Equals(const std::string& other) const { return Id && *Id == other; }
    bool Equals(std::string_view other) const { return Id && *Id == other; }
    bool Equals(const char* other) const { return other ? Equals(std::string_view(other)) : !Id; }
    bool Equals(const ItemId& other) const { return Id == other.Id; }

    /// Whether this names no item (unset or empty).
    bool IsEmpty() const { return !Id || Id->empty(); }
};

}  // namespace Ferrowin::InventorySystem

namespace lantern {

template <>
struct FieldTraits<Ferrowin::InventorySystem::ItemId>
    : detail::CopyByValue<Ferrowin::InventorySystem::ItemId> {
    static constexpr FieldShape kShape = FieldShape::Value;
    static const TypeInfo* Type() { return &TypeOf<Ferrowin::InventorySystem::ItemId>(); }
    static bool FromJson(Ferrowin::InventorySystem::ItemId& f, const nlohmann::json& v,
                         LoadContext& ctx, std::string& error);
    static void ToJson(const Ferrowin::InventorySystem::ItemId& f, nlohmann::json& out);
};

}  // namespace lantern
