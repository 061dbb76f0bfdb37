#pragma once
// The stored form of saveable values: a datum of one exact kind, a record of it, and the
// table of records keyed by Guid that the save file holds.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace Ferrowin::InventorySystem {

/// One inventory slot as stored: an empty slot has both texts empty and UsageCount 0. A text may
/// be none (a file may hold that); the game reads none as empty, and a file keeps it.
struct ItemState {
    std::optional<std::string> Id{std::in_place};
    std::optional<std::string> ItemGuid{std::in_place};
    std::int32_t UsageCount = 0;
    bool operator==(const ItemState&) const = default;

    /// A new record of an empty slot.
    static ItemState Empty() { return ItemState{}; }
    /// "Empty Item" for a none or empty Id, else "itemGuid: '…', id: '…', usageCount: '…'" (for
    /// logs).
    std::string ToString() const;
};

}  // namespace Ferrowin::InventorySystem

namespace Ferrowin::SavingSystem {

/// A stored datum. Arrays are shared: a saveable array's value and its stored datum are the
/// same object until the file is written (a change in place shows in the table). There is an
/// array of every stored kind; the elements of a String[] may be none.
template <typename E>
using ArrayOf = std::shared_ptr<std::vector<E>>;
using FloatArray = ArrayOf<float>;
using ItemStateArray = ArrayOf<InventorySystem::ItemState>;
using BooleanArray = ArrayOf<bool>;
using Int32Array = ArrayOf<std::int32_t>;
using Int16Array = ArrayOf<std::int16_t>;
using Int64Array = ArrayOf<std::int64_t>;
using UInt32Array = ArrayOf<std::uint32_t>;
using UInt64Array = ArrayOf<std::uint64_t>;
using DoubleArray = ArrayOf<double>;
using CharArray = ArrayOf<char16_t>;
using StringArray = ArrayOf<std::optional<std::string>>;
using Datum = std::variant<std::monostate,  // none
                           bool, std::int32_t, std::int16_t, std::int64_t, std::uint32_t,
                           std::uint64_t, float, double, char16_t, std::string, FloatArray,
                           ItemStateArray, BooleanArray, Int32Array, Int16Array, Int64Array,
                           UInt32Array, UInt64Array, DoubleArray, CharArray, StringArray>;

/// True for the array datums (ArrayOf<E>).
template <typename T>
inline constexpr bool kIsArray = false;
template <typename E>
inline constexpr bool kIsArray<std::shared_ptr<std::vector<E>>> = true;

/// The kind names a datum is shown with ("Boolean", "Int32", ..., "Single[]", "ItemState[]",
/// "Boolean[]", ..., "String[]"); "null" for none.
const char* DatumKindName(const Datum& datum);

/// One stored record: where the value was found (information only; none in a file that says so)
/// and its datum.
struct SaveData {
    std::optional<std::string> FieldName;
    Datum Data;
};

/// The table of stored records by Guid, in insertion order (the order the file keeps).
class SaveTable {
public:
    /// Inserts or overwrites; an overwritten record keeps its place.
    void Set(const std::string& guid, SaveData record);
    /// The same, taking the key's storage when it inserts.
    void Set(std::string&& guid, SaveData record);
    /// Makes room for `count` records in all (a file being read knows how many it holds).
    void Reserve(std::size_t count);
    const SaveData* Find(std::string_view guid) const;
    /// The record at `position` in table order (below Size()), to fill in after its insertion.
    SaveData& RecordAt(std::size_t position) { return m_entries[position].second; }
    bool Contains(std::string_view guid) const { return Find(guid) != nullptr; }
    std::size_t Size() const { return m_entries.size(); }
    bool Empty() const { return m_entries.empty(); }
    void Clear();
    const std::vector<std::pair<std::string, SaveData>>& Entries() const { return m_entries; }

private:
    // The index: open addressing with linear probing over a power-of-two number of slots, each
    // holding an entry's position + 1 (0: free) and the high bits of its key's hash, so that a
    // probe compares a key only when those match. Keys live only in the entries, so an insertion
    // copies no key, and records are never removed one at a time, so no slot is ever vacated.
    struct Slot {
        std::uint32_t at = 0;
        std::uint32_t tag = 0;
    };
    static std::size_t HashOf(std::string_view guid);
    std::size_t SlotOf(std::string_view guid, std::size_t hash) const;
    void Rehash(std::size_t slotCount);
    void Insert(std::string&& guid, SaveData record, std::size_t hash);

    std::vector<std::pair<std::string, SaveData>> m_entries;
    std::vector<Slot> m_slots;
};

}  // namespace Ferrowin::SavingSystem
