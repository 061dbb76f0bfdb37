// The save table's JSON form (what `save dump` prints and `save write` reads): one-key objects
// per datum kind, floats that read back to the same bits, and errors that name the record.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "codec_graphs.h"
#include "game/saving/save_table_json.h"

namespace Ferrowin::SavingSystem::test {
namespace {

using InventorySystem::ItemState;

// The keys are set unsorted, z before b, so the expected text proves that printing follows
// insertion order and not key order. Comparing the whole text also pins the indentation, the
// separators and the final newline.
TEST(SaveTableJson, EveryKindIsOneKeyObjectInTableOrder) {
    SaveTable table;
    table.Set("z", {"Door.IsOpen", true});
    table.Set("b", {"Slot", std::int32_t{-5}});
    table.Set("c", {"Short", std::int16_t{-32768}});
    table.Set("d", {"Long", std::numeric_limits<std::int64_t>::min()});
    table.Set("e", {"UInt", std::numeric_limits<std::uint32_t>::max()});
    table.Set("f", {"ULong", std::numeric_limits<std::uint64_t>::max()});
    // A float must print by its own shortest text. Widened to double first, 0.1f would print as
    // 0.10000000149011612 instead of 0.1.
    table.Set("g", {"Float", 0.1f});
    table.Set("h", {"Double", 0.1});
    table.Set("i", {"Char", u'\u0416'});
    table.Set("j", {"Text", std::string("line\nnext \"q\"")});
    // The elements are those a plain JSON number handles badly: -0.0 must keep its sign, NaN and
    // the infinities have no JSON number and become strings, and bit pattern 1 is the smallest
    // denormal, whose shortest text is 1e-45.
    table.Set("k",
              {"Floats", std::make_shared<std::vector<float>>(std::vector<float>{
                             1, -0.0f, std::nanf(""), std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity(), std::bit_cast<float>(1u)})});
    // The second item is default-built and prints empty texts with a count of 0. Absent texts, as
    // in the item of record n, print as null, so the two stay distinguishable.
    table.Set("l", {"Items", std::make_shared<std::vector<ItemState>>(
                                 std::vector<ItemState>{{"key", "g-1", 2}, {}})});
    // A datum that holds nothing prints as a bare null, with no kind object around it.
    table.Set("m", {"", std::monostate{}});
    table.Set("n", {std::nullopt, std::make_shared<std::vector<ItemState>>(
                                      std::vector<ItemState>{{std::nullopt, std::nullopt, 1}})});
    EXPECT_EQ(
        SaveTableToJson(table),
        "{\n"
        "  \"z\": {\"FieldName\": \"Door.IsOpen\", \"Data\": {\"Boolean\": true}},\n"
        "  \"b\": {\"FieldName\": \"Slot\", \"Data\": {\"Int32\": -5}},\n"
        "  \"c\": {\"FieldName\": \"Short\", \"Data\": {\"Int16\": -32768}},\n"
        "  \"d\": {\"FieldName\": \"Long\", \"Data\": {\"Int64\": -9223372036854775808}},\n"
        "  \"e\": {\"FieldName\": \"UInt\", \"Data\": {\"UInt32\": 4294967295}},\n"
        "  \"f\": {\"FieldName\": \"ULong\", \"Data\": {\"UInt64\": 18446744073709551615}},\n"
        "  \"g\": {\"FieldName\": \"Float\", \"Data\": {\"Single\": 0.1}},\n"
        "  \"h\": {\"FieldName\": \"Double\", \"Data\": {\"Double\": 0.1}},\n"
        "  \"i\": {\"FieldName\": \"Char\", \"Data\": {\"Char\": \"Ж\"}},\n"
        "  \"j\": {\"FieldName\": \"Text\", \"Data\": {\"String\": \"line\\nnext \\\"q\\\"\"}},\n"
        "  \"k\": {\"FieldName\": \"Floats\", \"Data\": {\"Single[]\": [1, -0.0, \"NaN\", "
        "\"Infinity\", "
        "\"-Infinity\", 1e-45]}},\n"
        "  \"l\": {\"FieldName\": \"Items\", \"Data\": {\"ItemState[]\": [{\"Id\": \"key\", "
        "\"ItemGuid\": "
        "\"g-1\", \"UsageCount\": 2}, {\"Id\": \"\", \"ItemGuid\": \"\", \"UsageCount\": 0}]}},\n"
        "  \"m\": {\"FieldName\": \"\", \"Data\": null},\n"
        "  \"n\": {\"FieldName\": null, \"Data\": {\"ItemState[]\": [{\"Id\": null, "
        "\"ItemGuid\": null, \"UsageCount\": 1}]}}\n"
        "}\n");
    EXPECT_EQ(SaveTableToJson(SaveTable()), "{}\n");
}

// The printed form is one text per kind and value (floats by their shortest text), so printing
// what was read gives the same text exactly when everything it shows came back: kinds, order,
// texts, float bits (all but a NaN's payload; JSON has no sharing of arrays either).
TEST(SaveTableJson, ReadsBackWhatItPrints) {
    for (const NamedGraph& graph : PeerGraphs()) {
        SCOPED_TRACE(graph.name);
        const std::string printed = SaveTableToJson(graph.build());
        SaveTable read;
        std::string error;
        // ASSERT leaves the test at the first graph that does not parse, because printing a failed
        // read would only add a second, misleading difference.
        ASSERT_TRUE(SaveTableFromJson(printed, read, error)) << error;
        EXPECT_EQ(SaveTableToJson(read), printed);
    }
}

TEST(SaveTableJson, RecordsComeBackInTheOrderOfTheText) {
    // The text also takes liberties that a hand-written file may take: it opens with a // comment
    // line, and the first record of a gives Data before FieldName. Neither may be an error.
    const std::string text =
        "// a written table\n{\"z\": {\"FieldName\": \"A\", \"Data\": {\"Int32\": 1}},\n"
        " \"a\": {\"Data\": {\"Int32\": 2}, \"FieldName\": \"B\"},\n"
        " \"m\": {\"FieldName\": \"C\", \"Data\": null},\n"
        " \"a\": {\"FieldName\": \"D\", \"Data\": {\"Int32\": 4}}}";
    SaveTable read;
    std::string error;
    ASSERT_TRUE(SaveTableFromJson(text, read, error)) << error;
    std::vector<std::string> keys;
    // Joining key and field name lets one comparison check both the position and the surviving
    // record.
    for (const auto& [key, record] : read.Entries())
        keys.push_back(key + "=" + record.FieldName.value_or(""));
    // A repeated key keeps its first place and its last record, as a parser that keeps the
    // last of repeated members gives it.
    EXPECT_EQ(keys, (std::vector<std::string>{"z=A", "a=D", "m=C"}));
}

TEST(SaveTableJson, FloatsReadBackToTheSameBits) {
    // A spread of bit patterns over every exponent, plus the edges.
    std::vector<float> floats = {
        std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
        std::numeric_limits<float>::min(), std::numeric_limits<float>::denorm_min(), -0.0f};
    // Each double gets a record of its own, while the floats are gathered into one array, so both
    // the scalar and the array path are covered.
    SaveTable doubles;
    std::uint64_t state = 0x9E3779B97F4A7C15ull;
    for (int i = 0; i < 100'000; ++i) {
        // A linear congruential step. Unsigned arithmetic wraps modulo 2^64, so the sequence is
        // well defined and the same on every run, and a failure can be repeated.
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        // The high half is used because the low bits of such a generator repeat after short
        // periods; the lowest bit merely alternates.
        const auto bits = static_cast<std::uint32_t>(state >> 32);
        const float f = std::bit_cast<float>(bits);
        // NaNs and infinities are left out: JSON drops a NaN's payload, and the comparison at the
        // end is by bits.
        if (std::isfinite(f)) floats.push_back(f);
        const double d = std::bit_cast<double>(state);
        // One step in ten gives a double, so there are at most 10,000 such records. The loop index
        // is the key, which keeps the keys distinct.
        if (i % 10 == 0 && std::isfinite(d)) doubles.Set(std::to_string(i), {"", d});
    }
    SaveTable table = doubles;
    table.Set("floats", {"", std::make_shared<std::vector<float>>(floats)});
    SaveTable read;
    std::string error;
    ASSERT_TRUE(SaveTableFromJson(SaveTableToJson(table), read, error)) << error;
    // CompareTables returns the reason for a difference, so a failure here prints which record
    // went wrong and not just that one did.
    EXPECT_EQ(CompareTables(table, read), "");
}

TEST(SaveTableJson, ErrorsNameTheRecordAndTheProblem) {
    struct Case {
        const char* json;
        const char* error;
    };
    // Values quoted in the messages are printed again from the parsed form, not copied from the
    // text: 1e39 is reported as 1e+39, and an Int32 member followed by an Int16 one is reported
    // with Int16 first. A bad array element is reported under its element kind, Single, not
    // Single[].
    const Case cases[] = {
        {"[1, 2]", "the top level is not an object of records"},
        {R"({"a": 5})", "record \"a\": 5 is not an object"},
        {R"({"a": {"FieldName": "x"}})", "record \"a\": a record needs \"FieldName\" and \"Data\""},
        {R"({"a": {"FieldName": "x", "Data": null, "Extra": 1}})",
         "record \"a\": unexpected member \"Extra\""},
        {R"({"a": {"FieldName": 3, "Data": null}})",
         "record \"a\": FieldName: 3 is neither a string nor null"},
        {R"({"a": {"FieldName": "x", "Data": {"Decimal": 1}}})",
         "record \"a\": Data: unknown kind \"Decimal\""},
        {R"({"a": {"FieldName": "x", "Data": {"Int32": 1, "Int16": 1}}})",
         "record \"a\": Data: {\"Int16\":1,\"Int32\":1} is neither null nor an object of one kind"},
        {R"({"a": {"FieldName": "x", "Data": {"Int16": 40000}}})",
         "record \"a\": Data: 40000 is out of range for Int16"},
        {R"({"a": {"FieldName": "x", "Data": {"UInt32": -1}}})",
         "record \"a\": Data: -1 is out of range for UInt32"},
        {R"({"a": {"FieldName": "x", "Data": {"Int32": 1.5}}})",
         "record \"a\": Data: 1.5 is not a whole number for Int32"},
        {R"({"a": {"FieldName": "x", "Data": {"Single": "nan"}}})",
         "record \"a\": Data: \"nan\" is not a number for Single"},
        {R"({"a": {"FieldName": "x", "Data": {"Single": 1e39}}})",
         "record \"a\": Data: 1e+39 is out of range for Single"},
        {R"({"a": {"FieldName": "x", "Data": {"Char": "ab"}}})",
         "record \"a\": Data: \"ab\" is not one UTF-16 character for Char"},
        {R"({"a": {"FieldName": "x", "Data": {"Boolean": 1}}})",
         "record \"a\": Data: 1 is not true or false for Boolean"},
        {R"({"a": {"FieldName": "x", "Data": {"Single[]": [1, "x"]}}})",
         "record \"a\": Data: \"x\" is not a number for Single"},
        {R"({"a": {"FieldName": "x", "Data": {"ItemState[]": [{"Id": "k", "ItemGuid": ""}]}}})",
         "record \"a\": Data: an ItemState needs \"Id\", \"ItemGuid\" and \"UsageCount\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        SaveTable table;
        // The table starts with a record so that the Empty() check below means something: a failed
        // read must drop the caller's old content and leave no partly read records.
        table.Set("old", {"", true});
        std::string error;
        EXPECT_FALSE(SaveTableFromJson(c.json, table, error));
        EXPECT_EQ(error, c.error);
        EXPECT_TRUE(table.Empty());
    }
    SaveTable table;
    std::string error;
    EXPECT_FALSE(SaveTableFromJson("{\"a\": ", table, error));
    // rfind with position 0 can match only at the start, so this is a prefix test. The rest of the
    // message is the parser's own detail and is left open.
    EXPECT_EQ(error.rfind("not valid JSON (", 0), 0u) << error;
}

}  // namespace
}  // namespace Ferrowin::SavingSystem::test
