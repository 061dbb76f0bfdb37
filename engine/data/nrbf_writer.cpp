/*
 * Turns an object graph into a run of records appended to a byte vector. The root starts a queue,
 * and writing one queued object can add the objects it refers to, until none is left; strings and
 * value types are instead written in the middle of their owner's values. Objects, inline values
 * and libraries draw ids from one counter, so the order of those draws decides the bytes, and a
 * call moved changes the ids after it.
 */
#include "engine/data/nrbf_writer.h"

#include <cassert>
#include <cstring>

#include "engine/data/nrbf_records.h"

namespace lantern::nrbf {
namespace {

// Value types nested inline deeper than this are written by reference instead, so that a graph
// with a cycle of value types still ends.
constexpr int kMaxInlineDepth = 64;

class Writer {
public:
    // The id tables get their full size here, with 0 for not yet met or written, and are not
    // resized later, so references into them stay valid.
    Writer(const Graph& graph, std::vector<std::uint8_t>& out)
        : m_graph(graph),
          m_out(out),
          m_ids(graph.objects.size(), 0),
          m_shapeIds(graph.shapes.size(), 0),
          m_libraryIds(graph.libraries.size(), 0) {}

    void Run() {
        Code(RecordType::SerializedStreamHeader);
        I32(1);   // the root's id
        I32(-1);  // header id
        I32(1);   // format version 1.0
        I32(0);
        bool first = false;
        // Must be the first draw from the counter: it gives the root id 1, which the header above
        // has already promised.
        Lookup(m_graph.root, first);
        m_queue.push_back(m_graph.root);
        // Goes by index because WriteObject appends to the queue and may move its storage.
        for (std::size_t next = 0; next < m_queue.size(); ++next) {
            const std::uint32_t index = m_queue[next];
            WriteObject(index, m_ids[index], 0);
        }
        Code(RecordType::MessageEnd);
    }

private:
    // Copies bytes in memory order, which on a little-endian host is the format's own order;
    // PrimitiveBits relies on it to get the low bytes of a wider value.
    void Put(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        m_out.insert(m_out.end(), bytes, bytes + size);
    }
    void U8(std::uint8_t value) { m_out.push_back(value); }
    void Code(RecordType record) { U8(static_cast<std::uint8_t>(record)); }
    void I32(std::int32_t value) { Put(&value, 4); }

    // The prefix counts bytes, seven bits at a time with the low ones first; a set high bit means
    // more follow. Length 300 gives 0xAC, then 300 >> 7 = 2 gives 0x02. An empty text is one byte
    // 0.
    void LengthPrefixedString(std::string_view text) {
        auto length = static_cast<std::uint32_t>(text.size());
        while (length >= 0x80) {
            U8(static_cast<std::uint8_t>(length | 0x80));
            length >>= 7;
        }
        U8(static_cast<std::uint8_t>(length));
        Put(text.data(), text.size());
    }

    void Char(std::uint16_t unit) {
        std::uint8_t bytes[3];
        Put(bytes, EncodeChar(unit, bytes));
    }

    // The elements of a Char array: surrogate pairs as one sequence.
    void Chars(std::span<const std::uint64_t> bits) {
        std::vector<std::uint16_t> units(bits.begin(), bits.end());
        for (std::size_t at = 0; at < units.size();) {
            std::uint8_t bytes[4];
            std::size_t taken = 0;
            Put(bytes, EncodeCharsAt(std::span(units).subspan(at), bytes, taken));
            at += taken;
        }
    }

    // Writes the bare value; the reader knows the type from metadata or a code written before. The
    // value sits in the low bytes of bits, except for a Decimal, where bits is an index into the
    // graph's decimal texts.
    void PrimitiveBits(PrimitiveType type, std::uint64_t bits) {
        switch (type) {
            case PrimitiveType::Boolean:
                U8(bits != 0 ? 1 : 0);
                return;
            case PrimitiveType::Byte:
            case PrimitiveType::SByte:
                U8(static_cast<std::uint8_t>(bits));
                return;
            case PrimitiveType::Char:
                Char(static_cast<std::uint16_t>(bits));
                return;
            case PrimitiveType::Decimal:
                LengthPrefixedString(m_graph.decimals.at(bits));
                return;
            case PrimitiveType::Int16:
            case PrimitiveType::UInt16:
                Put(&bits, 2);
                return;
            case PrimitiveType::Int32:
            case PrimitiveType::UInt32:
            case PrimitiveType::Single:
                Put(&bits, 4);
                return;
            default:
                Put(&bits, 8);
                return;
        }
    }

    void TypeCode(const TypeRef& type) { U8(static_cast<std::uint8_t>(type.binaryType)); }

    void TypeInfo(const TypeRef& type) {
        switch (type.binaryType) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                U8(static_cast<std::uint8_t>(type.primitive));
                break;
            case BinaryType::SystemClass:
                LengthPrefixedString(type.className);
                break;
            case BinaryType::Class:
                LengthPrefixedString(type.className);
                // EnsureLibraries must have run for this type, or the 0 of an unwritten library
                // would go out.
                I32(m_libraryIds[static_cast<std::size_t>(type.library)]);
                break;
            default:
                break;
        }
    }

    // A negative index means no library. Call it before the code of the record that needs the
    // library, not after. Resetting m_previous makes the next Lookup take a new count even for the
    // object looked up last.
    void EnsureLibrary(std::int32_t library) {
        if (library < 0) return;
        std::int32_t& id = m_libraryIds[static_cast<std::size_t>(library)];
        if (id != 0) return;
        id = m_nextId++;
        m_previous = kLibraryLookup;
        Code(RecordType::BinaryLibrary);
        I32(id);
        LengthPrefixedString(m_graph.libraries[static_cast<std::size_t>(library)]);
    }

    void EnsureLibraries(const TypeRef& type) {
        if (type.binaryType == BinaryType::Class) EnsureLibrary(type.library);
    }

    // Writes object `index`'s record under `id` (negative for a value type written inline).
    void WriteObject(std::uint32_t index, std::int32_t id, int depth) {
        const Object& object = m_graph.objects[index];
        switch (object.kind) {
            case ObjectKind::Class:
                WriteClass(object, id, depth);
                return;
            case ObjectKind::String:
                Code(RecordType::BinaryObjectString);
                I32(id);
                LengthPrefixedString(m_graph.Text(object));
                return;
            case ObjectKind::PrimitiveArray: {
                const PrimitiveType type = m_graph.ElementType(object).primitive;
                Code(RecordType::ArraySinglePrimitive);
                I32(id);
                I32(object.length);
                U8(static_cast<std::uint8_t>(type));
                if (type == PrimitiveType::Char) {
                    // Handled as a whole, since the halves of a surrogate pair are two elements.
                    Chars(m_graph.Bits(object));
                } else {
                    for (std::uint64_t bits : m_graph.Bits(object)) PrimitiveBits(type, bits);
                }
                return;
            }
            case ObjectKind::Array:
                WriteArray(object, id, depth);
                return;
        }
    }

    void WriteClass(const Object& object, std::int32_t id, int depth) {
        const ClassShape& shape = m_graph.shapes[object.shape];
        assert(object.count == shape.memberTypes.size());
        // A library is a record of its own, so it has to precede this record's code. The
        // instance's id was drawn before: an inline value with id -5 can follow a library record
        // with id 6.
        EnsureLibrary(shape.library);
        for (const TypeRef& type : shape.memberTypes) EnsureLibraries(type);
        std::int32_t& metadataId = m_shapeIds[object.shape];
        if (metadataId != 0) {
            Code(RecordType::ClassWithId);
            I32(id);
            I32(metadataId);
        } else {
            // Set before the values are written, so that an inline value of the same shape among
            // them refers to this metadata instead of repeating it. It is negative when the first
            // instance is itself inline.
            metadataId = id;
            Code(shape.library < 0 ? RecordType::SystemClassWithMembersAndTypes
                                   : RecordType::ClassWithMembersAndTypes);
            I32(id);
            LengthPrefixedString(shape.name);
            I32(static_cast<std::int32_t>(shape.memberNames.size()));
            for (const std::string& name : shape.memberNames) LengthPrefixedString(name);
            for (const TypeRef& type : shape.memberTypes) TypeCode(type);
            for (const TypeRef& type : shape.memberTypes) TypeInfo(type);
            if (shape.library >= 0) I32(m_libraryIds[static_cast<std::size_t>(shape.library)]);
        }
        const std::span<const Value> values = m_graph.Values(object);
        for (std::size_t i = 0; i < values.size(); ++i) {
            const TypeRef& type = shape.memberTypes[i];
            const Value& value = values[i];
            // A primitive member goes out without a record code, as the metadata gives its type.
            if (type.binaryType == BinaryType::Primitive) {
                assert(value.kind == Value::Kind::Primitive &&
                       value.primitive.type == type.primitive);
                PrimitiveBits(type.primitive, value.primitive.bits);
            } else {
                WriteValue(value, depth);
            }
        }
    }

    void WriteArray(const Object& object, std::int32_t id, int depth) {
        const TypeRef& element = m_graph.ElementType(object);
        if (element.binaryType == BinaryType::Object || element.binaryType == BinaryType::String) {
            Code(element.binaryType == BinaryType::Object ? RecordType::ArraySingleObject
                                                          : RecordType::ArraySingleString);
            I32(id);
            I32(object.length);
        } else {
            EnsureLibraries(element);
            Code(RecordType::BinaryArray);
            I32(id);
            U8(static_cast<std::uint8_t>(BinaryArrayType::Single));
            I32(1);  // rank
            I32(object.length);
            TypeCode(element);
            TypeInfo(element);
        }
        // A run of nulls is one value here but counts in full in length: an object, three nulls
        // and an object are three values and length 5.
        for (const Value& value : m_graph.Values(object)) WriteValue(value, depth);
    }

    // A member value or element whose declared type is not a primitive.
    void WriteValue(const Value& value, int depth) {
        switch (value.kind) {
            case Value::Kind::Null:
                // Picks the shortest form: one null takes 1 byte, a run of 2 to 255 takes 2, and
                // 256 or more takes 5.
                if (value.nulls == 1) {
                    Code(RecordType::ObjectNull);
                } else if (value.nulls < 256) {
                    Code(RecordType::ObjectNullMultiple256);
                    U8(static_cast<std::uint8_t>(value.nulls));
                } else {
                    Code(RecordType::ObjectNullMultiple);
                    I32(value.nulls);
                }
                return;
            case Value::Kind::Primitive:
                Code(RecordType::MemberPrimitiveTyped);
                U8(static_cast<std::uint8_t>(value.primitive.type));
                PrimitiveBits(value.primitive.type, value.primitive.bits);
                return;
            case Value::Kind::Object:
                break;
        }
        const Object& object = m_graph.objects[value.object];
        // Inline values bypass Lookup, so one referred to from two places is written twice, under
        // two ids. At depth 64 the value is queued like other objects instead; that ends a cycle,
        // because a queued object is written once.
        if (object.kind == ObjectKind::Class && object.valueType && depth < kMaxInlineDepth) {
            const std::int32_t inlineId = m_nextId++;
            WriteObject(value.object, -inlineId, depth + 1);
            return;
        }
        bool first = false;
        const std::int32_t id = Lookup(value.object, first);
        if (first && object.kind == ObjectKind::String) {
            WriteObject(value.object, id, depth);
            return;
        }
        // The reference goes out before the object: its id is fixed now, and Run writes the record
        // when the queue gets there.
        if (first) m_queue.push_back(value.object);
        Code(RecordType::MemberReference);
        I32(id);
    }

    // The platform's id lookup, whose counter the ids come from: every lookup of an object takes
    // the next count, even for an object that has its id already, unless it repeats the lookup
    // just before it; an object met for the first time gets the count its lookup took. (So ids
    // have gaps where a known object was referred to again.)
    std::int32_t Lookup(std::uint32_t index, bool& first) {
        if (m_previous == static_cast<std::int64_t>(index)) {
            first = false;
            return m_ids[index];
        }
        // With the root at 1, references A, B, A, C give A 2 and B 3; the second A uses up 4 but
        // returns 2, so C gets 5. For A, A, B the second A returned above, and B gets 3.
        const std::int32_t count = m_nextId++;
        std::int32_t& id = m_ids[index];
        first = id == 0;
        if (first) id = count;
        m_previous = index;
        return id;
    }

    const Graph& m_graph;
    std::vector<std::uint8_t>& m_out;
    std::vector<std::int32_t> m_ids;         // per object: its id once met, else 0
    std::vector<std::int32_t> m_shapeIds;    // per shape: the id its metadata was written under
    std::vector<std::int32_t> m_libraryIds;  // per library: its id once written, else 0
    std::vector<std::uint32_t> m_queue;      // objects met, to be written in this order
    std::int32_t m_nextId = 1;
    // The object of the last lookup, or a library's, or none yet.
    static constexpr std::int64_t kLibraryLookup = -2;
    // Wider than an index, so the negative markers cannot equal one.
    std::int64_t m_previous = -1;
};

}  // namespace

void WriteStream(const Graph& graph, std::vector<std::uint8_t>& out) {
    // Roughly what the records take: the texts, a few bytes per object and value.
    out.reserve(out.size() + 256 + graph.text.size() + graph.objects.size() * 12 +
                graph.values.size() * 6 + graph.bits.size() * 8);
    // A new Writer per stream starts with empty id tables; it keeps references to both arguments
    // for the length of this call.
    Writer(graph, out).Run();
}

std::vector<std::uint8_t> WriteStream(const Graph& graph) {
    std::vector<std::uint8_t> out;
    WriteStream(graph, out);
    return out;
}

}  // namespace lantern::nrbf
