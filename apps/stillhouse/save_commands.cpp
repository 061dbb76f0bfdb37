#include "save_commands.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <span>
#include <string>

#include "engine/data/json_file.h"
#include "game/saving/save_file_codec.h"
#include "game/saving/save_table_json.h"

namespace {

namespace fs = std::filesystem;
using namespace Ferrowin::SavingSystem;

constexpr const char* kSaveUsage =
    "usage:\n"
    "  stillhouse save dump FILE          print a save file as JSON\n"
    "  stillhouse save write JSON FILE    write a save file from that JSON\n";

int Error(std::string_view command, std::string_view file, std::string_view why) {
    std::fprintf(stderr, "error: [stillhouse save %.*s] %.*s: %.*s\n",
                 static_cast<int>(command.size()), command.data(), static_cast<int>(file.size()),
                 file.data(), static_cast<int>(why.size()), why.data());
    return 1;
}

std::string ErrnoText() { return std::strerror(errno); }

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return true;
}

// Replaces `path` with `bytes` so that a crash leaves the old file or the new one, never a mix: a
// temporary file in the same folder, flushed to disk, renamed over the file, then the folder
// flushed so that the rename itself lasts.
bool WriteFileAtomically(const fs::path& path, std::span<const std::uint8_t> bytes,
                         std::string& problem) {
    fs::path folder = path.parent_path();
    if (folder.empty()) folder = ".";
    std::string temporary = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        problem = "cannot create a temporary file in " + folder.string() + " (" + ErrnoText() + ")";
        return false;
    }
    auto fail = [&](const char* what) {
        problem = std::string("cannot ") + what + " " + temporary + " (" + ErrnoText() + ")";
        ::close(fd);
        ::unlink(temporary.c_str());
        return false;
    };
    if (::fchmod(fd, 0644) != 0) return fail("set the mode of");
    if (!WriteAll(fd, bytes)) return fail("write");
    if (::fsync(fd) != 0) return fail("flush");
    if (::close(fd) != 0) {
        problem = "cannot close " + temporary + " (" + ErrnoText() + ")";
        ::unlink(temporary.c_str());
        return false;
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        problem = "cannot rename " + temporary + " over it (" + ErrnoText() + ")";
        ::unlink(temporary.c_str());
        return false;
    }
    // Some file systems cannot flush a folder (EINVAL); the rename stands regardless.
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        const bool flushed = ::fsync(folderFd) == 0 || errno == EINVAL;
        ::close(folderFd);
        if (!flushed) {
            problem = "cannot flush the folder " + folder.string() + " (" + ErrnoText() + ")";
            return false;
        }
    }
    return true;
}

int Dump(const std::string& file) {
    std::string bytes;
    if (!lantern::ReadWholeFile(file, bytes)) return Error("dump", file, "cannot be read");
    const SaveReadResult result =
        ReadSaveFile(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    if (result.status != SaveReadStatus::Ok) return Error("dump", file, result.error);
    const std::string json = SaveTableToJson(result.table);
    std::fwrite(json.data(), 1, json.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

int Write(const std::string& jsonFile, const std::string& file) {
    std::string text;
    if (!lantern::ReadWholeFile(jsonFile, text)) return Error("write", jsonFile, "cannot be read");
    SaveTable table;
    std::string problem;
    if (!SaveTableFromJson(text, table, problem)) return Error("write", jsonFile, problem);
    const std::vector<std::uint8_t> bytes = WriteSaveFile(table);
    if (!WriteFileAtomically(file, bytes, problem)) return Error("write", file, problem);
    return 0;
}

}  // namespace

int RunSaveCommand(const std::vector<std::string_view>& args) {
    if (args.size() == 3 && args[1] == "dump") return Dump(std::string(args[2]));
    if (args.size() == 4 && args[1] == "write")
        return Write(std::string(args[2]), std::string(args[3]));
    std::fputs(kSaveUsage, stderr);
    return 2;
}
