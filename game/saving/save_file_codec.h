#pragma once
// The save file: the save table as an MS-NRBF stream, the platform serializer's standard form of
// a Dictionary<string, SaveData>. Reading never creates a type named by the file: only the
// shapes listed here are accepted.

#include "game/saving/save_data.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Ferrowin::SavingSystem {

/// How a read ended.
enum class SaveReadStatus {
    Ok,              ///< the table was read
    Malformed,       ///< not a valid stream (truncated, unknown record, bad count...)
    UnexpectedRoot,  ///< a valid stream whose root is not a Guid-to-SaveData map
};

struct SaveReadResult {
    SaveReadStatus status = SaveReadStatus::Malformed;
    SaveTable table;     ///< the records (empty unless Ok)
    std::string error;   ///< why, e.g. "truncated at byte 120", "unknown record type 99 at byte 17",
                         ///< "unexpected class Foo.Bar"
};

/// Encodes the table (records in table order).
std::vector<std::uint8_t> WriteSaveFile(const SaveTable& table);

/// Decodes a save file; bytes after the stream's end record are ignored.
SaveReadResult ReadSaveFile(std::span<const std::uint8_t> bytes);

}  // namespace Ferrowin::SavingSystem
