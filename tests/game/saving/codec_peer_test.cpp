// The save file against the platform's own serializer (Mono's BinaryFormatter, run as a child
// process): its files read as the same tables, ours load there with equal content, and with the
// same library name both sides write the same bytes. These tests fail, never skip, when Mono is
// missing: scripts/setup installs it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "codec_graphs.h"
#include "codec_process.h"
#include "engine/data/nrbf_reader.h"
#include "engine/data/nrbf_writer.h"
#include "game/saving/save_file_codec.h"
#include "support/temp_dir.h"

namespace Ferrowin::SavingSystem::test {
namespace {

using ::testing::HasSubstr;

class SavePeer : public ::testing::Test {
protected:
    // The peer's files, written once for the whole suite.
    static void SetUpTestSuite() {
        s_folder = new lantern::test::TempDir("stillhouse-peer");
        s_written = new ProcessOutcome(RunPeer({"write", s_folder->Path().string()}));
    }
    static void TearDownTestSuite() {
        delete s_written;
        delete s_folder;
    }

    void SetUp() override {
        ASSERT_EQ(PeerMissing(), "");
        ASSERT_EQ(s_written->status, 0) << s_written->output;
    }

    static std::vector<std::uint8_t> PeerFile(const std::string& name) {
        return ReadBytes(s_folder->Path() / (name + ".snap"));
    }

    static lantern::test::TempDir* s_folder;
    static ProcessOutcome* s_written;
};

lantern::test::TempDir* SavePeer::s_folder = nullptr;
ProcessOutcome* SavePeer::s_written = nullptr;

TEST_F(SavePeer, PeerFilesReadAsTheSameTables) {
    for (const NamedGraph& graph : PeerGraphs()) {
        SCOPED_TRACE(graph.name);
        const SaveReadResult read = ReadSaveFile(PeerFile(graph.name));
        ASSERT_EQ(read.status, SaveReadStatus::Ok) << read.error;
        EXPECT_EQ(CompareTables(graph.build(), read.table), "");
    }
}

TEST_F(SavePeer, OurFilesLoadInThePeerWithEqualContent) {
    lantern::test::TempDir ours("stillhouse-ours");
    for (const NamedGraph& graph : PeerGraphs()) {
        WriteBytes(ours / (std::string(graph.name) + ".snap"), WriteSaveFile(graph.build()));
    }
    const ProcessOutcome check = RunPeer({"check", ours.Path().string()});
    EXPECT_EQ(check.status, 0) << check.output;
    for (const NamedGraph& graph : PeerGraphs()) {
        EXPECT_THAT(check.output, HasSubstr(std::string(graph.name) + ": ok"));
    }
}

TEST_F(SavePeer, SameLibraryNameGivesTheSameBytes) {
    for (const NamedGraph& graph : PeerGraphs()) {
        SCOPED_TRACE(graph.name);
        const std::vector<std::uint8_t> theirs = PeerFile(graph.name);
        const std::vector<std::uint8_t> mine = WriteSaveFile(graph.build());
        ASSERT_FALSE(theirs.empty());
        EXPECT_TRUE(mine == theirs) << mine.size() << " bytes against the peer's " << theirs.size();
    }
}

// The neutral reader and writer alone reproduce the platform's bytes, for the game's files and
// for graphs the game refuses (other classes, object arrays with runs of nulls, ...). Not for
// foreign-other-library: there the platform also writes a library record that nothing uses.
TEST_F(SavePeer, NeutralGraphRewritesToThePlatformsBytes) {
    for (const char* name : {"kinds", "strings", "items", "thousand", "foreign-int-map",
                             "foreign-list", "foreign-list-datum", "foreign-null-slots",
                             "foreign-object-array", "foreign-ordinal-comparer"}) {
        SCOPED_TRACE(name);
        const std::vector<std::uint8_t> theirs = PeerFile(name);
        const lantern::nrbf::ReadResult read = lantern::nrbf::ReadStream(theirs);
        ASSERT_TRUE(read.ok) << read.error;
        EXPECT_EQ(read.end, theirs.size());
        EXPECT_TRUE(lantern::nrbf::WriteStream(read.graph) == theirs);
    }
}

TEST_F(SavePeer, PlatformFilesOfOtherShapesAreReadOrRefusedByName) {
    struct Case {
        const char* file;
        SaveReadStatus status;
        const char* error;
    };
    const Case cases[] = {
        {"foreign-other-library", SaveReadStatus::Ok, ""},
        {"foreign-int-map", SaveReadStatus::UnexpectedRoot,
         "unexpected class System.Collections.Generic.Dictionary`2[System.String,System.Int32]"},
        {"foreign-list", SaveReadStatus::UnexpectedRoot,
         "unexpected class System.Collections.Generic.List`1[System.Int32]"},
        {"foreign-list-datum", SaveReadStatus::UnexpectedRoot,
         "unexpected datum in the record of \"l\": class "
         "System.Collections.Generic.List`1[System.Int32]"},
        {"foreign-byte-datum", SaveReadStatus::UnexpectedRoot,
         "unexpected datum in the record of \"b\": a Byte"},
        {"foreign-null-slots", SaveReadStatus::UnexpectedRoot,
         "unexpected element of the ItemState[] in the record of \"n\": none"},
        {"foreign-object-array", SaveReadStatus::UnexpectedRoot,
         "unexpected datum in the record of \"o\": an array of objects"},
        {"foreign-ordinal-comparer", SaveReadStatus::UnexpectedRoot,
         "unexpected comparer class System.OrdinalComparer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const SaveReadResult read = ReadSaveFile(PeerFile(c.file));
        EXPECT_EQ(read.status, c.status);
        EXPECT_EQ(read.error, c.error);
        if (c.status != SaveReadStatus::Ok) {
            EXPECT_TRUE(read.table.Empty());
        }
    }
    const SaveReadResult other = ReadSaveFile(PeerFile("foreign-other-library"));
    EXPECT_EQ(CompareTables(ItemsGraph(), other.table), "");
}

}  // namespace
}  // namespace Ferrowin::SavingSystem::test
