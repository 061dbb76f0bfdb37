#pragma once
// A fresh folder for a test's files, removed with everything in it when the helper goes.

#include <filesystem>
#include <string>

namespace lantern::test {

/// RAII: creates a new, empty folder under the system's temporary folder
/// ("<tmp>/<prefix>-XXXXXX"); removes it recursively on destruction. Not copyable.
class TempDir {
public:
    explicit TempDir(const std::string& prefix = "stillhouse-test");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    /// The folder (absolute).
    const std::filesystem::path& Path() const { return m_path; }
    /// Path() / relative.
    std::filesystem::path operator/(const std::filesystem::path& relative) const {
        return m_path / relative;
    }

private:
    std::filesystem::path m_path;
};

}  // namespace lantern::test
