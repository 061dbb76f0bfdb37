// The file managers on the real file system: folders made on demand, the error lines, the
// atomic replacement of saved files, and the browser build's refusals.

#include "engine/data/atomic_file.h"
#include "game/services/service_locator.h"
#include "game/services/standalone_file_manager.h"
#include "game/services/webgl_file_manager.h"

#include "engine/core/host_world.h"
#include "engine/core/world.h"
#include "engine/data/resources.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using Ferrowin::FileSystem::ObjectGraph;
using Ferrowin::FileSystem::StandaloneFileManager;
using Ferrowin::FileSystem::WebGLFileManager;
using lantern::AtomicFileWriter;
using testing::ElementsAre;
using testing::HasSubstr;

/// A graph of one text; its stream is "GRAPH" + the text + "END" (bytes after END ignored).
class TextGraph final : public ObjectGraph {
public:
    // Starts with no text, for a graph whose only job is to be filled by LoadFile.
    TextGraph() = default;
    explicit TextGraph(std::string text) : text(std::move(text)) {}
    // Replaces whatever the stream held and always succeeds, so a save that fails in these tests
    // fails in the file system and not here. The text "short" gives the 13 bytes GRAPHshortEND.
    bool Serialize(std::vector<std::uint8_t>& stream, std::string&) const override {
        const std::string s = "GRAPH" + text + "END";
        stream.assign(s.begin(), s.end());
        return true;
    }
    // Takes what lies between the head and the first END: in GRAPHshortEND the END is found at 10,
    // so five characters from position 5 are kept. A text that itself contains END would come back
    // cut there. On failure the old text stays as it was.
    bool Deserialize(std::span<const std::uint8_t> stream, std::string& error) override {
        const std::string s(stream.begin(), stream.end());
        const auto end = s.find("END");
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // prefix test; an empty stream fails it. GRAPH contains no E, so after this check the END
        // is at 5 or later and the subtraction below cannot wrap.
        if (s.rfind("GRAPH", 0) != 0 || end == std::string::npos) {
            error = "not a graph";
            return false;
        }
        text = s.substr(5, end - 5);
        return true;
    }
    std::string text;
};

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as an empty
// string, so compare with non-empty bytes when existence matters.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Puts a file on disk without the file manager, so a test can choose its exact bytes. The folder
// comes first because ofstream makes none, and the temporary stream closes at the end of the
// statement, before anyone reads the file.
void WriteBytes(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

// The complete line expected for a failed load, for tests that know the reason word for word.
std::string LoadError(const std::string& path, const std::string& why) {
    return "[StandaloneFileManager.LoadFile] Error occured while loading file at path: '" + path +
           "'. Error: '" + why + "'";
}

TEST(StandaloneFileManager, LoadFileCreatesTheFolderAndReportsMissingEmptyOrForeignFiles) {
    lantern::test::TempDir dir;
    StandaloneFileManager files;
    const std::string missing = (dir / "New/Folder/d.snap").string();
    const std::string empty = (dir / "empty.snap").string();
    const std::string foreign = (dir / "foreign.snap").string();
    // The empty file has to exist: opening it then works and the refusal comes from Deserialize,
    // unlike the missing file.
    WriteBytes(empty, "");
    WriteBytes(foreign, "hello");
    lantern::test::LogCapture log;
    TextGraph graph("untouched");
    EXPECT_FALSE(files.LoadFile(missing, graph));
    // The load failed, yet the folder for the missing file has been made.
    EXPECT_TRUE(fs::is_directory(dir / "New/Folder"));
    EXPECT_FALSE(files.LoadFile(empty, graph));
    EXPECT_FALSE(files.LoadFile(foreign, graph));
    ASSERT_EQ(log.Errors().size(), 3u);
    // The reason given for a missing file is not pinned down, so only the start of the line is
    // compared. The other two reasons are TextGraph's own and are compared whole.
    EXPECT_THAT(log.Errors()[0],
                HasSubstr("Error occured while loading file at path: '" + missing + "'. Error: '"));
    EXPECT_EQ(log.Errors()[1], LoadError(empty, "not a graph"));
    EXPECT_EQ(log.Errors()[2], LoadError(foreign, "not a graph"));
}

TEST(StandaloneFileManager, SaveFileMakesMissingFoldersAndReplacesALongerOlderFileWhole) {
    lantern::test::TempDir dir;
    StandaloneFileManager files;
    const fs::path path = dir / "SomeData/d.snap";
    // This first save is 208 bytes and the next one 13. Written over in place without truncation,
    // 195 old bytes would remain.
    ASSERT_TRUE(files.SaveFile(path.string(), TextGraph(std::string(200, 'x'))));
    ASSERT_TRUE(files.SaveFile(path.string(), TextGraph("short")));
    // The raw bytes are compared because TextGraph ignores what follows END: loading alone would
    // not notice a stale tail.
    EXPECT_EQ(ReadBytes(path), "GRAPHshortEND");  // no stale bytes of the older file
    TextGraph back;
    ASSERT_TRUE(files.LoadFile(path.string(), back));
    EXPECT_EQ(back.text, "short");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "SomeData"), fs::directory_iterator()), 1)
        << "no temporary file is left behind";
}

TEST(StandaloneFileManager, AnInterruptedSaveLeavesThePreviousFileLoadable) {
    lantern::test::TempDir dir;
    StandaloneFileManager files;
    const fs::path path = dir / "SomeData/d.snap";
    ASSERT_TRUE(files.SaveFile(path.string(), TextGraph("previous")));
    // Declared outside the block so the path outlives the writer. The writer is destroyed at the
    // closing brace, so the existence check afterwards also shows that its destructor left the
    // file in place.
    fs::path stale;
    {
        // The new stream is written and flushed beside the file, then the run dies before
        // the rename.
        AtomicFileWriter writer(path);
        std::string error;
        // Has the head but no END, so Deserialize would refuse it if it were ever taken for the
        // save.
        const std::string next = "GRAPHnext, only half wri";
        ASSERT_TRUE(writer.Write(std::vector<std::uint8_t>(next.begin(), next.end()), error))
            << error;
        writer.Abandon();
        stale = writer.TemporaryPath();
    }
    ASSERT_TRUE(fs::exists(stale));
    TextGraph back;
    ASSERT_TRUE(files.LoadFile(path.string(), back));
    EXPECT_EQ(back.text, "previous");
    // The next save goes through over the stale temporary file.
    ASSERT_TRUE(files.SaveFile(path.string(), TextGraph("next")));
    ASSERT_TRUE(files.LoadFile(path.string(), back));
    EXPECT_EQ(back.text, "next");
    EXPECT_FALSE(fs::exists(stale)) << "the dead run's temporary file is cleared away";
}

TEST(StandaloneFileManager, TwoWritersOfOneSaveEachPublishAWholeFile) {
    // Two game instances on one data folder: the second writer used to truncate the first's
    // temporary file, so the first published an empty save and reported success.
    lantern::test::TempDir dir;
    const fs::path path = dir / "d.snap";
    // The two texts differ in both letter and length, so a mixture, a cut or a leftover tail would
    // show in the comparisons below.
    const std::string first(4096, 'a');
    const std::string second(1000, 'b');
    AtomicFileWriter a(path);
    AtomicFileWriter b(path);
    std::string error;
    ASSERT_TRUE(a.Write(std::vector<std::uint8_t>(first.begin(), first.end()), error)) << error;
    // Both writes finish before either commit, so the two temporary files exist at the same time.
    ASSERT_TRUE(b.Write(std::vector<std::uint8_t>(second.begin(), second.end()), error)) << error;
    EXPECT_NE(a.TemporaryPath(), b.TemporaryPath());
    ASSERT_TRUE(a.Commit(error)) << error;
    // The second writer has already written its bytes, but they stay out of the published file
    // until its own commit.
    EXPECT_EQ(ReadBytes(path), first);
    ASSERT_TRUE(b.Commit(error)) << error;
    EXPECT_EQ(ReadBytes(path), second) << "the last rename wins, whole";
    // Only d.snap remains, so each commit has used up its temporary file.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);
}

TEST(StandaloneFileManager, SaveFileIntoAnUnwritableFolderIsOneLineAndFalse) {
    lantern::test::TempDir dir;
    StandaloneFileManager files;
    // A regular file in the place of a folder makes the save fail whatever rights the user running
    // the tests has, which a read-only folder would not do for an administrator.
    WriteBytes(dir / "blocker", "a file where a folder should be");
    const std::string path = (dir / "blocker/d.snap").string();
    lantern::test::LogCapture log;
    EXPECT_FALSE(files.SaveFile(path, TextGraph("x")));
    ASSERT_EQ(log.Errors().size(), 1u);
    // The reason comes from the file system and varies by platform, so the match stops where it
    // begins.
    EXPECT_THAT(
        log.Errors()[0],
        HasSubstr("[StandaloneFileManager.SaveFile] Error occured while saving file at path: '" +
                  path + "'. Error: '"));
}

TEST(StandaloneFileManager, TextIsReadWholeAndRewrittenAfterDeletingTheOldFile) {
    lantern::test::TempDir dir;
    StandaloneFileManager files;
    const std::string path = (dir / "texts/a.txt").string();
    lantern::test::LogCapture log;
    // Neither the file nor its folder exists yet. The result is no value, which a caller can tell
    // from the empty text of an empty file.
    EXPECT_EQ(files.ReadAllText(path), std::nullopt);
    EXPECT_THAT(log.Errors(), ElementsAre("[StandaloneFileManager:ReadAllText] File " + path +
                                          " does not exist!"));
    EXPECT_FALSE(files.Exists(path));
    // The texts folder is still missing here, so the write has to make it.
    ASSERT_TRUE(files.WriteAllText(path, "a much longer first text, Привет"));
    ASSERT_TRUE(files.WriteAllText(path, "second"));
    EXPECT_TRUE(files.Exists(path));
    // The second text is shorter than the first, so any remainder of the old file would show here.
    EXPECT_EQ(files.ReadAllText(path), "second");
    EXPECT_EQ(files.Combine({"a", "b", "c.txt"}), "a/b/c.txt");
    // An absolute part discards the parts before it, so "a" is gone from the result.
    EXPECT_EQ(files.Combine({"a", "/abs", "c"}), "/abs/c");
}

TEST(StandaloneFileManager, ATextSavedWithAByteOrderMarkReadsWithoutItAndEmptyPartsJoinNothing) {
    lantern::test::TempDir dir;
    StandaloneFileManager files;
    const fs::path file = dir / "Localization.txt";
    // The first three bytes are the UTF-8 byte order mark; kept, they would become part of the
    // first key. The last hex escape ends only because k is not a hex digit: a key starting with a
    // to f would need the literal split after the mark.
    WriteBytes(file, "\xEF\xBB\xBFkey|ключ|key");
    EXPECT_EQ(files.ReadAllText(file.string()), "key|ключ|key");
    // An empty part adds no separator either, so there is no trailing, leading or doubled slash.
    EXPECT_EQ(files.Combine({"a", ""}), "a");
    EXPECT_EQ(files.Combine({"", "b"}), "b");
    EXPECT_EQ(files.Combine({"a", "", "c"}), "a/c");
}

TEST(WebGLFileManager, ReadsShippedTextAndRefusesEveryWrite) {
    lantern::test::TempDir content;
    // The name used below, "Localization/Localization", has neither the resources folder nor the
    // .txt ending: both are supplied by the lookup.
    WriteBytes(content / "resources/Localization/Localization.txt", "key|ключ|key");
    lantern::World world;
    world.AddSystem(std::make_unique<lantern::Resources>(world, content.Path()));
    // The manager is given no world of its own, so the world that holds the Resources is anchored
    // before the first read.
    lantern::HostWorld::Anchor(world);

    WebGLFileManager files;
    EXPECT_TRUE(files.Exists("Localization/Localization"));
    EXPECT_FALSE(files.Exists("Localization/Missing"));
    EXPECT_EQ(files.ReadAllText("Localization/Localization"), "key|ключ|key");

    lantern::test::TempDir dir;
    const std::string path = (dir / "SomeData/d.snap").string();
    lantern::test::LogCapture log;
    TextGraph graph("x");
    // The path lies in a real, writable folder, so these failures are refusals by the manager and
    // not errors of the disk.
    EXPECT_FALSE(files.WriteAllText(path, "text"));
    EXPECT_FALSE(files.SaveFile(path, graph));
    EXPECT_FALSE(files.LoadFile(path, graph));
    EXPECT_THAT(log.Errors(), ElementsAre("Cannot save data on WEBGL",
                                          "[WebGLFileManager.SaveFile] Not supported on WebGL",
                                          "[WebGLFileManager.LoadFile] Not supported on WebGL"));
    // Not even the SomeData folder was made, by the saves or by the load.
    EXPECT_TRUE(fs::is_empty(dir.Path()));
    // Pairs with Anchor while the world still exists. The checks above are all EXPECT, which carry
    // on after a failure, so this line is reached; an ASSERT would return before it.
    lantern::HostWorld::Release(world);
}

}  // namespace
