/*
 * Implements the table of saved records and the text forms of stored values. Records sit in one
 * vector in insertion order, and a separate slot array maps the hash of a Guid to a position in
 * it. Insertions grow the slots before they probe, which keeps free slots available to end each
 * search.
 */
#include "game/saving/save_data.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include <fmt/format.h>

namespace Ferrowin::InventorySystem {

std::string ItemState::ToString() const {
    if (!Id || Id->empty()) return "Empty Item";
    return fmt::format("itemGuid: '{0}', id: '{1}', usageCount: '{2}'", ItemGuid.value_or(""), *Id,
                       UsageCount);
}

}  // namespace Ferrowin::InventorySystem

namespace Ferrowin::SavingSystem {

const char* DatumKindName(const Datum& datum) {
    // The names follow the order of Datum's alternatives, since index() picks one: a float has
    // index 7 and gives "Single". The assertion below checks the number of names, not their order.
    static constexpr const char* kNames[] = {
        "null",        "Boolean",   "Int32",   "Int16",   "Int64",   "UInt32",
        "UInt64",      "Single",    "Double",  "Char",    "String",  "Single[]",
        "ItemState[]", "Boolean[]", "Int32[]", "Int16[]", "Int64[]", "UInt32[]",
        "UInt64[]",    "Double[]",  "Char[]",  "String[]"};
    static_assert(std::size(kNames) == std::variant_size_v<Datum>);
    return kNames[datum.index()];
}

namespace {

// Slots for `count` entries: at most half of them taken, so probe runs stay short.
std::size_t SlotsFor(std::size_t count) {
    // For 8 entries this gives 16 slots, for 9 it gives 32.
    return std::bit_ceil(std::max<std::size_t>(16, count * 2));
}

}  // namespace

std::size_t SaveTable::HashOf(std::string_view guid) { return std::hash<std::string_view>{}(guid); }

// Returns the slot that holds `guid`, or the free slot where it would go. Needs a non-empty slot
// array with at least one free slot, or the probe has nowhere to stop.
std::size_t SaveTable::SlotOf(std::string_view guid, std::size_t hash) const {
    const std::size_t mask = m_slots.size() - 1;
    const auto tag = static_cast<std::uint32_t>(hash >> 32);
    // The low bits choose the slot and the high bits form the tag, so keys that collide here still
    // tend to differ in tag.
    std::size_t slot = hash & mask;
    while (m_slots[slot].at != 0 &&
           (m_slots[slot].tag != tag || m_entries[m_slots[slot].at - 1].first != guid))
        slot = (slot + 1) & mask;
    return slot;
}

void SaveTable::Rehash(std::size_t slotCount) {
    m_slots.assign(slotCount, Slot{});
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        const std::size_t hash = HashOf(m_entries[i].first);
        // Keys in the entries are distinct, so each lands in a free slot. Positions are stored
        // plus one because 0 marks a free slot.
        m_slots[SlotOf(m_entries[i].first, hash)] = {static_cast<std::uint32_t>(i + 1),
                                                     static_cast<std::uint32_t>(hash >> 32)};
    }
}

void SaveTable::Reserve(std::size_t count) {
    m_entries.reserve(count);
    if (SlotsFor(count) > m_slots.size()) Rehash(SlotsFor(count));
}

void SaveTable::Set(const std::string& guid, SaveData record) {
    // Saving over a loaded table mostly overwrites: the key is copied only for an insertion.
    const std::size_t hash = HashOf(guid);
    if (!m_slots.empty()) {
        if (const std::uint32_t at = m_slots[SlotOf(guid, hash)].at; at != 0) {
            m_entries[at - 1].second = std::move(record);
            return;
        }
    }
    Insert(std::string(guid), std::move(record), hash);
}

void SaveTable::Set(std::string&& guid, SaveData record) {
    const std::size_t hash = HashOf(guid);
    Insert(std::move(guid), std::move(record), hash);
}

void SaveTable::Insert(std::string&& guid, SaveData record, std::size_t hash) {
    // Growing replaces the slots, so it has to come before the reference below is taken.
    if (SlotsFor(m_entries.size() + 1) > m_slots.size()) Rehash(SlotsFor(m_entries.size() + 1));
    Slot& slot = m_slots[SlotOf(guid, hash)];
    if (slot.at != 0) {
        m_entries[slot.at - 1].second = std::move(record);
        return;
    }
    slot = {static_cast<std::uint32_t>(m_entries.size() + 1),
            static_cast<std::uint32_t>(hash >> 32)};
    m_entries.emplace_back(std::move(guid), std::move(record));
}

const SaveData* SaveTable::Find(std::string_view guid) const {
    // The probe can't run on an empty slot array, which is the state of a new or cleared table.
    if (m_slots.empty()) return nullptr;
    const std::uint32_t at = m_slots[SlotOf(guid, HashOf(guid))].at;
    return at == 0 ? nullptr : &m_entries[at - 1].second;
}

void SaveTable::Clear() {
    m_entries.clear();
    m_slots.clear();
}

}  // namespace Ferrowin::SavingSystem
