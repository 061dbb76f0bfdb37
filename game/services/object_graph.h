#pragma once
// What the file managers store: an object graph that the object-graph serializer turns into a
// stream and back.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Ferrowin::FileSystem {

/// An object graph in memory with its stream form. The file managers never look inside it.
class ObjectGraph {
public:
    virtual ~ObjectGraph() = default;
    /// Writes the graph as one stream; false with `error` set on a serialization error.
    virtual bool Serialize(std::vector<std::uint8_t>& stream, std::string& error) const = 0;
    /// Replaces the graph by the one `stream` holds (bytes after the stream's end are
    /// ignored); false with `error` set when the bytes are not a valid stream. A valid stream
    /// whose root is not the kind the graph expects is no serialization error: the graph keeps
    /// that fact for its owner to check.
    virtual bool Deserialize(std::span<const std::uint8_t> stream, std::string& error) = 0;
};

}  // namespace Ferrowin::FileSystem
