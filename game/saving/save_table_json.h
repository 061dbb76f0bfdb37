#pragma once
// The save table as JSON text, for people and tools (`stillhouse save dump` / `save write`):
//
//   {"<Guid>": {"FieldName": "...", "Data": D}, ...}   records in table order
//
// D is null or one member naming the datum's kind: {"Boolean": true}, {"Int32": 5},
// {"Int16": ..}, {"Int64": ..}, {"UInt32": ..}, {"UInt64": ..}, {"Single": 1.5}, {"Double": ..},
// {"Char": "x"}, {"String": ".."}, {"Single[]": [1, 2, 3]},
// {"ItemState[]": [{"Id": "..", "ItemGuid": "..", "UsageCount": 0}, ...]}. A none FieldName, Id
// or ItemGuid is null.
// Singles and Doubles are printed in the shortest form that reads back to the same bits; NaN and
// the infinities are the strings "NaN", "Infinity" and "-Infinity" (a NaN's payload is not kept).

#include <string>
#include <string_view>

#include "game/saving/save_data.h"

namespace Ferrowin::SavingSystem {

/// The JSON text of `table`, one record per line, ending in a line feed.
std::string SaveTableToJson(const SaveTable& table);

/// Reads JSON text of that form (comments allowed) into `table` (cleared first). On failure
/// returns false, `error` says what is wrong and where, e.g.
/// "record \"a1\": Data: 70000 is out of range for Int16", and `table` is left empty.
bool SaveTableFromJson(std::string_view text, SaveTable& table, std::string& error);

}  // namespace Ferrowin::SavingSystem
