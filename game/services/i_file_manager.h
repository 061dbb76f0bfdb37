#pragma once
// The file access service.

#include "game/services/i_service.h"
#include "game/services/object_graph.h"

#include "engine/core/type_of.h"

#include <optional>
#include <string>
#include <vector>

namespace Ferrowin::FileSystem {

/// All file access of the game. Paths are full paths chosen by the caller. Failures are one
/// error line and a false or none result.
class IFileManager : public Halvory::ServiceLocator::IService {
    LANTERN_STRUCT(IFileManager, Halvory::ServiceLocator::IService)
    /// Whether a file exists at `path`.
    virtual bool Exists(const std::string& path) = 0;
    /// The whole file as UTF-8 text, or none.
    virtual std::optional<std::string> ReadAllText(const std::string& path) = 0;
    /// Replaces the file's whole text; true when written.
    virtual bool WriteAllText(const std::string& path, const std::string& content) = 0;
    /// Writes the graph's stream as the file; true when written.
    virtual bool SaveFile(const std::string& path, const ObjectGraph& data) = 0;
    /// Reads the file's stream into `data`; false (the "none" result: nothing read back) when
    /// the file is missing, unreadable or no valid stream.
    virtual bool LoadFile(const std::string& path, ObjectGraph& data) = 0;
    /// The parts joined by the platform's path rules (an absolute part starts over).
    virtual std::string Combine(const std::vector<std::string>& paths) = 0;
    /// Moves a damaged file out of the way as "<path>.bad" (replacing an older one), so that
    /// the next write starts afresh without destroying it; false (one error line) when it
    /// cannot, and where the platform keeps no files of its own.
    virtual bool SetAside(const std::string& path) {
        (void)path;
        return false;
    }
};

}  // namespace Ferrowin::FileSystem
