/*
 * Turns a save file into JSON text and JSON text back into a save file, with a SaveTable as the
 * form between the two. RunSaveCommand picks the direction from the word count and the second
 * word. Each direction runs read, decode, encode and output in turn, and the first failed read or
 * decode ends it through Error, whose 1 becomes the exit status.
 */
#include "save_commands.h"

#include <cstdio>
#include <filesystem>
#include <span>
#include <string>

#include "engine/data/atomic_file.h"
#include "engine/data/json_file.h"
#include "engine/data/nrbf_reader.h"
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
    // A string_view need not end in a null byte, so each text is printed with its length as the
    // precision.
    std::fprintf(stderr, "error: [stillhouse save %.*s] %.*s: %.*s\n",
                 static_cast<int>(command.size()), command.data(), static_cast<int>(file.size()),
                 file.data(), static_cast<int>(why.size()), why.data());
    return 1;
}

int Dump(const std::string& file) {
    std::string bytes;
    std::string why;
    // The size limit applies while reading, before anything is decoded.
    if (!lantern::ReadFileAtMost(file, lantern::nrbf::kMaxStreamBytes, bytes, why))
        return Error("dump", file, why);
    const SaveReadResult result =
        ReadSaveFile(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    if (result.status != SaveReadStatus::Ok) return Error("dump", file, result.error);
    const std::string json = SaveTableToJson(result.table);
    std::fwrite(json.data(), 1, json.size(), stdout);
    // Text still buffered may fail to go out only here, so a failed flush also gives 1, without an
    // error line.
    return std::fflush(stdout) == 0 ? 0 : 1;
}

int Write(const std::string& jsonFile, const std::string& file) {
    std::string text;
    if (!lantern::ReadWholeFile(jsonFile, text)) return Error("write", jsonFile, "cannot be read");
    SaveTable table;
    std::string problem;
    // Parsing comes before any output, so bad JSON leaves an existing FILE as it was.
    if (!SaveTableFromJson(text, table, problem)) return Error("write", jsonFile, problem);
    const std::vector<std::uint8_t> bytes = WriteSaveFile(table);
    if (!lantern::WriteFileAtomically(file, bytes, problem)) return Error("write", file, problem);
    return 0;
}

}  // namespace

int RunSaveCommand(const std::vector<std::string_view>& args) {
    // The count includes "save" itself and is tested first, so args[1] exists when read: "save
    // dump a" is 3, "save write a b" is 4.
    if (args.size() == 3 && args[1] == "dump") return Dump(std::string(args[2]));
    if (args.size() == 4 && args[1] == "write")
        return Write(std::string(args[2]), std::string(args[3]));
    std::fputs(kSaveUsage, stderr);
    return 2;
}
