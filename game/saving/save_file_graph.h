#pragma once
// The save table as the object graph the file managers store.

#include "game/saving/save_data.h"
#include "game/services/object_graph.h"

#include <string>

namespace Ferrowin::SavingSystem {

/// Writes a table as the save file's stream, or reads one back. A valid stream whose root is
/// not a Guid-to-SaveData map reads as an empty table with RootError() telling why.
class SaveFileGraph final : public FileSystem::ObjectGraph {
public:
    /// A graph to read into.
    SaveFileGraph() = default;
    /// A graph that writes `table` (not copied: it must outlive the graph).
    explicit SaveFileGraph(const SaveTable& table) : m_source(&table) {}

    bool Serialize(std::vector<std::uint8_t>& stream, std::string& error) const override;
    bool Deserialize(std::span<const std::uint8_t> stream, std::string& error) override;

    /// The table read back (empty before a read and after a read of another root).
    SaveTable& Table() { return m_read; }
    /// Why the stream's root was refused; empty when it was a Guid-to-SaveData map.
    const std::string& RootError() const { return m_rootError; }

private:
    const SaveTable* m_source = nullptr;
    SaveTable m_read;
    std::string m_rootError;
};

}  // namespace Ferrowin::SavingSystem
