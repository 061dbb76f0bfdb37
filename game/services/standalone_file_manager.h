#pragma once
// File access on the device's file system (phone and desktop builds).

#include "game/services/i_file_manager.h"

#include <mutex>

namespace Ferrowin::FileSystem {

/// IFileManager on the local file system. ReadAllText and WriteAllText serialise on one lock;
/// the other operations take none. SaveFile replaces the file atomically: a crash during a
/// save leaves the previous file whole.
class StandaloneFileManager final : public IFileManager {
    LANTERN_STRUCT(StandaloneFileManager, IFileManager)
    StandaloneFileManager() = default;

    void InitDeps() override {}
    void Start() override {}
    void Clean() override {}

    bool Exists(const std::string& path) override;
    /// Missing file: "[StandaloneFileManager:ReadAllText] File <path> does not exist!" and none.
    std::optional<std::string> ReadAllText(const std::string& path) override;
    /// Creates the folder, deletes an existing file, writes; a failure logs its text and
    /// gives false.
    bool WriteAllText(const std::string& path, const std::string& content) override;
    /// Creates the folder and replaces the file with the graph's stream; a failure logs
    /// "[StandaloneFileManager.SaveFile] Error occured while saving file at path: '<path>'.
    /// Error: '<why>'" and gives false.
    bool SaveFile(const std::string& path, const ObjectGraph& data) override;
    /// Creates the folder, reads the file into `data`; a missing, unreadable or invalid file
    /// logs "[StandaloneFileManager.LoadFile] Error occured while loading file at path:
    /// '<path>'. Error: '<why>'" and gives false.
    bool LoadFile(const std::string& path, ObjectGraph& data) override;
    std::string Combine(const std::vector<std::string>& paths) override;
    bool SetAside(const std::string& path) override;

private:
    std::mutex m_Locker;
};

}  // namespace Ferrowin::FileSystem
