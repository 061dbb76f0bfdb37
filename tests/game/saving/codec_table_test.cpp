// The save file codec on its own: tables come back exactly, stale bytes after the end are
// ignored, every truncation is a clean error, and maps that are not the game's are refused with
// the reason.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "codec_graphs.h"
#include "engine/data/nrbf_reader.h"
#include "engine/data/nrbf_writer.h"
#include "game/saving/save_file_codec.h"

namespace Ferrowin::SavingSystem::test {
namespace {

namespace nrbf = lantern::nrbf;

// The table keeps insertion order through growth; an overwrite keeps its place; a cleared table
// is empty and usable again.
TEST(SaveTable, KeepsOrderAndFindsEveryKeyThroughGrowth) {
    SaveTable table;
    EXPECT_EQ(table.Find("missing"), nullptr);
    // Keys have the shape of Guids and differ only in the first eight hex digits: key(7) starts
    // with 00000007 and key(250) with 000000fa.
    const auto key = [](int i) { return fmt::format("{:08x}-0000-4000-8000-000000000000", i); };
    for (int i = 0; i < 300; ++i) table.Set(key(i), {fmt::format("F{}", i), std::int32_t{i}});
    const std::string again = key(7);
    // Both overwrites also change the kind of the datum, from Int32 to a boolean and to a float.
    // The size must stay at 300, and the loop below must still find keys 7 and 250 at their first
    // positions.
    table.Set(again, {"Again", true});
    table.Set(key(250), {"Moved", 1.5f});
    ASSERT_EQ(table.Size(), 300u);
    for (int i = 0; i < 300; ++i) {
        ASSERT_EQ(table.Entries()[static_cast<std::size_t>(i)].first, key(i));
        ASSERT_NE(table.Find(key(i)), nullptr) << i;
    }
    EXPECT_EQ(table.Find(key(7))->FieldName, "Again");
    EXPECT_EQ(table.Find(key(250))->Data, Datum{1.5f});
    // Keys run from 0 to 299, so 300 is the first one that was never set.
    EXPECT_EQ(table.Find(key(300)), nullptr);

    table.Clear();
    EXPECT_TRUE(table.Empty());
    // Clearing has to empty the key lookup along with the entries, or an old key would still be
    // found here.
    EXPECT_EQ(table.Find(key(1)), nullptr);
    // A record without data is still an entry: Find returns it, not null.
    table.Set(key(1), {"After", std::monostate{}});
    EXPECT_EQ(table.Find(key(1))->FieldName, "After");
}

// Writes each graph, reads the bytes back and compares the result with the table it came from.
// CompareTables returns the difference as text, so an empty string means the tables are equal, and
// a failure prints what differs.
TEST(SaveFileCodec, TablesComeBackExactly) {
    for (const NamedGraph& graph : PeerGraphs()) {
        SCOPED_TRACE(graph.name);
        const SaveTable table = graph.build();
        const SaveReadResult read = ReadSaveFile(WriteSaveFile(table));
        ASSERT_EQ(read.status, SaveReadStatus::Ok) << read.error;
        EXPECT_EQ(read.error, "");
        EXPECT_EQ(CompareTables(table, read.table), "");
    }
}

// A shorter file written over a longer one without truncating it leaves the longer one's tail.
TEST(SaveFileCodec, BytesAfterTheEndRecordAreIgnored) {
    std::vector<std::uint8_t> bytes = WriteSaveFile(ThousandGraph());
    const std::vector<std::uint8_t> shorter = WriteSaveFile(KindsGraph());
    // The copy below writes into the longer buffer without growing it, so the shorter file has to
    // fit. The strict comparison also guarantees that at least one stale byte is left after it.
    ASSERT_LT(shorter.size(), bytes.size());
    std::copy(shorter.begin(), shorter.end(), bytes.begin());
    const SaveReadResult read = ReadSaveFile(bytes);
    ASSERT_EQ(read.status, SaveReadStatus::Ok) << read.error;
    EXPECT_EQ(CompareTables(KindsGraph(), read.table), "");
}

// Tries each proper prefix, from no bytes at all to all but the last one. The error must name the
// length of the input, not the start of the item being read: a file cut to 10 bytes reports
// "truncated at byte 10". Entries read before the cut must not show up in the returned table.
TEST(SaveFileCodec, EveryTruncationIsACleanError) {
    for (const SaveTable& table : {KindsGraph(), ItemsGraph()}) {
        const std::vector<std::uint8_t> bytes = WriteSaveFile(table);
        for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
            const SaveReadResult read = ReadSaveFile(std::span(bytes.data(), cut));
            ASSERT_EQ(read.status, SaveReadStatus::Malformed) << "cut at " << cut;
            ASSERT_EQ(read.error, fmt::format("truncated at byte {}", cut));
            ASSERT_TRUE(read.table.Empty());
        }
    }
}

// Files in the writer's own layout are read on a fast path; it must read them as the general
// reader does and leave every file it cannot read that way to it: ours, and ours with any one
// byte changed, give the same outcome both ways (status, error text, table).
TEST(SaveFileCodec, BothReadersAgreeOnEveryOneByteChange) {
    // Returns an empty string when both readers agree, otherwise the first difference. Status is
    // compared before error text and error text before tables, so the message names the broadest
    // disagreement.
    const auto disagreement = [](std::span<const std::uint8_t> bytes) -> std::string {
        const SaveReadResult fast = ReadSaveFile(bytes);
        const SaveReadResult general = ReadSaveFileInGeneral(bytes);
        if (fast.status != general.status) return "another status: " + general.error;
        if (fast.error != general.error) return fast.error + ", not " + general.error;
        return CompareTables(general.table, fast.table);
    };
    for (const SaveTable& table : {KindsGraph(), StringsGraph(), ItemsGraph(), ArraysGraph()}) {
        std::vector<std::uint8_t> bytes = WriteSaveFile(table);
        // The unchanged file has to agree first; otherwise a failure in the loop could not be put
        // down to the changed byte.
        ASSERT_EQ(disagreement(bytes), "");
        for (std::size_t at = 0; at < bytes.size(); ++at) {
            const std::uint8_t original = bytes[at];
            // Flips the lowest bit, flips the highest bit, then sets the two extreme values. A
            // byte of 0x41 becomes 0x40, 0xC1, 0x00 and 0xFF. Where the byte already is 0x00 or
            // 0xFF, one of the four leaves the file as it was, which does no harm.
            for (const std::uint8_t changed : {original ^ 0x01, original ^ 0x80, 0x00, 0xFF}) {
                bytes[at] = changed;
                ASSERT_EQ(disagreement(bytes), "") << "byte " << at << " as " << int{changed};
            }
            // Put back before moving on, so that each tried file differs from the written one in a
            // single byte at most.
            bytes[at] = original;
        }
    }
}

// The neutral graph of a two-record file, to change before writing it back.
struct TwoRecords {
    nrbf::Graph graph;
    const nrbf::Object& Root() const { return graph.objects[graph.root]; }
    std::span<nrbf::Value> Values(const nrbf::Object& object) { return graph.Values(object); }
    // The i-th map entry's members: key, value.
    std::span<nrbf::Value> Pair(std::size_t i) {
        const nrbf::Object& root = Root();
        // The entries are looked up by member name on each call, so a change that renames
        // KeyValuePairs can no longer use Pair or Record afterwards. The member holds an index
        // into graph.objects, the array found there holds one such index per entry, and the
        // returned span lets a case overwrite the key or value in place.
        const nrbf::Value& pairs =
            Values(root)[static_cast<std::size_t>(graph.Shape(root).Find("KeyValuePairs"))];
        return Values(graph.objects[Values(graph.objects[pairs.object])[i].object]);
    }
    // The i-th record's members: FieldName, Data.
    std::span<nrbf::Value> Record(std::size_t i) {
        return Values(graph.objects[Pair(i)[1].object]);
    }
};

// Record "a" holds a list with one default item and record "b" the Int32 2; the cases below rely
// on this order and these kinds. The table is written by the codec but read with the neutral
// reader, which leaves a graph that can be altered freely.
TwoRecords ReadTwoRecords() {
    SaveTable table;
    table.Set("a", {"A.items", std::make_shared<std::vector<InventorySystem::ItemState>>(1)});
    table.Set("b", {"B.value", std::int32_t{2}});
    nrbf::ReadResult read = nrbf::ReadStream(WriteSaveFile(table));
    // ASSERT_TRUE cannot be used here, because it returns without a value and this function
    // returns one.
    EXPECT_TRUE(read.ok) << read.error;
    return {std::move(read.graph)};
}

// Each case alters one thing in a well-formed graph, writes it out as a stream and hands it to the
// codec. The stream itself stays readable, so the status is UnexpectedRoot and not Malformed, even
// when the wrong part lies deep inside a record.
TEST(SaveFileCodec, MapsThatAreNotTheGamesAreRefusedWithTheReason) {
    struct Case {
        const char* what;
        void (*change)(TwoRecords&);
        const char* error;
    };
    const Case cases[] = {
        {"duplicate key", [](TwoRecords& t) { t.Pair(1)[0] = t.Pair(0)[0]; },
         "duplicate key \"a\""},
        {"no record", [](TwoRecords& t) { t.Pair(1)[1] = nrbf::Value::Null(); },
         "unexpected record for \"b\": none"},
        {"key not a string",
         [](TwoRecords& t) {
             t.Pair(0)[0] = nrbf::Value::Of(nrbf::Primitive::Of(std::int32_t{1}));
         },
         "unexpected key: an Int32"},
        {"datum of another primitive kind",
         [](TwoRecords& t) {
             // The number is still 2; the kind alone makes the codec refuse it.
             t.Record(1)[1] = nrbf::Value::Of(nrbf::Primitive::Of(std::uint16_t{2}));
         },
         "unexpected datum in the record of \"b\": a UInt16"},
        {"usage count of another kind",
         [](TwoRecords& t) {
             // Follows the indices from record "a" to its list and on to the first item, whose
             // member 2 is UsageCount.
             const nrbf::Object& items = t.graph.objects[t.Record(0)[1].object];
             const nrbf::Object& item = t.graph.objects[t.Values(items)[0].object];
             // The declared type is widened to Object along with the value, so that the stream can
             // carry an Int64 in this member.
             t.graph.shapes[item.shape].memberTypes[2].binaryType = nrbf::BinaryType::Object;
             t.Values(item)[2] = nrbf::Value::Of(nrbf::Primitive::Of(std::int64_t{1}));
         },
         "unexpected UsageCount in the record of \"a\": an Int64"},
        {"entries renamed (one byte) while the map says it has buckets",
         [](TwoRecords& t) { t.graph.shapes[t.Root().shape].memberNames[3] = "KeyValuePairz"; },
         "the map's HashSize is 3 but it has no entries"},
        {"fewer buckets than entries",
         [](TwoRecords& t) {
             const auto at = static_cast<std::size_t>(t.graph.Shape(t.Root()).Find("HashSize"));
             // The written map has a HashSize of 3 for its two entries; 1 is too small to hold
             // them.
             t.Values(t.Root())[at] = nrbf::Value::Of(nrbf::Primitive::Of(std::int32_t{1}));
         },
         "the map's HashSize is 1 for 2 entries"},
        {"map member missing",
         [](TwoRecords& t) { t.graph.shapes[t.Root().shape].memberNames[0] = "Revision"; },
         "the map has no member Version"},
        {"root of another class",
         [](TwoRecords& t) { t.graph.shapes[t.Root().shape].name = "Game.Table"; },
         "unexpected class Game.Table"},
        {"a class name with a line break and a terminal escape",
         [](TwoRecords& t) {
             // The name holds a real line break and a real escape byte. The expected error spells
             // both out as visible characters, which keeps the message on one line.
             t.graph.shapes[t.Root().shape].name = "Game.Table\nerror: \x1b[31mlost";
         },
         "unexpected class Game.Table\\nerror: \\x1b[31mlost"},
        {"a string for a root", [](TwoRecords& t) { t.graph.root = t.Pair(0)[0].object; },
         "unexpected root: a string"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh graph for each case, so that no change carries over into the next.
        TwoRecords two = ReadTwoRecords();
        c.change(two);
        const SaveReadResult read = ReadSaveFile(nrbf::WriteStream(two.graph));
        EXPECT_EQ(read.status, SaveReadStatus::UnexpectedRoot);
        EXPECT_EQ(read.error, c.error);
        EXPECT_TRUE(read.table.Empty());
    }
}

}  // namespace
}  // namespace Ferrowin::SavingSystem::test
