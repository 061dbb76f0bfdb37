/*
 * Carries a save table to and from the codec's byte stream. Deserialize sorts the codec's
 * outcomes: malformed bytes fail the read, while an unexpected root succeeds with an empty table.
 */
#include "game/saving/save_file_graph.h"

#include "game/saving/save_file_codec.h"

namespace Ferrowin::SavingSystem {

bool SaveFileGraph::Serialize(std::vector<std::uint8_t>& stream, std::string&) const {
    stream = WriteSaveFile(m_source ? *m_source : m_read);
    return true;
}

bool SaveFileGraph::Deserialize(std::span<const std::uint8_t> stream, std::string& error) {
    SaveReadResult result = ReadSaveFile(stream);
    // Cleared before the status is looked at, so a graph used twice keeps nothing from its earlier
    // read.
    m_read.Clear();
    m_rootError.clear();
    switch (result.status) {
        case SaveReadStatus::Ok:
            m_read = std::move(result.table);
            return true;
        case SaveReadStatus::UnexpectedRoot:
            m_rootError = result.error.empty() ? std::string("unexpected root") : result.error;
            return true;
        case SaveReadStatus::Malformed:
            break;
    }
    error = result.error.empty() ? std::string("not a save file") : result.error;
    return false;
}

}  // namespace Ferrowin::SavingSystem
