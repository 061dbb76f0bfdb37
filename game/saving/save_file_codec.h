#pragma once
// The save file: the save table as an MS-NRBF stream, the platform serializer's standard form of
// a Dictionary<string, SaveData>. Reading never creates a type named by the file: only the
// shapes listed here are accepted.
//
// Written as the platform writes a freshly filled map (so its own files and ours agree byte for
// byte): "Version" is the record count, "HashSize" the bucket count after that many insertions,
// "KeyValuePairs" only when there are records; an array held by two records is one object in the
// file and one shared array again when read; a none FieldName or ItemState text stays none both
// ways. Reading accepts any library names; a record of a kind outside Datum, a null record or
// ItemState slot, a duplicate key, or a map with another key comparer is refused.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/saving/save_data.h"

namespace Ferrowin::SavingSystem {

/// The library (assembly) our classes are recorded under when writing. Reading accepts any.
inline constexpr std::string_view kSaveLibraryName =
    "Stillhouse, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

/// How a read ended.
enum class SaveReadStatus {
    Ok,              ///< the table was read
    Malformed,       ///< not a valid stream (truncated, unknown record, bad count...)
    UnexpectedRoot,  ///< a valid stream whose root is not a Guid-to-SaveData map (of the datum
                     ///< kinds of Datum)
};

struct SaveReadResult {
    SaveReadStatus status = SaveReadStatus::Malformed;
    SaveTable table;    ///< the records (empty unless Ok)
    std::string error;  ///< why, e.g. "truncated at byte 120", "unknown record type 99 at byte 17",
                        ///< "unexpected class Foo.Bar"
};

/// Encodes the table (records in table order).
std::vector<std::uint8_t> WriteSaveFile(const SaveTable& table);
/// The same into `out` (cleared first; its storage is reused, so a caller that keeps one
/// buffer for its saves makes no allocation once it is large enough).
void WriteSaveFile(const SaveTable& table, std::vector<std::uint8_t>& out);

/// Decodes a save file; bytes after the stream's end record are ignored. A file in the layout the
/// writer makes is read on a fast path; any other goes through the general stream reader, with
/// the same outcome.
SaveReadResult ReadSaveFile(std::span<const std::uint8_t> bytes);

/// The same through the general stream reader only (for tests and the fuzzer, which check that
/// both paths agree).
SaveReadResult ReadSaveFileInGeneral(std::span<const std::uint8_t> bytes);

}  // namespace Ferrowin::SavingSystem
