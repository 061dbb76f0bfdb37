#include "engine/data/atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace lantern {

namespace {

std::string SystemError(const std::string& what, const std::filesystem::path& path) {
    return what + " '" + path.string() + "': " + std::system_category().message(errno);
}

/// Flushes a folder's entries (a rename inside it) to disk. Some file systems cannot flush a
/// folder (EINVAL); the rename stands regardless.
bool SyncFolder(const std::filesystem::path& folder, std::string& error) {
    const std::string name = folder.empty() ? std::string(".") : folder.string();
    const int fd = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = SystemError("Cannot open folder", name);
        return false;
    }
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL;
    if (!ok) error = SystemError("Cannot flush folder", name);
    ::close(fd);
    return ok;
}

}  // namespace

AtomicFileWriter::AtomicFileWriter(std::filesystem::path target)
    : m_target(std::move(target)), m_temporary(m_target.string() + ".tmp") {}

AtomicFileWriter::~AtomicFileWriter() {
    if (m_state == State::Written) {
        std::error_code ignored;
        std::filesystem::remove(m_temporary, ignored);
    }
}

bool AtomicFileWriter::Write(std::span<const std::uint8_t> bytes, std::string& error) {
    const int fd = ::open(m_temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = SystemError("Cannot create", m_temporary);
        return false;
    }
    m_state = State::Written;  // from here on the temporary file is ours to remove
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = SystemError("Cannot write", m_temporary);
            ::close(fd);
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) {
        error = SystemError("Cannot flush", m_temporary);
        ::close(fd);
        return false;
    }
    if (::close(fd) != 0) {
        error = SystemError("Cannot close", m_temporary);
        return false;
    }
    return true;
}

bool AtomicFileWriter::Commit(std::string& error) {
    if (m_state != State::Written) {
        error = "Nothing was written for '" + m_target.string() + "'";
        return false;
    }
    if (std::rename(m_temporary.c_str(), m_target.c_str()) != 0) {
        error = SystemError("Cannot replace", m_target);
        return false;
    }
    m_state = State::Committed;
    return SyncFolder(m_target.parent_path(), error);
}

bool WriteFileAtomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                         std::string& error) {
    AtomicFileWriter writer(target);
    return writer.Write(bytes, error) && writer.Commit(error);
}

bool WriteFileAtomically(const std::filesystem::path& target, std::string_view text,
                         std::string& error) {
    return WriteFileAtomically(
        target, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), error);
}

}  // namespace lantern
