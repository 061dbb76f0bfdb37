#include "game/saving/save_data.h"

namespace Ferrowin::SavingSystem {

const char* DatumKindName(const Datum& datum) {
    static constexpr const char* kNames[] = {"null",   "Boolean", "Int32",  "Int16",   "Int64",
                                             "UInt32", "UInt64",  "Single", "Double",  "Char",
                                             "String", "Single[]", "ItemState[]"};
    return kNames[datum.index()];
}

void SaveTable::Set(const std::string& guid, SaveData record) {
    // One search serves both the overwrite and the insertion (loading a file inserts them all).
    auto it = m_index.lower_bound(guid);
    if (it != m_index.end() && it->first == guid) {
        m_entries[it->second].second = std::move(record);
        return;
    }
    m_index.emplace_hint(it, guid, m_entries.size());
    m_entries.emplace_back(guid, std::move(record));
}

void SaveTable::Set(std::string&& guid, SaveData record) {
    auto it = m_index.lower_bound(guid);
    if (it != m_index.end() && it->first == guid) {
        m_entries[it->second].second = std::move(record);
        return;
    }
    m_index.emplace_hint(it, guid, m_entries.size());
    m_entries.emplace_back(std::move(guid), std::move(record));
}

const SaveData* SaveTable::Find(const std::string& guid) const {
    auto it = m_index.find(guid);
    return it == m_index.end() ? nullptr : &m_entries[it->second].second;
}

void SaveTable::Clear() {
    m_entries.clear();
    m_index.clear();
}

}  // namespace Ferrowin::SavingSystem
