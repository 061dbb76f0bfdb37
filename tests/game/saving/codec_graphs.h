#pragma once
// The save tables that the reference peer (peer/save_peer.cs) also builds, record for record, and
// an exact comparison of tables.

#include <string>
#include <vector>

#include "game/saving/save_data.h"

namespace Ferrowin::SavingSystem::test {

/// Every datum kind, with edge values (NaN payloads, -0, denormals, extremes, empty arrays).
SaveTable KindsGraph();
/// Cyrillic keys and texts, empty texts, long texts, a surrogate pair, JSON escapes.
SaveTable StringsGraph();
/// ItemState arrays with empty slots, an empty array, and arrays shared by two records.
SaveTable ItemsGraph();
/// An array of every other stored kind: edge values, a surrogate pair in a Char[], runs of nulls
/// in String[]s, empty arrays, an Int32[] two records hold.
SaveTable ArraysGraph();
/// 1,000 records of mixed kinds with 4 ItemState arrays.
SaveTable ThousandGraph();
/// The same pattern over `records` records (the first 1,000 are ThousandGraph's; an inventory
/// every 250).
SaveTable MixedGraph(int records);

struct NamedGraph {
    const char* name;  ///< the peer's file is "<name>.snap"
    SaveTable (*build)();
};
/// The graphs both sides build ("kinds", "strings", "items", "arrays", "empty", "thousand").
const std::vector<NamedGraph>& PeerGraphs();

/// Why `actual` differs from `expected` (order, keys, field names, exact kinds, float bits,
/// which records share one array), or empty when they are equal.
std::string CompareTables(const SaveTable& expected, const SaveTable& actual);

}  // namespace Ferrowin::SavingSystem::test
