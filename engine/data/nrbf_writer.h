#pragma once
// Writes a neutral graph as an MS-NRBF stream, in the order the platform's serializer uses, so
// that a graph built the way the platform sees its objects gives the platform's bytes: the root
// gets id 1; objects are written breadth first from the root, each when its turn comes, and get
// their ids when first met (from the platform's counter, which also counts repeated references);
// strings are written where first met and referred to after that;
// value types are written inline, under a fresh negative id each time; a class's metadata is
// written once and later instances refer to it; a library record comes just before the first
// record that needs it; runs of null elements are folded.

#include <cstdint>
#include <vector>

#include "engine/data/nrbf_graph.h"

namespace lantern::nrbf {

/// Appends the stream of `graph` to `out`. The graph must be consistent (indices in range, one
/// value per member, member values of Primitive members of that primitive type, element counts
/// adding up to each array's length); a Char that is a lone surrogate is written as U+FFFD.
void WriteStream(const Graph& graph, std::vector<std::uint8_t>& out);

/// The stream of `graph`.
std::vector<std::uint8_t> WriteStream(const Graph& graph);

}  // namespace lantern::nrbf
