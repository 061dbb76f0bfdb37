#pragma once
// The layout of the save file as the platform's serializer writes a freshly filled
// Dictionary<string, SaveData>, shared by the writer and by the reader's fast path (inside the
// saving module only; save_file_codec.h is the interface).
//
// Its object graph: the map, its comparer, the array of key/value pairs (value types, written
// inline), one SaveData record per entry, the array data and the ItemState records in them.
// Every non-empty string is an object of its own, written where it is first met; the empty
// string is one object (the platform has a single empty string), referred to after its first
// use; an array held by two records is one object. Objects are written breadth first from the
// map, in the order they are first met: the map, the comparer, the pairs (each with its key
// inline), the SaveData records, the arrays they refer to, the ItemState records of those
// arrays. The game's classes are recorded under one library, written just before the first pair.

#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/nrbf_records.h"
#include "game/saving/save_data.h"

namespace Ferrowin::SavingSystem::layout {

inline constexpr std::string_view kCoreLibrary =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
inline constexpr std::string_view kSaveDataClass = "Ferrowin.SavingSystem.SaveData";
inline constexpr std::string_view kItemStateClass = "Ferrowin.InventorySystem.ItemState";

// The platform's classes, by their names without assembly qualifiers (as read).
inline constexpr std::string_view kMapClass =
    "System.Collections.Generic.Dictionary`2[System.String,Ferrowin.SavingSystem.SaveData]";
inline constexpr std::string_view kPairClass =
    "System.Collections.Generic.KeyValuePair`2[System.String,Ferrowin.SavingSystem.SaveData]";
inline constexpr std::string_view kComparerClass =
    "System.Collections.Generic.GenericEqualityComparer`1[System.String]";

/// The most elements an array read from a stream of `streamBytes` may have. Elements take bytes
/// each, except runs of nones, which the stream folds into one record: unfolded, they must not
/// make a small file into a large table.
inline std::size_t MaxArrayElements(std::size_t streamBytes) { return 1024 + 16 * streamBytes; }

/// The bucket count of a new map after `count` insertions ("HashSize"); 0 while empty.
std::int32_t HashSize(std::size_t count);

/// The fixed runs of bytes of the stream, each as written between the ids and counts that vary.
struct Blocks {
    std::vector<std::uint8_t> header;  ///< the stream header (root id 1)
    /// The map's record from its id on up to its first value, with and without KeyValuePairs.
    std::vector<std::uint8_t> mapWithPairs, mapWithoutPairs;
    /// The comparer's record after its id (it has no members).
    std::vector<std::uint8_t> comparer;
    /// The pairs array after its length: the element type.
    std::vector<std::uint8_t> pairType;
    /// The library record after its id.
    std::vector<std::uint8_t> library;
    /// The metadata of the pair, the SaveData and the ItemState classes after their ids, up to
    /// the library id that ends them.
    std::vector<std::uint8_t> pairClass, recordClass, itemClass;
    /// An ItemState array after its length: the element type, up to the library id.
    std::vector<std::uint8_t> itemType;
};
const Blocks& Literal();

/// The platform's object id counter: every lookup of an object takes the next count, even for an
/// object that has its id already, unless it repeats the lookup just before it (so ids have gaps
/// where a known object was referred to again); a value type written inline takes a fresh count
/// each time, and a library record one when it is written.
class IdCounter {
public:
    /// What a lookup was of. Objects met only once need no name of their own.
    using Token = std::uintptr_t;
    static constexpr Token kEmptyString = 1;

    /// A fresh object's lookup: the next count is its id.
    std::int32_t Fresh() {
        m_previous = kSomethingElse;
        return m_next++;
    }
    /// The count of a value type written inline: no lookup.
    std::int32_t Inline() { return m_next++; }
    /// The count of a library record, which the lookup after it does not repeat.
    std::int32_t Library() {
        m_previous = kSomethingElse;
        return m_next++;
    }
    /// The lookup of `token`, an object that may have been met before; `id` is 0 until it has.
    /// True when this is its first lookup (and `id` was given the count).
    bool Lookup(Token token, std::int32_t& id) {
        if (m_previous == token) return false;
        const std::int32_t count = m_next++;
        m_previous = token;
        if (id != 0) return false;
        id = count;
        return true;
    }
    /// The id the next count would give.
    std::int32_t Next() const { return m_next; }

private:
    static constexpr Token kSomethingElse = 0;
    std::int32_t m_next = 1;
    Token m_previous = kSomethingElse;
};

/// Reads a file laid out exactly as the writer writes it into `table` (empty before). False
/// when the bytes differ from that layout anywhere, `table` then being unspecified: the general
/// reader takes such files, and gives the same table for the files this one takes.
bool ReadInWritersLayout(std::span<const std::uint8_t> bytes, SaveTable& table);

}  // namespace Ferrowin::SavingSystem::layout
