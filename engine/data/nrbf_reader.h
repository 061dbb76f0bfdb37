#pragma once
// Reads an MS-NRBF stream into a neutral graph. Safe on untrusted bytes: it never creates a type
// from a name, bounds the nesting of inline records, and sizes no allocation from a count that
// the remaining bytes could not hold. Records may come in any order and refer forward; library
// names are taken as they stand; bytes after the end record are ignored.
//
// Records read: stream header, library, class with members and types (system and user), class
// with id, string, typed primitive, member reference, null, multiple nulls (both widths), arrays
// of primitives, objects and strings, the general array record of one dimension (single or
// jagged), end. Class records without member types, other array shapes and method calls are
// refused as unsupported.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "engine/data/nrbf_graph.h"

namespace lantern::nrbf {

/// The largest stream the game and its tools read (a real save is a few kilobytes). Longer input
/// is refused before it is read, so memory stays bounded whatever a file holds.
inline constexpr std::size_t kMaxStreamBytes = std::size_t{64} << 20;

/// Limits for reading.
struct ReadOptions {
    /// Records nested inline in other records' values, at most (a struct inside a struct ...).
    int maxDepth = 64;
};

/// The outcome of ReadStream.
struct ReadResult {
    bool ok = false;
    Graph graph;          ///< the graph (meaningful only if ok)
    std::size_t end = 0;  ///< offset just after the end record (if ok)
    /// Why not ok, with the byte offset: "truncated at byte 120", "unknown record type 99 at
    /// byte 17", "reference to undefined object 7 at byte 40", ...
    std::string error;
};

/// Reads one stream from the start of `bytes` (refused whole when longer than kMaxStreamBytes).
/// The graph takes a small multiple of the input's size: runs of null records fold into one
/// value.
ReadResult ReadStream(std::span<const std::uint8_t> bytes, const ReadOptions& options = {});

}  // namespace lantern::nrbf
