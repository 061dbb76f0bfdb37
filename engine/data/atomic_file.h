#pragma once
// Replacing a file so that a crash leaves either the old content or the new, never a mix.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace lantern {

/// Writes a whole file through a temporary file of its own beside it ("<target>.XXXXXX.tmp",
/// a fresh name per writer): Write puts the bytes there and flushes them to disk, Commit renames
/// it over the target and flushes the folder so that the rename itself lasts, then removes the
/// temporary files that interrupted runs left (those no writer holds). Until Commit the target
/// is untouched; two writers of one target each publish a whole file, the last rename winning.
/// A writer dropped without Commit removes its temporary file. The target's folder must exist.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(std::filesystem::path target);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    /// Writes the new content to the temporary file (replacing a stale one) and flushes it to
    /// disk; false with `error` set (what failed, the path and the system's text) on failure.
    bool Write(std::span<const std::uint8_t> bytes, std::string& error);
    /// Renames the written temporary file over the target and flushes the folder; false with
    /// `error` set on failure (if the rename failed, the target keeps its old content).
    bool Commit(std::string& error);
    /// Leaves the temporary file where it is, as an interrupted run would (and lets it go, as
    /// a dead process would).
    void Abandon();

    /// The temporary file (empty before Write).
    const std::filesystem::path& TemporaryPath() const { return m_temporary; }

private:
    enum class State { Empty, Written, Committed, Abandoned };
    std::filesystem::path m_target;
    std::filesystem::path m_temporary;
    State m_state = State::Empty;
    int m_fd = -1;  // the temporary file, open and locked from Write to Commit
};

/// Write and Commit in one: false with `error` set when either fails.
bool WriteFileAtomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                         std::string& error);
bool WriteFileAtomically(const std::filesystem::path& target, std::string_view text,
                         std::string& error);

}  // namespace lantern
