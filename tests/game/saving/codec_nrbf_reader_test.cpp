// The neutral MS-NRBF reader on hand-made streams: the freedoms a valid stream has (forward
// references, any record order, late libraries, stale bytes, inline value types, runs of nulls)
// and, for broken streams, an error that says why and where, with no allocation sized from a
// count the bytes cannot back.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/nrbf_reader.h"

namespace lantern::nrbf {
namespace {

// A member's declared type as written in class metadata.
struct Member {
    std::string name;
    std::uint8_t code;           // BinaryType
    std::uint8_t primitive = 0;  // Primitive / PrimitiveArray
    std::string className = {};  // SystemClass / Class
    std::int32_t library = 0;    // Class
};

// The number after the name is the BinaryType code: 1 for String, 2 for Object, 0 for Primitive, 3
// for SystemClass. For a Primitive the next number is the primitive type, where 8 is Int32.
Member StringMember(std::string name) { return {std::move(name), 1}; }
Member ObjectMember(std::string name) { return {std::move(name), 2}; }
Member Int32Member(std::string name) { return {std::move(name), 0, 8}; }
Member StructMember(std::string name, std::string className) {
    return {std::move(name), 3, 0, std::move(className)};
}

// Builds a stream record by record.
class Stream {
public:
    std::size_t Size() const { return m_bytes.size(); }
    const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }

    Stream& U8(std::uint8_t value) {
        m_bytes.push_back(value);
        return *this;
    }
    Stream& I32(std::int32_t value) {
        // Least significant byte first, whatever the host's byte order. The cast to unsigned makes
        // the shift of a negative value plain: -1 gives four 0xFF bytes.
        for (int i = 0; i < 4; ++i)
            U8(static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i)));
        return *this;
    }
    Stream& Text(std::string_view text) {
        auto length = static_cast<std::uint32_t>(text.size());
        // The length goes out in groups of seven bits, lowest first, and the high bit of a byte
        // says that another follows. A text of 5 bytes gets the prefix 05, one of 200 bytes gets
        // C8 01.
        while (length >= 0x80) {
            U8(static_cast<std::uint8_t>(length | 0x80));
            length >>= 7;
        }
        U8(static_cast<std::uint8_t>(length));
        m_bytes.insert(m_bytes.end(), text.begin(), text.end());
        return *this;
    }
    // Unlike Text, this writes no length prefix, so the stream can hold bytes that are no record
    // at all.
    Stream& Raw(std::string_view bytes) {
        m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
        return *this;
    }
    Stream& Header(std::int32_t root = 1, std::int32_t major = 1) {
        // One record type byte and four Int32s make 17 bytes. The first record after the header
        // therefore starts at byte 17, and the major version sits at byte 9; the error positions
        // in the tests below count on this.
        return U8(0).I32(root).I32(-1).I32(major).I32(0);
    }
    Stream& End() { return U8(11); }
    Stream& Library(std::int32_t id, std::string_view name) { return U8(12).I32(id).Text(name); }
    Stream& String(std::int32_t id, std::string_view text) { return U8(6).I32(id).Text(text); }
    Stream& Ref(std::int32_t id) { return U8(9).I32(id); }
    Stream& Null() { return U8(10); }
    // The first 8 is the record type of a typed primitive, the second is the primitive type Int32.
    Stream& TypedInt32(std::int32_t value) { return U8(8).U8(8).I32(value); }

    // SystemClassWithMembersAndTypes, or ClassWithMembersAndTypes when `library` is not 0; the
    // member values follow.
    Stream& Class(std::int32_t id, std::string_view name, const std::vector<Member>& members,
                  std::int32_t library = 0) {
        U8(library == 0 ? 4 : 5).I32(id).Text(name).I32(static_cast<std::int32_t>(members.size()));
        // The format groups metadata by column: all the names, then all the type codes, then the
        // extra type data. Three loops are needed; one loop over the members would interleave
        // them.
        for (const Member& m : members) Text(m.name);
        for (const Member& m : members) U8(m.code);
        for (const Member& m : members) {
            // Only some codes carry extra data: a primitive type for Primitive and PrimitiveArray,
            // a class name for SystemClass and Class, and for Class also a library id. Codes
            // without any write nothing here, so the reader must know which to expect.
            if (m.code == 0 || m.code == 7) U8(m.primitive);
            if (m.code == 3 || m.code == 4) Text(m.className);
            if (m.code == 4) I32(m.library);
        }
        if (library != 0) I32(library);
        return *this;
    }

private:
    std::vector<std::uint8_t> m_bytes;
};

const Value& MemberOf(const Graph& graph, const Object& object, std::string_view name) {
    // Find gives a negative index for an unknown name. EXPECT_GE records the failure but does not
    // stop, so the index falls back to 0 instead of turning into a huge unsigned one.
    const int at = graph.Shape(object).Find(name);
    EXPECT_GE(at, 0) << name;
    return graph.Values(object)[static_cast<std::size_t>(at < 0 ? 0 : at)];
}

TEST(NrbfReader, TakesForwardReferencesLateLibrariesAnyOrderAndStaleBytes) {
    Stream s;
    s.Header(1);
    // The 7 is the value of v, which must directly follow the metadata. The class names library 3
    // before any record has defined it.
    s.Class(2, "Game.Thing", {Int32Member("v")}, 3).I32(7);  // its library comes after it
    s.Library(3, "Game, Version=1.0.0.0");
    s.Class(1, "System.Root", {StringMember("s"), ObjectMember("o"), ObjectMember("n")});
    // The values come in member order: s points forward to string 5, o back to object 2, and n is
    // null.
    s.Ref(5).Ref(2).Null();  // the string is defined after the root
    s.String(5, "late");
    s.End();
    // The size is taken before the stale bytes are added, so it marks the byte just after the end
    // record, where the reader must stop.
    const std::size_t end = s.Size();
    // 0xFF is no known record type, so a reader that went on past the end record would fail here.
    s.U8(0xFF).Text("stale bytes of an older, longer file");

    const ReadResult read = ReadStream(s.Bytes());
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.end, end);
    const Graph& g = read.graph;
    const Object& root = g.objects[g.root];
    EXPECT_EQ(g.ClassName(root), "System.Root");
    const Value& text = MemberOf(g, root, "s");
    ASSERT_EQ(text.kind, Value::Kind::Object);
    EXPECT_EQ(g.Text(g.objects[text.object]), "late");
    const Value& thing = MemberOf(g, root, "o");
    ASSERT_EQ(thing.kind, Value::Kind::Object);
    const Object& object = g.objects[thing.object];
    EXPECT_EQ(g.ClassName(object), "Game.Thing");
    // The shape holds an index into graph.libraries, not the stream's id 3. It is checked first
    // because a negative index would become huge in the cast below.
    ASSERT_GE(g.Shape(object).library, 0);
    EXPECT_EQ(g.libraries[static_cast<std::size_t>(g.Shape(object).library)],
              "Game, Version=1.0.0.0");
    EXPECT_EQ(MemberOf(g, object, "v").primitive.As<std::int32_t>(), 7);
    EXPECT_EQ(MemberOf(g, root, "n").kind, Value::Kind::Null);
}

TEST(NrbfReader, ValueTypesComeInlineAndShareTheirMetadata) {
    Stream s;
    s.Header(1);
    // After the id come array shape 0 (single), rank 1, length 2 and the element type, SystemClass
    // with its name.
    s.U8(7).I32(1).U8(0).I32(1).I32(2).U8(3).Text("Game.Pair");  // BinaryArray of 2 structs
    // Both structs stand where a reference would otherwise be, and their ids are negative, as the
    // format has it for value types. The string defined inside the first struct has an ordinary id
    // and can be referenced later.
    s.Class(-2, "Game.Pair", {Int32Member("x"), StringMember("name")}).I32(10).String(3, "first");
    s.U8(1).I32(-4).I32(-2).I32(20).Ref(3);  // ClassWithId: same metadata, same string again
    s.End();

    const ReadResult read = ReadStream(s.Bytes());
    ASSERT_TRUE(read.ok) << read.error;
    const Graph& g = read.graph;
    const Object& array = g.objects[g.root];
    ASSERT_EQ(array.kind, ObjectKind::Array);
    ASSERT_EQ(g.Values(array).size(), 2u);
    const Object& first = g.objects[g.Values(array)[0].object];
    const Object& second = g.objects[g.Values(array)[1].object];
    EXPECT_TRUE(first.valueType);
    EXPECT_TRUE(second.valueType);
    // Equal shapes show that the second record reuses the metadata of id -2 instead of getting a
    // copy.
    EXPECT_EQ(first.shape, second.shape);
    EXPECT_EQ(MemberOf(g, second, "x").primitive.As<std::int32_t>(), 20);
    EXPECT_EQ(MemberOf(g, first, "name").object, MemberOf(g, second, "name").object);
}

TEST(NrbfReader, RunsOfNullsCostNoMemory) {
    Stream s;
    s.Header(1);
    s.U8(16).I32(1).I32(2'000'000'001);  // an object array of two billion and one elements
    // Record 13 has a one-byte count and record 14 an Int32 count. 2 nulls, 1 value and
    // 1,999,999,998 nulls add up to the 2,000,000,001 declared elements.
    s.U8(13).U8(2).TypedInt32(5).U8(14).I32(1'999'999'998);
    s.End();
    const ReadResult read = ReadStream(s.Bytes());
    ASSERT_TRUE(read.ok) << read.error;
    const Object& array = read.graph.objects[read.graph.root];
    EXPECT_EQ(array.length, 2'000'000'001);
    const std::span<const Value> elements = read.graph.Values(array);
    // Values holds one entry per run or value, so its size is 3 while length keeps the logical
    // count. An index into Values is therefore not an element index once a run precedes it.
    ASSERT_EQ(elements.size(), 3u);
    EXPECT_EQ(elements[0].nulls, 2);
    EXPECT_EQ(elements[1].primitive.As<std::int32_t>(), 5);
    EXPECT_EQ(elements[2].nulls, 1'999'999'998);
}

TEST(NrbfReader, AFloodOfSingleNullRecordsFoldsIntoOneRun) {
    // 50 MB of one-byte null records used to take one value (32 bytes) each: 64 times the file.
    Stream s;
    s.Header(1);
    const int count = 1'000'000;
    s.U8(16).I32(1).I32(count + 1);
    for (int i = 0; i < count; ++i) s.U8(10);
    s.TypedInt32(7);
    s.End();
    const ReadResult read = ReadStream(s.Bytes());
    ASSERT_TRUE(read.ok) << read.error;
    const std::span<const Value> elements = read.graph.Values(read.graph.objects[read.graph.root]);
    ASSERT_EQ(elements.size(), 2u);
    EXPECT_EQ(elements[0].nulls, count);
    EXPECT_EQ(elements[1].primitive.As<std::int32_t>(), 7);
    // Capacity is measured, not size, since it is the memory actually taken. The input is about 1
    // MB, so the bound is about 4 MB, where a 32-byte value for each null would need 32 MB.
    EXPECT_LT(read.graph.values.capacity() * sizeof(Value), 4 * s.Bytes().size())
        << "a small multiple of the input";
}

TEST(NrbfReader, StreamsLongerThanTheLimitAreRefusedUnread) {
    const std::vector<std::uint8_t> huge(kMaxStreamBytes + 1, 0);
    const ReadResult read = ReadStream(huge);
    EXPECT_FALSE(read.ok);
    // A zero byte could open a header, so a reader that began parsing would complain about
    // something else. This message shows that the length is checked first.
    EXPECT_EQ(read.error, fmt::format("{0} bytes is more than a stream may have ({1})", huge.size(),
                                      kMaxStreamBytes));
}

TEST(NrbfReader, PrimitivesKeepTheirExactBits) {
    Stream s;
    s.Header(1);
    s.Class(1, "System.Root",
            {ObjectMember("chars"), ObjectMember("doubles"), ObjectMember("decimal")});
    // The first two members refer to arrays that follow the root. The third is inline: a typed
    // primitive (8) of type Decimal (5), which the format stores as text.
    s.Ref(2).Ref(3).U8(8).U8(5).Text("-1.5");
    // The array length counts characters, not bytes: these 3 characters take 1, 2 and 3 bytes of
    // UTF-8.
    s.U8(15).I32(2).I32(3).U8(3).U8('x').U8(0xD0).U8(0x96).U8(0xE2).U8(0x82).U8(0xAC);  // x Ж €
    // The low word 5 comes first and the high word 0xFFF80000 second, giving 0xFFF8000000000005.
    // Comparing raw bits is needed because a NaN never equals itself as a double.
    s.U8(15).I32(3).I32(1).U8(6).I32(5).I32(
        static_cast<std::int32_t>(0xFFF80000));  // a NaN with payload
    s.End();
    const ReadResult read = ReadStream(s.Bytes());
    ASSERT_TRUE(read.ok) << read.error;
    const Graph& g = read.graph;
    const Object& root = g.objects[g.root];
    const auto bits = [&](const char* member) {
        const std::span<const std::uint64_t> all =
            g.Bits(g.objects[MemberOf(g, root, member).object]);
        return std::vector<std::uint64_t>(all.begin(), all.end());
    };
    EXPECT_EQ(bits("chars"), (std::vector<std::uint64_t>{'x', 0x416, 0x20AC}));
    EXPECT_EQ(bits("doubles"), (std::vector<std::uint64_t>{0xFFF8000000000005ull}));
    const Value& decimal = MemberOf(g, root, "decimal");
    ASSERT_EQ(decimal.primitive.type, PrimitiveType::Decimal);
    // A decimal does not fit into the value's bits; they hold its index in graph.decimals, where
    // the text is kept.
    EXPECT_EQ(g.decimals.at(decimal.primitive.bits), "-1.5");
}

// A chain of structs, each holding the next inline.
std::vector<std::uint8_t> NestedStructs(int depth) {
    Stream s;
    s.Header(1);
    s.Class(1, "Game.Node", {StructMember("next", "Game.Node")});
    // Each record is the inline value of the previous record's only member and reuses metadata 1,
    // with ids -2, -3 and so on. The single null fills the innermost member and thereby completes
    // every enclosing struct.
    for (int i = 1; i < depth; ++i) s.U8(1).I32(-1 - i).I32(1);
    s.Null().End();
    return s.Bytes();
}

TEST(NrbfReader, BoundsTheNestingOfInlineRecords) {
    // The pair 65 and 66 pins the limit from both sides, so a shift by one in either direction
    // fails.
    EXPECT_TRUE(ReadStream(NestedStructs(65)).ok);  // the root and 64 records inside it
    const ReadResult deep = ReadStream(NestedStructs(66));
    EXPECT_FALSE(deep.ok);
    EXPECT_EQ(deep.error.rfind("records nested deeper than 64 at byte ", 0), 0u) << deep.error;
    const ReadResult deeper = ReadStream(NestedStructs(100'000));  // no stack overflow
    EXPECT_FALSE(deeper.ok);
}

TEST(NrbfReader, BrokenStreamsSayWhyAndWhere) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        std::string error;
    };
    std::vector<Case> cases;
    // The bytes are copied at once, because many calls pass a chain on a temporary Stream that is
    // gone when the statement ends.
    auto add = [&](const char* what, const Stream& s, std::string error) {
        cases.push_back({what, s.Bytes(), std::move(error)});
    };

    add("empty", Stream(), "truncated at byte 0");
    // The first byte is '{', which is 123, the record type the message reports.
    add("not a stream", Stream().Raw("{\"json\": true}"),
        "no stream header at byte 0 (record type 123)");
    add("future version", Stream().Header(1, 2), "unsupported format version 2.0 at byte 9");
    add("unknown record", Stream().Header().U8(99), "unknown record type 99 at byte 17");
    add("null outside an object", Stream().Header().Null(), "unexpected record type 10 at byte 17");
    add("class without member types", Stream().Header().U8(2),
        "unsupported record type 2 at byte 17");
    add("no end record", Stream().Header().String(1, "x"), "truncated at byte 24");
    add("undefined reference", Stream().Header().Class(1, "R", {ObjectMember("o")}).Ref(9).End(),
        "reference to undefined object 9 at byte 31");
    // This can be known only once the end record is reached, and it belongs to no single record,
    // so the message gives no position.
    add("undefined root", Stream().Header(5).String(1, "x").End(),
        "the root object 5 is not defined");
    add("id defined twice", Stream().Header().String(1, "a").String(1, "b").End(),
        "object id 1 defined twice at byte 24");
    add("id zero", Stream().Header().String(0, "a").End(), "bad object id 0 at byte 17");
    {
        Stream s;
        // Four bytes of seven set bits and a last 0x07 make the length 0x7FFFFFFF, the largest an
        // Int32 holds. The prefix is well formed; only the bytes behind it are lacking.
        s.Header().U8(6).I32(1).U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).U8(0x07).Text("short");
        add("string longer than the stream", s, fmt::format("truncated at byte {}", s.Size()));
    }
    {
        Stream s;
        // The fifth byte still has its continuation bit set, and a length may take at most five.
        // The position is that of the prefix's first byte, 22.
        s.Header().U8(6).I32(1).U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).U8(0x01);
        add("string length of six bytes", s, "bad string length at byte 22");
    }
    {
        Stream s;
        // Primitive type 9 is Int64, so the declared data would be about 16 GiB, more than 32 bits
        // can count, while four bytes follow.
        s.Header().U8(15).I32(1).I32(0x7FFFFFFF).U8(9).I32(1);
        add("primitive array longer than the stream", s,
            fmt::format("truncated at byte {}", s.Size()));
    }
    {
        Stream s;
        // The count claims over two billion member names and one follows.
        s.Header().U8(4).I32(1).Text("R").I32(0x7FFFFFFF).Text("a");
        add("member count beyond the stream", s, fmt::format("truncated at byte {}", s.Size()));
    }
    add("negative length", Stream().Header().U8(16).I32(1).I32(-1),
        "negative array length -1 at byte 22");
    // The array header takes 9 bytes, 17 to 25, so the run stands at byte 26. Its count is checked
    // against the elements still open, here all 3.
    add("null run past the end", Stream().Header().U8(16).I32(1).I32(3).U8(13).U8(5).End(),
        "bad run of 5 nulls with 3 elements left at byte 26");
    add("null run in a class",
        Stream().Header().Class(1, "R", {ObjectMember("o")}).U8(13).U8(1).End(),
        "unexpected record type 13 at byte 31");
    add("bad Char", Stream().Header().U8(15).I32(1).I32(1).U8(3).U8(0xFF).End(),
        "bad Char at byte 27");
    // ED A0 80 is the three-byte pattern for U+D800. A lone surrogate is not valid UTF-8, so it
    // must be refused although its length and lead byte look right.
    add("surrogate Char",
        Stream().Header().U8(15).I32(1).I32(1).U8(3).U8(0xED).U8(0xA0).U8(0x80).End(),
        "bad Char at byte 27");
    add("bad primitive type", Stream().Header().U8(15).I32(1).I32(1).U8(18),
        "bad primitive type 18 at byte 26");
    add("unknown member type", Stream().Header().Class(1, "R", {{"m", 9}}),
        "unknown member type 9 at byte 30");
    add("metadata not yet defined", Stream().Header().U8(1).I32(1).I32(7).End(),
        "class metadata 7 is not defined before byte 22");
    // A library may come after its class, so this error can be settled only at the end; the
    // position still points back to the library id in the class record.
    add("undefined library", Stream().Header().Class(1, "Game.R", {}, 9).End(),
        "undefined library 9 at byte 33");
    add("two-dimensional array",
        Stream().Header().U8(7).I32(1).U8(2).I32(2).I32(1).I32(1).U8(0).U8(8).End(),
        "unsupported array (shape 2, rank 2) at byte 17");

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ReadResult read = ReadStream(c.bytes);
        EXPECT_FALSE(read.ok);
        EXPECT_EQ(read.error, c.error);
    }
}

}  // namespace
}  // namespace lantern::nrbf
