/*
 * Creates a uniquely named folder and deletes it with its owner.
 */
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <system_error>

namespace lantern::test {

TempDir::TempDir(const std::string& prefix) {
    // mkdtemp replaces the X's in place, so it needs a writable string.
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        ADD_FAILURE() << "could not create a temporary folder from " << pattern;
        return;
    }
    m_path = pattern;
}

TempDir::~TempDir() {
    if (m_path.empty()) return;
    // Keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

}  // namespace lantern::test
