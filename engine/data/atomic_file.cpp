#include "engine/data/atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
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

/// Removes the temporary files of `target` that no writer holds any more (left by a run that
/// died between Write and Commit). A live writer keeps a lock on its own file until it is
/// renamed or removed, so the lock test never takes a file that is being written.
void RemoveStaleTemporaries(const std::filesystem::path& target) {
    const std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
    const std::string prefix = target.filename().string() + ".";
    std::error_code ec;
    std::vector<std::filesystem::path> stale;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.size() <= prefix.size() + 4 || !name.starts_with(prefix) ||
            !name.ends_with(".tmp"))
            continue;
        const int fd = ::open(entry.path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) stale.push_back(entry.path());
        ::close(fd);
    }
    for (const auto& path : stale) std::filesystem::remove(path, ec);
}

}  // namespace

AtomicFileWriter::AtomicFileWriter(std::filesystem::path target) : m_target(std::move(target)) {}

AtomicFileWriter::~AtomicFileWriter() {
    if (m_state == State::Written) {
        std::error_code ignored;
        std::filesystem::remove(m_temporary, ignored);
    }
    if (m_fd >= 0) ::close(m_fd);
}

bool AtomicFileWriter::Write(std::span<const std::uint8_t> bytes, std::string& error) {
    if (m_fd >= 0 || m_state != State::Empty) {
        error = "A writer for '" + m_target.string() + "' writes once";
        return false;
    }
    // A name of its own beside the target, so that two writers of the same file (two game
    // instances on one data folder) never share a temporary file: each publishes a whole file,
    // and the last rename wins.
    std::string name = m_target.string() + ".XXXXXX.tmp";
    const int fd = ::mkostemps(name.data(), 4, O_CLOEXEC);
    if (fd < 0) {
        error = SystemError("Cannot create", name);
        return false;
    }
    ::flock(fd, LOCK_EX);  // held until this writer is done: see RemoveStaleTemporaries
    ::fchmod(fd, 0644);
    m_fd = fd;
    m_temporary = name;
    m_state = State::Written;  // from here on the temporary file is ours to remove
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = SystemError("Cannot write", m_temporary);
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) {
        error = SystemError("Cannot flush", m_temporary);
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
    ::close(m_fd);
    m_fd = -1;
    RemoveStaleTemporaries(m_target);
    return SyncFolder(m_target.parent_path(), error);
}

void AtomicFileWriter::Abandon() {
    m_state = State::Abandoned;
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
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
