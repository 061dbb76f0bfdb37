// `stillhouse save dump` and `stillhouse save write`, run as the program itself, against the
// reference peer's files; and what happens with files that are not save files.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "codec_graphs.h"
#include "codec_process.h"
#include "game/saving/save_file_codec.h"
#include "game/saving/save_table_json.h"
#include "support/temp_dir.h"

namespace Ferrowin::SavingSystem::test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Runs the program with "save" put in front, so callers start at the subcommand. The arguments are
// taken by value, and the insertion changes only this copy.
ProcessOutcome Save(std::vector<std::string> args) {
    args.insert(args.begin(), "save");
    return lantern::test::RunStillhouse(args);
}

// Lists every entry, so a leftover temporary file shows up too. Directory iteration has no set
// order, hence the sort.
std::vector<std::string> FilesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(SaveCommand, DumpShowsThePeersFilesContent) {
    // PeerMissing answers with a text; when it is not empty the test stops here and the failure
    // prints it.
    ASSERT_EQ(PeerMissing(), "");
    lantern::test::TempDir folder;
    // One run of the peer writes all the graphs, each as its name plus ".snap", before the loop
    // dumps them one by one.
    ASSERT_EQ(RunPeer({"write", folder.Path().string()}).status, 0);
    for (const NamedGraph& graph : PeerGraphs()) {
        SCOPED_TRACE(graph.name);
        const ProcessOutcome dump =
            Save({"dump", (folder / (std::string(graph.name) + ".snap")).string()});
        EXPECT_EQ(dump.status, 0) << dump.errors;
        EXPECT_EQ(dump.errors, "");
        // The expected text comes from the graph built in this process, so the peer's bytes, the
        // reader and the JSON writer all have to agree.
        EXPECT_EQ(dump.output, SaveTableToJson(graph.build()));
    }
}

// JSON keeps no sharing of arrays and no NaN payloads, so the graphs with those stay out.
TEST(SaveCommand, WrittenFilesLoadInThePeer) {
    ASSERT_EQ(PeerMissing(), "");
    lantern::test::TempDir folder;
    // The peer's answer lines at the end are expected in this order.
    const std::vector<std::string> names = {"strings", "empty", "thousand"};
    for (const NamedGraph& graph : PeerGraphs()) {
        if (std::find(names.begin(), names.end(), graph.name) == names.end()) continue;
        const fs::path json = folder / (std::string(graph.name) + ".json");
        const fs::path file = folder / (std::string(graph.name) + ".snap");
        WriteText(json, SaveTableToJson(graph.build()));
        const ProcessOutcome write = Save({"write", json.string(), file.string()});
        ASSERT_EQ(write.status, 0) << write.output;
        // Compared with == inside EXPECT_TRUE, so that a mismatch does not print both byte
        // vectors.
        EXPECT_TRUE(ReadBytes(file) == WriteSaveFile(graph.build())) << graph.name;
    }
    // The peer takes the folder first and then bare graph names, without the extension.
    std::vector<std::string> check = {"check", folder.Path().string()};
    check.insert(check.end(), names.begin(), names.end());
    const ProcessOutcome peer = RunPeer(check);
    EXPECT_EQ(peer.status, 0) << peer.output;
    EXPECT_EQ(peer.output, "strings: ok\nempty: ok\nthousand: ok\n");
}

TEST(SaveCommand, NotASaveFileGivesOneErrorLineAndStatusOne) {
    lantern::test::TempDir folder;
    const std::vector<std::uint8_t> save = WriteSaveFile(KindsGraph());
    // The first byte is an opening brace, character code 123, which is the record type the error
    // reports.
    WriteText(folder / "settings.json", "{\"Music\": 1}");
    WriteBytes(folder / "truncated.snap",
               std::vector<std::uint8_t>(save.begin(), save.begin() + 100));
    // Keeping 17 bytes puts the added 99 at offset 17, the offset named in the expected message.
    std::vector<std::uint8_t> unknown(save.begin(), save.begin() + 17);
    unknown.push_back(99);
    WriteBytes(folder / "unknown.snap", unknown);
    // A stream whose root is a class of no known kind: header, class "Foo.Bar" with no members,
    // end.
    WriteBytes(folder / "foreign.snap",
               {0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1,   0,   0,   0, 0, 0, 0, 0, 4,
                1, 0, 0, 0, 7, 'F',  'o',  'o',  '.',  'B', 'a', 'r', 0, 0, 0, 0, 11});
    struct Case {
        const char* file;
        const char* why;
    };
    // The last entry is deliberately never written, so it covers a path that does not exist.
    const Case cases[] = {
        {"settings.json", "no stream header at byte 0 (record type 123)"},
        {"truncated.snap", "truncated at byte 100"},
        {"unknown.snap", "unknown record type 99 at byte 17"},
        {"foreign.snap", "unexpected class Foo.Bar"},
        {"missing.snap", "cannot be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = (folder / c.file).string();
        const ProcessOutcome dump = Save({"dump", path});
        EXPECT_EQ(dump.status, 1);
        EXPECT_EQ(dump.errors, "error: [stillhouse save dump] " + path + ": " + c.why + "\n");
        EXPECT_EQ(dump.output, dump.errors);  // nothing on stdout
    }
}

// The device never reaches an end, so the command has to stop by the amount it has read. The limit
// is 64 x 1024 x 1024 = 67108864 bytes.
TEST(SaveCommand, AnEndlessInputIsReadNoFurtherThanTheLimit) {
    const ProcessOutcome dump = Save({"dump", "/dev/zero"});
    EXPECT_EQ(dump.status, 1);
    EXPECT_EQ(dump.output,
              "error: [stillhouse save dump] /dev/zero: is larger than 67108864 bytes\n");
}

TEST(SaveCommand, WriteReplacesTheFileWholeOrNotAtAll) {
    lantern::test::TempDir folder;
    const fs::path target = folder / "d.snap";
    const std::vector<std::uint8_t> old = WriteSaveFile(ThousandGraph());
    WriteBytes(target, old);

    // Int16 ends at 32767, so 40000 is valid JSON but cannot be stored. The failure must come
    // before the target is touched.
    WriteText(folder / "bad.json", R"({"a": {"FieldName": "x", "Data": {"Int16": 40000}}})");
    const ProcessOutcome bad = Save({"write", (folder / "bad.json").string(), target.string()});
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.errors, "error: [stillhouse save write] " + (folder / "bad.json").string() +
                              ": record \"a\": Data: 40000 is out of range for Int16\n");
    EXPECT_TRUE(ReadBytes(target) == old);
    // The folder holds just the input and the old target, so a failed write leaves no partial or
    // temporary file behind.
    EXPECT_EQ(FilesIn(folder.Path()), (std::vector<std::string>{"bad.json", "d.snap"}));

    const ProcessOutcome nowhere = Save(
        {"write", (folder / "bad.json").string(), (folder / "no-such-folder" / "d.snap").string()});
    EXPECT_EQ(nowhere.status, 1);

    // A shorter table over a longer file: the new file is exactly the new stream.
    WriteText(folder / "good.json", SaveTableToJson(StringsGraph()));
    const ProcessOutcome good = Save({"write", (folder / "good.json").string(), target.string()});
    EXPECT_EQ(good.status, 0) << good.output;
    EXPECT_TRUE(ReadBytes(target) == WriteSaveFile(StringsGraph()));
    // Listed again after the successful write: no temporary file remains, and the attempt on the
    // absent folder did not create it.
    EXPECT_EQ(FilesIn(folder.Path()),
              (std::vector<std::string>{"bad.json", "d.snap", "good.json"}));
}

// Status 2 marks a wrong command line, as opposed to 1 for input that cannot be processed.
TEST(SaveCommand, WrongArgumentsShowTheUsage) {
    const ProcessOutcome run = Save({"dump"});
    EXPECT_EQ(run.status, 2);
    EXPECT_THAT(run.errors, HasSubstr("stillhouse save dump FILE"));
}

}  // namespace
}  // namespace Ferrowin::SavingSystem::test
