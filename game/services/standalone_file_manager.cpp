/*
 * Implements file access on the local disk by two routes. Text goes straight between string and
 * file, with ReadAllText and WriteAllText taking turns on m_Locker. Object graphs pass through a
 * byte stream in memory, which SaveFile fills before it replaces the file and LoadFile reads back
 * under a size limit, both without the lock. Both writing methods and LoadFile create the path's
 * folder first, and failures come back as false or an empty optional with a line in the log.
 */
#include "game/services/standalone_file_manager.h"

#include "engine/data/json_file.h"
#include "engine/data/nrbf_reader.h"

#include "engine/data/atomic_file.h"

#include "engine/core/log.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace Ferrowin::FileSystem {

namespace fs = std::filesystem;

namespace {

constexpr const char* kName = "StandaloneFileManager";

/// Creates the folder part of `path` (with missing parents); false with `error` set.
bool CreateFolderOf(const std::string& path, std::string& error) {
    // A bare name such as "a.txt" has an empty parent path, which means the current folder, so
    // there is nothing to create.
    const fs::path folder = fs::path(path).parent_path();
    if (folder.empty()) return true;
    std::error_code ec;
    fs::create_directories(folder, ec);
    // The error code decides, not the return value: create_directories also returns false when the
    // folder is already there, which is a success here.
    if (ec) {
        error = "Cannot create folder '" + folder.string() + "': " + ec.message();
        return false;
    }
    return true;
}

}  // namespace

void StandaloneFileManager::Bind(lantern::TypeBuilder<StandaloneFileManager>& type) {
    type.Name("Ferrowin.FileSystem.StandaloneFileManager");
}

bool StandaloneFileManager::Exists(const std::string& path) {
    std::error_code ec;
    // The overload with an error code turns a failed query into false instead of an exception. A
    // folder at this path also gives false.
    return fs::is_regular_file(path, ec);
}

std::optional<std::string> StandaloneFileManager::ReadAllText(const std::string& path) {
    std::lock_guard lock(m_Locker);
    // Exists takes no lock, so it may be called here while m_Locker is held; std::mutex is not
    // recursive, and locking it again on this thread would be an error.
    if (!Exists(path)) {
        lantern::Log::Error("[StandaloneFileManager:ReadAllText] File " + path +
                            " does not exist!");
        return std::nullopt;
    }
    // Binary mode keeps line endings as they are stored, matching the "wb" used for writing.
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        lantern::Log::Error("[StandaloneFileManager:ReadAllText] Cannot read file " + path);
        return std::nullopt;
    }
    // A UTF-8 byte-order mark (as common editors write) is not part of the text.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    return text;
}

bool StandaloneFileManager::WriteAllText(const std::string& path, const std::string& content) {
    std::lock_guard lock(m_Locker);
    std::string error;
    if (!CreateFolderOf(path, error)) {
        lantern::Log::Error(error);
        return false;
    }
    std::error_code ec;
    fs::remove(path, ec);
    // Removing a file that does not exist sets no error, so the first write to a path passes. Only
    // a real failure to delete stops here.
    if (ec) {
        lantern::Log::Error("Cannot delete '" + path + "': " + ec.message());
        return false;
    }
    // C streams: errno tells why a call failed, right after it (an iostream leaves it unset).
    auto fail = [&](int why) {
        lantern::Log::Error("Cannot write '" + path + "': " + std::system_category().message(why));
        return false;
    };
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return fail(errno);
    // Empty content skips the write but still leaves an empty file, because fopen has already
    // created it.
    if (!content.empty() && std::fwrite(content.data(), 1, content.size(), out) != content.size()) {
        // The reason is saved before fclose, which may change errno itself.
        const int why = errno;
        std::fclose(out);
        return fail(why);
    }
    // Buffered bytes may reach the disk only on closing, so a full disk can show up here after
    // fwrite has succeeded.
    if (std::fclose(out) != 0) return fail(errno);
    return true;
}

bool StandaloneFileManager::SaveFile(const std::string& path, const ObjectGraph& data) {
    auto fail = [&](const std::string& why) {
        lantern::Log::Error(
            "[{0}.SaveFile] Error occured while saving file at path: '{1}'. Error: '{2}'", kName,
            path, why);
        return false;
    };
    std::string error;
    if (!CreateFolderOf(path, error)) return fail(error);
    std::vector<std::uint8_t> stream;
    // The whole graph is serialised in memory before the file is touched, so a graph that cannot
    // be serialised leaves the previous file as it was.
    if (!data.Serialize(stream, error)) return fail(error);
    if (!lantern::WriteFileAtomically(path, stream, error)) return fail(error);
    return true;
}

bool StandaloneFileManager::LoadFile(const std::string& path, ObjectGraph& data) {
    auto fail = [&](const std::string& why) {
        lantern::Log::Error(
            "[{0}.LoadFile] Error occured while loading file at path: '{1}'. Error: '{2}'", kName,
            path, why);
        return false;
    };
    std::string error;
    if (!CreateFolderOf(path, error)) return fail(error);
    // This stream only tests that the file opens, which gives a missing file its own message. It
    // is closed unread, and ReadFileAtMost fetches the bytes.
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail("Cannot open '" + path + "': " + std::system_category().message(errno));
    in.close();
    // No more than a stream may hold is ever read, whatever the path names.
    std::string bytes;
    std::string why;
    if (!lantern::ReadFileAtMost(path, lantern::nrbf::kMaxStreamBytes, bytes, why))
        return fail("'" + path + "' " + why);
    std::vector<std::uint8_t> stream(bytes.begin(), bytes.end());
    if (!data.Deserialize(stream, error)) return fail(error);
    return true;
}

bool StandaloneFileManager::SetAside(const std::string& path) {
    std::error_code ec;
    // "a.dat" becomes "a.dat.bad". A rename replaces an existing file of that name, so only the
    // latest one set aside is kept.
    fs::rename(path, path + ".bad", ec);
    if (ec) {
        lantern::Log::Error("[{0}.SetAside] Cannot move '{1}' aside: {2}", kName, path,
                            ec.message());
        return false;
    }
    return true;
}

std::string StandaloneFileManager::Combine(const std::vector<std::string>& paths) {
    fs::path joined;
    // Empty parts add nothing (a trailing one would otherwise leave a separator behind).
    for (const std::string& part : paths) {
        // The parts "saves", "" and "a.dat" give saves/a.dat with the platform's separator. An
        // absolute part discards what was joined before it, as the path operator defines.
        if (!part.empty()) joined /= part;
    }
    return joined.string();
}

}  // namespace Ferrowin::FileSystem
