#pragma once
// File access for browser builds: text shipped with the build can be read, nothing written.

#include "game/services/i_file_manager.h"

namespace Ferrowin::FileSystem {

/// IFileManager without persistence. Text resources are read from the content's resources
/// (lantern::Resources::LoadText of the host world); every write is refused with one error
/// line, so a save does nothing and a load finds nothing.
class WebGLFileManager final : public IFileManager {
    LANTERN_STRUCT(WebGLFileManager, IFileManager)
    void InitDeps() override {}
    void Start() override {}
    void Clean() override {}

    /// Whether a text resource is shipped under the resource path `path`.
    bool Exists(const std::string& path) override;
    /// The resource's text; none when there is no such resource.
    std::optional<std::string> ReadAllText(const std::string& path) override;
    /// "Cannot save data on WEBGL", false.
    bool WriteAllText(const std::string& path, const std::string& content) override;
    /// "[WebGLFileManager.SaveFile] Not supported on WebGL", false.
    bool SaveFile(const std::string& path, const ObjectGraph& data) override;
    /// "[WebGLFileManager.LoadFile] Not supported on WebGL", false (nothing read back).
    bool LoadFile(const std::string& path, ObjectGraph& data) override;
    std::string Combine(const std::vector<std::string>& paths) override;
};

}  // namespace Ferrowin::FileSystem
