/*
 * Decodes a binary object stream into a Graph in one pass over the bytes, then fills in what could
 * not be known on the way. A loop takes each record's code and hands the record to a reader for
 * its kind; the class and array readers recurse through ReadOneValue for records nested inline, so
 * the recursion follows the input and is capped by a depth limit. Objects, values, primitive bits,
 * shapes and types sit in pools of the graph and name each other by index, because the pools grow
 * during the read. References and library ids may name things defined later, so they are queued
 * and resolved after the end record. A read error unwinds to Run, which returns its message and a
 * default graph.
 */
#include "engine/data/nrbf_reader.h"

#include "engine/core/log.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/data/nrbf_records.h"

namespace lantern::nrbf {
namespace {

// Thrown inside the reader only; ReadStream turns it into a result.
struct StreamError {
    std::string message;
};

// The smallest number of bytes one element of an array of `type` takes.
std::size_t MinimumSize(PrimitiveType type) {
    // ReadArray multiplies this by the declared length to refuse an impossible array before
    // storing any element, so each result must be a lower bound. Char counts as 1 although a
    // character may take up to three bytes, and a Decimal takes at least its one-byte length
    // prefix.
    switch (type) {
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16:
            return 2;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single:
            return 4;
        case PrimitiveType::Double:
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime:
            return 8;
        default:
            return 1;  // Boolean, Byte, SByte, Char (UTF-8), Decimal (a text)
    }
}

// Guards the cast in ReadPrimitiveType: 0, 4 and everything from 17 up are refused before they can
// become a PrimitiveType.
bool IsPrimitiveCode(std::uint8_t code) { return code >= 1 && code <= 16 && code != 4; }

// Holds the state of a single read: the position, the graph being built, the id tables and the
// queues for Resolve. Each step forward in the bytes follows a Need for the same count, which
// keeps m_pos within the stream.
class Reader {
public:
    // The default depth of 64 gives 65 buffers, for depths 0 to 64. A negative limit still gives
    // one buffer, but CheckDepth then refuses the first class or array.
    Reader(std::span<const std::uint8_t> bytes, const ReadOptions& options)
        : m_bytes(bytes), m_maxDepth(options.maxDepth) {
        // One buffer per depth, made up front: a deeper read must not move a shallower buffer.
        m_scratch.resize(static_cast<std::size_t>(std::max(options.maxDepth, 0)) + 1);
    }

    // Call this once per Reader: it starts from the initial position and moves the graph out on
    // success.
    ReadResult Run() {
        ReadResult result;
        // Rough guesses from the stream's size; each object and value takes some of its bytes.
        m_graph.objects.reserve(m_bytes.size() / 20);
        // The extra 16 gives very short streams a usable table. A 1,600-byte stream starts with
        // 116 entries, for ids up to 115 in magnitude, and Slot enlarges the table when a larger
        // id is defined.
        m_positiveIds.resize(m_bytes.size() / 16 + 16, 0);
        m_negativeIds.resize(m_bytes.size() / 16 + 16, 0);
        m_graph.values.reserve(m_bytes.size() / 16);
        m_graph.bits.reserve(m_bytes.size() / 64);
        m_references.reserve(m_bytes.size() / 64);
        m_graph.text.reserve(m_bytes.size());  // strings are stored without their headers
        try {
            ReadHeader();
            for (;;) {
                // Taken before the code is read, so messages about the record point at its first
                // byte.
                const std::size_t at = m_pos;
                const std::uint8_t code = U8();
                if (code == static_cast<std::uint8_t>(RecordType::MessageEnd)) break;
                ReadTopLevelRecord(code, at);
            }
            // Resolve works from the queued ids and reads no more bytes, so the position just past
            // the end record is already final here.
            result.end = m_pos;
            Resolve();
        } catch (const StreamError& error) {
            // The half-built graph stays behind in the Reader; the result carries only the message
            // and keeps ok false.
            result.error = error.message;
            return result;
        }
        result.ok = true;
        result.graph = std::move(m_graph);
        return result;
    }

private:
    // A member reference waiting for the end of the stream: value `slot` of object `owner`.
    struct PendingReference {
        // Index of the object in the graph's objects.
        std::uint32_t owner;
        // Counted from the owner's first value, not from the start of the pool: an array learns
        // where its values begin only when Store runs, after its references were queued.
        std::uint32_t slot;
        std::int32_t id;
        // Where the reference record began, kept for the error message if the id turns out to be
        // undefined.
        std::size_t at;
    };
    // A library id waiting for the end of the stream, for a shape (member -1: its own library,
    // else that member's type) or for an array's element type (index in the graph's types).
    struct PendingLibrary {
        // Chooses the pool that `index` refers to: the graph's types when true, its shapes when
        // false.
        bool array;
        std::uint32_t index;
        int member;
        std::int32_t id;
        std::size_t at;
    };

    template <typename... Args>
    // Messages may quote names from the stream: printable, on one line.
    [[noreturn]] void Fail(fmt::format_string<Args...> format, Args&&... args) {
        // The whole formatted message goes through Printable, so names and numbers need no
        // separate treatment at the call sites. The exception leaves however many nested record
        // readers are active and ends in Run.
        throw StreamError{Log::Printable(fmt::format(format, std::forward<Args>(args)...))};
    }

    // Cannot wrap below zero, because m_pos does not pass the end of the stream.
    std::size_t Remaining() const { return m_bytes.size() - m_pos; }

    // Compares with what is left instead of adding to m_pos, so a huge count cannot overflow the
    // test. The message gives the stream's size, which is where the bytes ran out, not where the
    // read began.
    void Need(std::size_t count) {
        if (Remaining() < count) Fail("truncated at byte {0}", m_bytes.size());
    }

    std::uint8_t U8() {
        Need(1);
        return m_bytes[m_pos++];
    }

    // Reads up to 8 bytes into the low end of a zeroed word, which relies on a little-endian host.
    // The bytes 2A 00 give 42. Nothing is sign-extended: an Int16 of -1 comes back as 0xFFFF, and
    // whoever uses the bits must apply the type.
    std::uint64_t Raw(std::size_t size) {
        Need(size);
        std::uint64_t value = 0;
        std::memcpy(&value, m_bytes.data() + m_pos, size);
        m_pos += size;
        return value;
    }

    // The unsigned step keeps the low 32 bits, and the signed cast then reads them as two's
    // complement: FF FF FF FF gives -1.
    std::int32_t I32() { return static_cast<std::int32_t>(static_cast<std::uint32_t>(Raw(4))); }

    // A count or length that must not be negative.
    std::int32_t Count(const char* what) {
        // Remembered before the read so that the message points at the count itself, not past it.
        const std::size_t at = m_pos;
        const std::int32_t value = I32();
        if (value < 0) Fail("negative {0} {1} at byte {2}", what, value, at);
        return value;
    }

    // Makes an owned copy, for names that are kept in the graph.
    std::string LengthPrefixedString() { return std::string(LengthPrefixedBytes()); }

    // Returns a view into the input bytes, valid only as long as the caller's buffer. The length
    // comes first, seven bits per byte with the lowest group first; a set top bit means another
    // byte follows. AC 02 gives 0x2C + (2 << 7) = 300.
    std::string_view LengthPrefixedBytes() {
        const std::size_t at = m_pos;
        std::uint32_t length = 0;
        for (int shift = 0;; shift += 7) {
            // Shifts 0, 7, 14, 21 and 28 allow five length bytes; a sixth is refused before it is
            // read, which also keeps the shift below 32.
            if (shift > 28) Fail("bad string length at byte {0}", at);
            const std::uint8_t part = U8();
            length |= static_cast<std::uint32_t>(part & 0x7F) << shift;
            if ((part & 0x80) == 0) break;
        }
        // A fifth byte can set bit 31, giving a length that a signed 32-bit count could not hold.
        if (length > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max())) {
            Fail("bad string length at byte {0}", at);
        }
        // Must come before the view is formed, or the view could reach past the input.
        Need(length);
        const std::string_view bytes(reinterpret_cast<const char*>(m_bytes.data() + m_pos), length);
        m_pos += length;
        return bytes;
    }

    PrimitiveType ReadPrimitiveType() {
        const std::size_t at = m_pos;
        const std::uint8_t code = U8();
        // Checked before the cast, because PrimitiveBits sends every type it does not list to an
        // eight-byte read.
        if (!IsPrimitiveCode(code)) Fail("bad primitive type {0} at byte {1}", code, at);
        return static_cast<PrimitiveType>(code);
    }

    // One UTF-16 code unit from its UTF-8 form (one to three bytes, no surrogates).
    std::uint64_t ReadChar() {
        const std::size_t at = m_pos;
        // The decoder sees the whole rest of the stream and reports how many bytes it used; a size
        // of 0 means no valid character starts here.
        const DecodedChar decoded = DecodeChar(m_bytes.subspan(m_pos));
        if (decoded.size == 0) Fail("bad Char at byte {0}", at);
        Need(decoded.size);
        m_pos += decoded.size;
        return decoded.unit;
    }

    // The elements of a Char array: a four-byte sequence is a surrogate pair, two elements.
    void ReadChars(std::int32_t length) {
        // `filled` counts UTF-16 units, as the declared length does, not bytes or characters.
        for (std::int32_t filled = 0; filled < length;) {
            const std::size_t at = m_pos;
            const DecodedChars decoded = DecodeCharsAt(m_bytes.subspan(m_pos));
            // A surrogate pair must fit in the elements still missing. With a length of 3 and two
            // units read, a four-byte sequence would add two where one is left, so it is refused.
            if (decoded.size == 0 || decoded.count > static_cast<std::size_t>(length - filled))
                Fail("bad Char at byte {0}", at);
            Need(decoded.size);
            m_pos += decoded.size;
            for (std::size_t i = 0; i < decoded.count; ++i)
                m_graph.bits.push_back(decoded.units[i]);
            filled += static_cast<std::int32_t>(decoded.count);
        }
    }

    // One primitive's bits, stored without a record header.
    std::uint64_t PrimitiveBits(PrimitiveType type) {
        // The result is the raw pattern in the low bits, to be read together with its type. SByte
        // -1, for example, is stored as 255.
        switch (type) {
            case PrimitiveType::Boolean:
                // Any nonzero byte becomes 1, so equal Booleans have equal bits.
                return U8() != 0 ? 1 : 0;
            case PrimitiveType::Byte:
            case PrimitiveType::SByte:
                return U8();
            case PrimitiveType::Char:
                return ReadChar();
            case PrimitiveType::Decimal:
                // A Decimal is text and does not fit in the word, so the text goes into the
                // graph's decimals and the bits hold its index there: 0 for the first, 1 for the
                // second.
                m_graph.decimals.push_back(LengthPrefixedString());
                return m_graph.decimals.size() - 1;
            case PrimitiveType::Int16:
            case PrimitiveType::UInt16:
                return Raw(2);
            case PrimitiveType::Int32:
            case PrimitiveType::UInt32:
            case PrimitiveType::Single:
                return Raw(4);
            default:
                return Raw(8);  // Double, Int64, UInt64, TimeSpan, DateTime
        }
    }

    // Ids are mostly small (the platform counts them up from 1, negative for value types), so
    // those up to the stream's size go in tables indexed by id; others in a hash map.
    std::uint32_t* Slot(std::int32_t id, bool grow) {
        // Widened before negating, because the smallest 32-bit value has no positive counterpart
        // in 32 bits.
        const std::uint64_t magnitude = id < 0 ? -static_cast<std::int64_t>(id) : id;
        // Ties table size to input size, so one huge id cannot force a huge table. In a 1,000-byte
        // stream the table starts at 78 entries, id 100 grows it to 156, and id 1001 goes to the
        // hash map. The stream's size is fixed, so an id is looked for in the same place on each
        // call.
        if (magnitude <= m_bytes.size()) {
            std::vector<std::uint32_t>& table = id < 0 ? m_negativeIds : m_positiveIds;
            if (magnitude >= table.size()) {
                // A lookup must not allocate: an id beyond the table was not defined.
                if (!grow) return nullptr;
                table.resize(std::max<std::size_t>(magnitude + 1, table.size() * 2), 0);
            }
            return &table[magnitude];
        }
        if (!grow) {
            auto found = m_otherIds.find(id);
            return found == m_otherIds.end() ? nullptr : &found->second;
        }
        // Creates the entry with 0 when it is new, which means undefined just as it does in the
        // tables. The pointer is meant for immediate use, since growing a table moves its entries.
        return &m_otherIds[id];
    }

    void RegisterObject(std::int32_t id, std::uint32_t index, std::size_t at) {
        // Refusing 0 here keeps entry 0 of the positive table empty, so looking up id 0 finds
        // nothing.
        if (id == 0) Fail("bad object id 0 at byte {0}", at);
        std::uint32_t* slot = Slot(id, true);
        // Entries hold the object index plus one, so that 0 can mean a free id: object 0 is stored
        // as 1, and FindObject takes the one off again.
        if (*slot != 0) Fail("object id {0} defined twice at byte {1}", id, at);
        *slot = index + 1;
    }

    // The index of the object with `id`, or -1.
    std::int64_t FindObject(std::int32_t id) {
        const std::uint32_t* slot = Slot(id, false);
        return slot && *slot != 0 ? static_cast<std::int64_t>(*slot) - 1 : -1;
    }

    // Returns an index and not a reference, because reading nested records adds objects and may
    // move the whole pool.
    std::uint32_t NewObject(ObjectKind kind) {
        Object object;
        object.kind = kind;
        m_graph.objects.push_back(object);
        return static_cast<std::uint32_t>(m_graph.objects.size() - 1);
    }

    // A reusable buffer for the values of an object being read at `depth`.
    std::vector<Value>& Scratch(int depth) {
        // Clearing keeps the capacity for the next array at this depth. The contents must
        // therefore go to Store before another array is read at the same depth.
        std::vector<Value>& values = m_scratch[static_cast<std::size_t>(depth)];
        values.clear();
        return values;
    }

    // Moves an object's values from its scratch buffer into the graph's pool.
    void Store(std::uint32_t index, const std::vector<Value>& values) {
        // Runs after the elements were read, so the array's values stand together behind those of
        // its nested objects. Two inline objects of three members each, starting from an empty
        // pool, take values 0 to 5, and the array gets first 6 and count 2.
        Object& object = m_graph.objects[index];
        object.first = static_cast<std::uint32_t>(m_graph.values.size());
        object.count = static_cast<std::uint32_t>(values.size());
        m_graph.values.insert(m_graph.values.end(), values.begin(), values.end());
    }

    // Bounds the recursion and also keeps Scratch's index in range: the buffers end at m_maxDepth.
    void CheckDepth(int depth, std::size_t at) {
        if (depth > m_maxDepth) Fail("records nested deeper than {0} at byte {1}", m_maxDepth, at);
    }

    // ---- Records ------------------------------------------------------------------------------

    void ReadHeader() {
        const std::uint8_t code = U8();
        if (code != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader)) {
            Fail("no stream header at byte 0 (record type {0})", code);
        }
        // Only noted here, since the root object is defined further on; Resolve looks it up.
        m_rootId = I32();
        // Read to move past the field.
        I32();  // header id: unused by object graphs
        const std::size_t at = m_pos;
        const std::int32_t major = I32();
        const std::int32_t minor = I32();
        if (major != 1 || minor != 0)
            Fail("unsupported format version {0}.{1} at byte {2}", major, minor, at);
    }

    void ReadTopLevelRecord(std::uint8_t code, std::size_t at) {
        // The byte is cast without a check; a value outside the enumeration falls to the default
        // and is refused.
        switch (static_cast<RecordType>(code)) {
            case RecordType::BinaryLibrary:
                ReadLibrary(at);
                return;
            case RecordType::ClassWithId:
            case RecordType::SystemClassWithMembersAndTypes:
            case RecordType::ClassWithMembersAndTypes:
                // Records at this level start at depth 0. The returned index can be dropped,
                // because the object is registered under its id and found through it.
                ReadClass(static_cast<RecordType>(code), 0, at);
                return;
            case RecordType::BinaryObjectString:
                ReadString(at);
                return;
            case RecordType::BinaryArray:
            case RecordType::ArraySinglePrimitive:
            case RecordType::ArraySingleObject:
            case RecordType::ArraySingleString:
                ReadArray(static_cast<RecordType>(code), 0, at);
                return;
            default:
                // Nulls, references and typed primitives end up here as well: they have a place
                // only as the value of a member or element.
                RefuseRecord(code, at);
        }
    }

    [[noreturn]] void RefuseRecord(std::uint8_t code, std::size_t at) {
        // Sorts refused codes into three messages: known but not handled, known but in the wrong
        // place, and unknown. Each path ends in Fail, which does not return, so the cases need no
        // break and callers need no return value.
        switch (static_cast<RecordType>(code)) {
            case RecordType::SystemClassWithMembers:
            case RecordType::ClassWithMembers:
            case RecordType::MethodCall:
            case RecordType::MethodReturn:
                Fail("unsupported record type {0} at byte {1}", code, at);
            case RecordType::SerializedStreamHeader:
            case RecordType::ClassWithId:
            case RecordType::SystemClassWithMembersAndTypes:
            case RecordType::ClassWithMembersAndTypes:
            case RecordType::BinaryObjectString:
            case RecordType::BinaryArray:
            case RecordType::MemberPrimitiveTyped:
            case RecordType::MemberReference:
            case RecordType::ObjectNull:
            case RecordType::MessageEnd:
            case RecordType::BinaryLibrary:
            case RecordType::ObjectNullMultiple256:
            case RecordType::ObjectNullMultiple:
            case RecordType::ArraySinglePrimitive:
            case RecordType::ArraySingleObject:
            case RecordType::ArraySingleString:
                Fail("unexpected record type {0} at byte {1}", code, at);
        }
        Fail("unknown record type {0} at byte {1}", code, at);
    }

    void ReadLibrary(std::size_t at) {
        const std::int32_t id = I32();
        const std::int32_t index = m_graph.AddLibrary(LengthPrefixedString());
        // emplace leaves an existing entry alone and reports it, so a repeated id ends the read
        // instead of replacing the earlier library.
        if (!m_libraryById.emplace(id, index).second)
            Fail("library id {0} defined twice at byte {1}", id, at);
    }

    void ReadString(std::size_t at) { ReadStringObject(at); }

    std::uint32_t ReadStringObject(std::size_t at) {
        const std::int32_t id = I32();
        // AddString's result is used as an object index, so references reach strings through the
        // same id tables as classes and arrays.
        const std::uint32_t index = m_graph.AddString(LengthPrefixedBytes());
        RegisterObject(id, index, at);
        return index;
    }

    // A declared type's extra information, for the given code.
    TypeRef ReadTypeInfo(std::uint8_t code, std::size_t codeAt, std::uint32_t owner, int member,
                         bool forArray) {
        // Tested before the cast. `codeAt` is passed in because a class reads all its codes as one
        // block first, so by now m_pos may be well past this one.
        if (code > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) {
            Fail("unknown member type {0} at byte {1}", code, codeAt);
        }
        TypeRef type;
        type.binaryType = static_cast<BinaryType>(code);
        switch (type.binaryType) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                type.primitive = ReadPrimitiveType();
                break;
            case BinaryType::SystemClass:
                type.className = LengthPrefixedString();
                break;
            case BinaryType::Class: {
                type.className = LengthPrefixedString();
                const std::size_t at = m_pos;
                // `owner` is a type index for arrays and a shape index for classes. The id is only
                // queued, since its library record may come later; the braces evaluate left to
                // right, but `at` is taken beforehand to point at the id.
                m_libraries.push_back({forArray, owner, member, I32(), at});
                break;
            }
            default:
                // The other codes have no extra information, so no bytes are read for them.
                break;
        }
        return type;
    }

    std::uint32_t ReadClass(RecordType record, int depth, std::size_t at) {
        CheckDepth(depth, at);
        const std::int32_t id = I32();
        std::uint32_t shapeIndex = 0;
        // This record has no names or types of its own and borrows the shape of an earlier object
        // of the class.
        if (record == RecordType::ClassWithId) {
            const std::size_t metaAt = m_pos;
            const std::int32_t metadataId = I32();
            // The metadata is that of the class object with this id, read before.
            const std::int64_t found = FindObject(metadataId);
            // The kind matters as much as the id: a string or an array may own that id, and
            // neither has a class shape to borrow.
            if (found < 0 ||
                m_graph.objects[static_cast<std::size_t>(found)].kind != ObjectKind::Class) {
                Fail("class metadata {0} is not defined before byte {1}", metadataId, metaAt);
            }
            // Objects of one class share a shape by index, so a later change to that shape, such
            // as its library being resolved, reaches them all.
            shapeIndex = m_graph.objects[static_cast<std::size_t>(found)].shape;
        } else {
            shapeIndex = ReadClassMetadata(record);
        }

        const std::uint32_t index = NewObject(ObjectKind::Class);
        m_graph.objects[index].shape = shapeIndex;
        // The sign of the id is the sole mark of a value type here.
        m_graph.objects[index].valueType = id < 0;
        // Registered before the members are read but after the shape is set, so an object nested
        // inside this one can already name it as the source of its metadata.
        RegisterObject(id, index, at);

        // The members' slots are taken in the pool first; records nested inline put their own
        // values after them.
        const auto count =
            static_cast<std::uint32_t>(m_graph.shapes[shapeIndex].memberTypes.size());
        const auto first = static_cast<std::uint32_t>(m_graph.values.size());
        // With 10 values in the pool, a class of three members takes 10 to 12, and an object
        // nested in it starts at 13.
        m_graph.values.resize(first + count);
        m_graph.objects[index].first = first;
        m_graph.objects[index].count = count;
        for (std::uint32_t i = 0; i < count; ++i) {
            // Fetched again on each round, because a nested class may add a shape and move what
            // this refers to; it is not used after the nested read.
            const TypeRef& type = m_graph.shapes[shapeIndex].memberTypes[i];
            if (type.binaryType == BinaryType::Primitive) {
                // Written field by field in place: a whole Value assembled on the stack and
                // copied costs more here than reading the member.
                const PrimitiveType primitive = type.primitive;
                const std::uint64_t bits = PrimitiveBits(primitive);
                Value& value = m_graph.values[first + i];
                value.kind = Value::Kind::Primitive;
                value.primitive = {primitive, bits};
            } else {
                // Nested records add values of their own, so the slot is found afterwards.
                const Value value = ReadOneValue(depth, index, i, 0);
                m_graph.values[first + i] = value;
            }
        }
        return index;
    }

    std::uint32_t ReadClassMetadata(RecordType record) {
        ClassShape shape;
        shape.name = LengthPrefixedString();
        const std::int32_t count = Count("member count");
        Need(static_cast<std::size_t>(count) * 2);  // each member: a name and a type code at least
        // The empty shape reserves the index that the queued library ids must carry. It is filled
        // at the end of this method, before any object uses it.
        const std::uint32_t shapeIndex = m_graph.AddShape({});
        shape.memberNames.reserve(static_cast<std::size_t>(count));
        for (std::int32_t i = 0; i < count; ++i)
            shape.memberNames.push_back(LengthPrefixedString());
        const std::size_t codesAt = m_pos;
        // The earlier test only covered the smallest possible names; longer ones may have used up
        // those bytes, so the block of codes needs its own.
        Need(static_cast<std::size_t>(count));
        // All codes come first and their extra information follows in member order. The codes are
        // set aside so that m_pos can move on through that information.
        std::vector<std::uint8_t> codes(
            m_bytes.begin() + static_cast<std::ptrdiff_t>(m_pos),
            m_bytes.begin() + static_cast<std::ptrdiff_t>(m_pos) + count);
        m_pos += static_cast<std::size_t>(count);
        shape.memberTypes.reserve(static_cast<std::size_t>(count));
        for (std::int32_t i = 0; i < count; ++i) {
            shape.memberTypes.push_back(ReadTypeInfo(codes[static_cast<std::size_t>(i)],
                                                     codesAt + static_cast<std::size_t>(i),
                                                     shapeIndex, i, false));
        }
        // Only this record kind ends with a library id for the class itself; reading it for a
        // system class would swallow the first bytes of its members.
        if (record == RecordType::ClassWithMembersAndTypes) {
            const std::size_t at = m_pos;
            m_libraries.push_back({false, shapeIndex, -1, I32(), at});
        }
        m_graph.shapes[shapeIndex] = std::move(shape);
        return shapeIndex;
    }

    // A value of a member or element whose declared type is not a primitive: one record (after
    // any library records). `remaining` > 0 inside an array: the elements left, which a run of
    // nulls may cover.
    // `slot`: the value's place among the values of object `owner`.
    Value ReadOneValue(int depth, std::uint32_t owner, std::uint32_t slot, std::int32_t remaining) {
        // Only library records go round again; the other cases return a value or throw.
        for (;;) {
            const std::size_t at = m_pos;
            const std::uint8_t code = U8();
            switch (static_cast<RecordType>(code)) {
                case RecordType::BinaryLibrary:
                    ReadLibrary(at);
                    continue;
                case RecordType::ObjectNull:
                    return Value::Null();
                case RecordType::ObjectNullMultiple256:
                case RecordType::ObjectNullMultiple: {
                    // A class member passes 0, since a run of nulls may not spread over several
                    // members.
                    if (remaining == 0) RefuseRecord(code, at);
                    const std::int32_t count =
                        code == static_cast<std::uint8_t>(RecordType::ObjectNullMultiple) ? I32()
                                                                                          : U8();
                    // Keeps the caller's count of filled elements from passing the array's length.
                    // With 3 elements left, a run of 3 is accepted and a run of 4 is not; a run of
                    // 0 would make no progress.
                    if (count < 1 || count > remaining) {
                        Fail("bad run of {0} nulls with {1} elements left at byte {2}", count,
                             remaining, at);
                    }
                    return Value::Null(count);
                }
                case RecordType::MemberReference:
                    // The target may not have been read yet, so the 0 returned below is a
                    // placeholder that Resolve overwrites.
                    m_references.push_back({owner, slot, I32(), at});
                    return Value::Ref(0);
                case RecordType::MemberPrimitiveTyped: {
                    const PrimitiveType type = ReadPrimitiveType();
                    return Value::Of({type, PrimitiveBits(type)});
                }
                case RecordType::BinaryObjectString:
                    return Value::Ref(ReadStringObject(at));
                case RecordType::ClassWithId:
                case RecordType::SystemClassWithMembersAndTypes:
                case RecordType::ClassWithMembersAndTypes:
                    // Depth grows only here and for nested arrays; strings and primitives contain
                    // no further records.
                    return Value::Ref(ReadClass(static_cast<RecordType>(code), depth + 1, at));
                case RecordType::BinaryArray:
                case RecordType::ArraySinglePrimitive:
                case RecordType::ArraySingleObject:
                case RecordType::ArraySingleString:
                    return Value::Ref(ReadArray(static_cast<RecordType>(code), depth + 1, at));
                default:
                    RefuseRecord(code, at);
            }
        }
    }

    std::uint32_t ReadArray(RecordType record, int depth, std::size_t at) {
        CheckDepth(depth, at);
        const std::int32_t id = I32();
        TypeRef elementType;
        std::int32_t length = 0;
        const std::uint32_t index = NewObject(ObjectKind::Array);
        // The type's index is needed before its contents: ReadTypeInfo may queue a library id that
        // has to name it.
        m_graph.objects[index].elementType = m_graph.AddType({});
        switch (record) {
            case RecordType::ArraySinglePrimitive:
                length = Count("array length");
                elementType.binaryType = BinaryType::Primitive;
                elementType.primitive = ReadPrimitiveType();
                break;
            case RecordType::ArraySingleObject:
                length = Count("array length");
                elementType.binaryType = BinaryType::Object;
                break;
            case RecordType::ArraySingleString:
                length = Count("array length");
                elementType.binaryType = BinaryType::String;
                break;
            default: {  // BinaryArray
                const std::uint8_t shape = U8();
                const std::int32_t rank = I32();
                // A jagged array of rank 1 reads like a single one, because its inner arrays
                // arrive as ordinary element records.
                const bool single = shape == static_cast<std::uint8_t>(BinaryArrayType::Single) ||
                                    shape == static_cast<std::uint8_t>(BinaryArrayType::Jagged);
                if (!single || rank != 1) {
                    Fail("unsupported array (shape {0}, rank {1}) at byte {2}", shape, rank, at);
                }
                length = Count("array length");
                const std::size_t codeAt = m_pos;
                elementType =
                    ReadTypeInfo(U8(), codeAt, m_graph.objects[index].elementType, -1, true);
                break;
            }
        }
        // Done once the array's own header is read and before its elements, so an element that
        // reuses the id is the one reported as a duplicate.
        RegisterObject(id, index, at);
        // The declared number of elements, while `count` is the number of stored values. Five
        // elements made of an object, three nulls and an object have length 5 and count 3.
        m_graph.objects[index].length = length;
        const std::uint32_t typeIndex = m_graph.objects[index].elementType;

        if (elementType.binaryType == BinaryType::Primitive) {
            // Copied out first, because the next line moves elementType away.
            const PrimitiveType primitive = elementType.primitive;
            m_graph.types[typeIndex] = std::move(elementType);
            // Refuses an impossible length before any element is stored: 1,000 Int32 elements need
            // 4,000 bytes.
            Need(static_cast<std::size_t>(length) * MinimumSize(primitive));
            const auto first = static_cast<std::uint32_t>(m_graph.bits.size());
            if (primitive == PrimitiveType::Char) {
                ReadChars(length);
            } else {
                for (std::int32_t i = 0; i < length; ++i) {
                    const std::uint64_t bits = PrimitiveBits(primitive);
                    m_graph.bits.push_back(bits);
                }
            }
            Object& array = m_graph.objects[index];
            // Tells readers of the graph that `first` and `count` refer to the pool of bits and
            // not to the pool of values.
            array.kind = ObjectKind::PrimitiveArray;
            array.first = first;
            array.count = static_cast<std::uint32_t>(length);
            return index;
        }

        m_graph.types[typeIndex] = std::move(elementType);
        // This reference holds while nested arrays are read: they use deeper buffers, and the list
        // of buffers is not resized after construction.
        std::vector<Value>& values = Scratch(depth);
        for (std::int32_t filled = 0; filled < length;) {
            // The slot is the place the value will take if it is pushed. Only nulls join an
            // earlier value, so a reference does land there: after two folded nulls it gets slot
            // 1, not 2.
            Value value = ReadOneValue(depth, index, static_cast<std::uint32_t>(values.size()),
                                       length - filled);
            filled += value.kind == Value::Kind::Null ? value.nulls : 1;
            // Nulls next to nulls join their run: a flood of one-byte null records costs one
            // value, not one each.
            if (value.kind == Value::Kind::Null && !values.empty() &&
                values.back().kind == Value::Kind::Null) {
                // The sum stays within the array's length, since each run was checked against the
                // elements left.
                values.back().nulls += value.nulls;
            } else {
                values.push_back(value);
            }
        }
        // An empty array also comes through here and gets a count of 0.
        Store(index, values);
        return index;
    }

    // ---- Fix-ups at the end ---------------------------------------------------------------------

    void Resolve() {
        // Runs after the end record, when the objects are all registered and the arrays have their
        // final `first`; only then does `first` plus slot give the right value.
        for (const PendingReference& reference : m_references) {
            const std::int64_t found = FindObject(reference.id);
            if (found < 0)
                Fail("reference to undefined object {0} at byte {1}", reference.id, reference.at);
            m_graph.values[m_graph.objects[reference.owner].first + reference.slot].object =
                static_cast<std::uint32_t>(found);
        }
        // The index stored in each type or shape is the library's place in the graph, not the id
        // used in the stream.
        for (const PendingLibrary& library : m_libraries) {
            auto found = m_libraryById.find(library.id);
            if (found == m_libraryById.end()) {
                Fail("undefined library {0} at byte {1}", library.id, library.at);
            }
            if (library.array) {
                m_graph.types[library.index].library = found->second;
            } else if (library.member < 0) {
                m_graph.shapes[library.index].library = found->second;
            } else {
                m_graph.shapes[library.index]
                    .memberTypes[static_cast<std::size_t>(library.member)]
                    .library = found->second;
            }
        }
        // The root may be of any object kind, but it must exist, or the whole read fails.
        const std::int64_t root = FindObject(m_rootId);
        if (root < 0) Fail("the root object {0} is not defined", m_rootId);
        m_graph.root = static_cast<std::uint32_t>(root);
    }

    // Borrowed from the caller, who must keep the bytes alive until Run returns.
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_pos = 0;
    int m_maxDepth;
    std::int32_t m_rootId = 0;
    Graph m_graph;
    std::vector<std::uint32_t> m_positiveIds;  // by id: object index + 1, or 0
    std::vector<std::uint32_t> m_negativeIds;  // by -id
    // Ids of either sign whose magnitude is greater than the stream's size in bytes.
    std::unordered_map<std::int32_t, std::uint32_t> m_otherIds;
    std::vector<std::vector<Value>> m_scratch;  // by depth
    // From the id in the stream to the index in the graph.
    std::unordered_map<std::int32_t, std::int32_t> m_libraryById;
    std::vector<PendingReference> m_references;
    std::vector<PendingLibrary> m_libraries;
};

}  // namespace

ReadResult ReadStream(std::span<const std::uint8_t> bytes, const ReadOptions& options) {
    // Exactly 64 MiB (67,108,864 bytes) is still accepted. The test comes before the Reader
    // exists, because Run sizes its buffers from the input's length.
    if (bytes.size() > kMaxStreamBytes) {
        ReadResult refused;
        refused.error = fmt::format("{0} bytes is more than a stream may have ({1})", bytes.size(),
                                    kMaxStreamBytes);
        return refused;
    }
    // Each call gets a fresh Reader, so no ids or buffers carry over from one stream to the next.
    return Reader(bytes, options).Run();
}

}  // namespace lantern::nrbf
