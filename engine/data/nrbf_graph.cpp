/*
 * Fills the pools of an object graph, converts characters between UTF-16 and UTF-8, and strips
 * assembly names from type names. The Add methods append an object's contents to a shared pool and
 * keep only the run's start and length in the object, so items refer to each other by index.
 * Indexes passed in are stored unchecked. The decoders report bad or incomplete input through the
 * returned size, and the type name parser through a flag that is tested once at the end.
 */
#include "engine/data/nrbf_graph.h"

namespace lantern::nrbf {

const char* PrimitiveTypeName(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Boolean:
            return "Boolean";
        case PrimitiveType::Byte:
            return "Byte";
        case PrimitiveType::Char:
            return "Char";
        case PrimitiveType::Decimal:
            return "Decimal";
        case PrimitiveType::Double:
            return "Double";
        case PrimitiveType::Int16:
            return "Int16";
        case PrimitiveType::Int32:
            return "Int32";
        case PrimitiveType::Int64:
            return "Int64";
        case PrimitiveType::SByte:
            return "SByte";
        case PrimitiveType::Single:
            return "Single";
        case PrimitiveType::TimeSpan:
            return "TimeSpan";
        case PrimitiveType::DateTime:
            return "DateTime";
        case PrimitiveType::UInt16:
            return "UInt16";
        case PrimitiveType::UInt32:
            return "UInt32";
        case PrimitiveType::UInt64:
            return "UInt64";
    }
    // Reached for a value without an enumerator, such as 4 or 17 cast from a wire byte.
    return "?";
}

// Nothing here removes items, so the index stays valid while the vector grows; a reference into
// the vector might not.
std::uint32_t Graph::AddShape(ClassShape shape) {
    shapes.push_back(std::move(shape));
    return static_cast<std::uint32_t>(shapes.size() - 1);
}

std::uint32_t Graph::AddType(TypeRef type) {
    types.push_back(std::move(type));
    return static_cast<std::uint32_t>(types.size() - 1);
}

std::int32_t Graph::AddLibrary(std::string name) {
    libraries.push_back(std::move(name));
    return static_cast<std::int32_t>(libraries.size() - 1);
}

std::uint32_t Graph::AddString(std::string_view bytes) {
    Object object;
    object.kind = ObjectKind::String;
    // Taken before the append, so it is the old pool size: adding "abc" to a pool of 10 bytes
    // gives first 10 and count 3.
    object.first = static_cast<std::uint32_t>(text.size());
    object.count = static_cast<std::uint32_t>(bytes.size());
    text.append(bytes);
    objects.push_back(object);
    return static_cast<std::uint32_t>(objects.size() - 1);
}

// The object's kind stays at its default, Class. `members` must not point into `values`, because
// the insert may move the pool it would be copying from.
std::uint32_t Graph::AddClass(std::uint32_t shape, std::span<const Value> members, bool valueType) {
    Object object;
    object.shape = shape;
    object.valueType = valueType;
    object.first = static_cast<std::uint32_t>(values.size());
    object.count = static_cast<std::uint32_t>(members.size());
    values.insert(values.end(), members.begin(), members.end());
    objects.push_back(object);
    return static_cast<std::uint32_t>(objects.size() - 1);
}

std::uint32_t Graph::AddArray(std::uint32_t elementType, std::int32_t length,
                              std::span<const Value> elements) {
    Object object;
    object.kind = ObjectKind::Array;
    object.elementType = elementType;
    // Passed separately because a run of nulls is one Value: an object, Null(5) and another object
    // make length 7 but count 3.
    object.length = length;
    object.first = static_cast<std::uint32_t>(values.size());
    object.count = static_cast<std::uint32_t>(elements.size());
    values.insert(values.end(), elements.begin(), elements.end());
    objects.push_back(object);
    return static_cast<std::uint32_t>(objects.size() - 1);
}

std::uint32_t Graph::AddPrimitiveArray(std::uint32_t elementType,
                                       std::span<const std::uint64_t> elements) {
    Object object;
    object.kind = ObjectKind::PrimitiveArray;
    object.elementType = elementType;
    // Primitive elements have no null runs to fold, so length and count agree here.
    object.length = static_cast<std::int32_t>(elements.size());
    object.first = static_cast<std::uint32_t>(bits.size());
    object.count = static_cast<std::uint32_t>(elements.size());
    bits.insert(bits.end(), elements.begin(), elements.end());
    objects.push_back(object);
    return static_cast<std::uint32_t>(objects.size() - 1);
}

std::size_t EncodeChar(std::uint16_t unit, std::uint8_t (&out)[3]) {
    // Surrogates have no UTF-8 form of their own; the replacement falls through to the three-byte
    // case and gives EF BF BD.
    if (unit >= 0xD800 && unit <= 0xDFFF) unit = 0xFFFD;
    if (unit < 0x80) {
        out[0] = static_cast<std::uint8_t>(unit);
        return 1;
    }
    // Two bytes carry 5 + 6 bits: 0xE9 becomes C3 A9.
    if (unit < 0x800) {
        out[0] = static_cast<std::uint8_t>(0xC0 | (unit >> 6));
        out[1] = static_cast<std::uint8_t>(0x80 | (unit & 0x3F));
        return 2;
    }
    out[0] = static_cast<std::uint8_t>(0xE0 | (unit >> 12));
    out[1] = static_cast<std::uint8_t>(0x80 | ((unit >> 6) & 0x3F));
    out[2] = static_cast<std::uint8_t>(0x80 | (unit & 0x3F));
    return 3;
}

DecodedChar DecodeChar(std::span<const std::uint8_t> bytes) {
    DecodedChar decoded;
    if (bytes.empty()) {
        // A size of 1 exceeds the zero bytes there are, which tells the caller that more input is
        // needed rather than that it is malformed.
        decoded.size = 1;
        return decoded;
    }
    const std::uint8_t lead = bytes[0];
    std::size_t size = 0;
    std::uint32_t unit = 0;
    if (lead < 0x80) {
        decoded.unit = lead;
        decoded.size = 1;
        return decoded;
    }
    // C0 and C1 are left out because they could only begin overlong forms. Those, stray
    // continuation bytes and leads from F0 up end with size 0.
    if (lead >= 0xC2 && lead <= 0xDF) {
        size = 2;
        unit = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        size = 3;
        unit = lead & 0x0F;
    } else {
        return decoded;
    }
    // Bytes are checked in order, so a bad continuation byte ahead of the end gives size 0, not
    // "incomplete".
    for (std::size_t i = 1; i < size; ++i) {
        if (i >= bytes.size()) {
            decoded.size = size;  // ends inside it
            return decoded;
        }
        if ((bytes[i] & 0xC0) != 0x80) return decoded;
        unit = (unit << 6) | (bytes[i] & 0x3F);
    }
    // Rejects overlong three-byte forms and encoded surrogates. Two-byte forms need no such test,
    // since their smallest lead, C2, already starts at 0x80.
    if (size == 3 && (unit < 0x800 || (unit >= 0xD800 && unit <= 0xDFFF))) return decoded;
    decoded.unit = static_cast<std::uint16_t>(unit);
    decoded.size = size;
    return decoded;
}

// `units` must hold at least one element, as the first is read without a check.
std::size_t EncodeCharsAt(std::span<const std::uint16_t> units, std::uint8_t (&out)[4],
                          std::size_t& taken) {
    taken = 1;
    const std::uint16_t unit = units[0];
    // Only a high surrogate followed by a low one is a pair; either alone goes to EncodeChar and
    // becomes U+FFFD.
    if (unit >= 0xD800 && unit <= 0xDBFF && units.size() > 1 && units[1] >= 0xDC00 &&
        units[1] <= 0xDFFF) {
        taken = 2;
        // Each half gives 10 bits: D83D DE00 is 0x10000 + 0xF400 + 0x200 = 0x1F600, written as F0
        // 9F 98 80.
        const std::uint32_t point = 0x10000 + ((unit - 0xD800u) << 10) + (units[1] - 0xDC00u);
        out[0] = static_cast<std::uint8_t>(0xF0 | (point >> 18));
        out[1] = static_cast<std::uint8_t>(0x80 | ((point >> 12) & 0x3F));
        out[2] = static_cast<std::uint8_t>(0x80 | ((point >> 6) & 0x3F));
        out[3] = static_cast<std::uint8_t>(0x80 | (point & 0x3F));
        return 4;
    }
    // EncodeChar takes an array of exactly three bytes, so its result goes through a local one.
    std::uint8_t three[3];
    const std::size_t size = EncodeChar(unit, three);
    std::memcpy(out, three, size);
    return size;
}

DecodedChars DecodeCharsAt(std::span<const std::uint8_t> bytes) {
    DecodedChars decoded;
    // Shorter sequences, empty input and invalid leads go to DecodeChar. The count is then 1 even
    // on failure, so callers must test the size first.
    if (bytes.empty() || bytes[0] < 0xF0 || bytes[0] > 0xF4) {
        const DecodedChar one = DecodeChar(bytes);
        decoded.units[0] = one.unit;
        decoded.count = 1;
        decoded.size = one.size;
        return decoded;
    }
    std::uint32_t point = bytes[0] & 0x07u;
    for (std::size_t i = 1; i < 4; ++i) {
        if (i >= bytes.size()) {
            decoded.size = 4;  // ends inside it
            return decoded;
        }
        if ((bytes[i] & 0xC0) != 0x80) return decoded;
        point = (point << 6) | (bytes[i] & 0x3Fu);
    }
    // Lead F0 can still spell an overlong form and F4 a point beyond Unicode's range; both leave
    // size 0.
    if (point < 0x10000 || point > 0x10FFFF) return decoded;
    // The reverse of EncodeCharsAt: 0x1F600 less 0x10000 is 0xF600, whose top bits 0x3D give D83D
    // and low bits 0x200 give DE00.
    decoded.units[0] = static_cast<std::uint16_t>(0xD800 + ((point - 0x10000) >> 10));
    decoded.units[1] = static_cast<std::uint16_t>(0xDC00 + ((point - 0x10000) & 0x3FF));
    decoded.count = 2;
    decoded.size = 4;
    return decoded;
}

// Compares names exactly and in shape order, so the first of any duplicates wins.
int ClassShape::Find(std::string_view member) const {
    for (std::size_t i = 0; i < memberNames.size(); ++i) {
        if (memberNames[i] == member) return static_cast<int>(i);
    }
    return -1;
}

namespace {

// Type names as the platform writes them:
//   type      := name [generics] {array} {'*' | '&'}
//   generics  := '[' argument {',' argument} ']'   (only after a name with a '`' arity)
//   argument  := '[' type [',' assembly] ']' | type
//   array     := '[' {',' | '*'} ']'
// A '\' escapes the next character of a name.
class TypeNameParser {
public:
    explicit TypeNameParser(std::string_view text) : m_text(text) {}

    // Works once per parser, since the position and the error flag are not reset. Text left over
    // after the type makes the parse fail.
    bool Parse(std::string& out) {
        out = ParseType();
        if (Peek() == ',') m_pos = m_text.size();  // the whole name's assembly qualifier
        return m_ok && m_pos == m_text.size();
    }

private:
    // Gives '\0' past the end, so callers can compare characters without a bounds test of their
    // own.
    char Peek() const { return m_pos < m_text.size() ? m_text[m_pos] : '\0'; }
    char PeekAt(std::size_t offset) const {
        return m_pos + offset < m_text.size() ? m_text[m_pos + offset] : '\0';
    }
    void Expect(char c) {
        if (Peek() == c) {
            ++m_pos;
        } else {
            m_ok = false;
        }
    }
    void SkipSpaces() {
        while (Peek() == ' ') ++m_pos;
    }

    // Neither '*' nor '&' ends a name, so "Int32&" is taken whole here; ParseType's suffix loop
    // meets them only after brackets.
    std::string ParseName() {
        SkipSpaces();
        std::string name;
        while (m_pos < m_text.size()) {
            char c = m_text[m_pos];
            if (c == '[' || c == ']' || c == ',') break;
            if (c == '\\' && m_pos + 1 < m_text.size()) {
                // The backslash is kept in the output, and the character after it is copied
                // without being tested as a delimiter, so "A\,B" stays one name.
                name += c;
                ++m_pos;
                c = m_text[m_pos];
            }
            name += c;
            ++m_pos;
        }
        while (!name.empty() && name.back() == ' ') name.pop_back();
        if (name.empty()) m_ok = false;
        return name;
    }

    // Skips ", assembly" up to (not over) the ']' that closes the argument.
    void SkipAssembly() {
        while (m_pos < m_text.size() && m_text[m_pos] != ']') {
            // A trailing backslash moves the position one past the end; Peek then gives '\0' and
            // the Expect that follows fails.
            if (m_text[m_pos] == '\\') ++m_pos;
            ++m_pos;
        }
    }

    std::string ParseType() {
        // Generic arguments recurse, so the cap of 32 levels bounds the stack. Once the flag is
        // false, the checks below stop any deeper descent.
        if (++m_depth > 32) m_ok = false;
        std::string out = ParseName();
        const bool generic = out.find('`') != std::string::npos;
        // After an arity mark, '[' opens arguments unless the next character shows an array
        // suffix: "List`1[]" is an array, "List`1[[" starts an argument.
        if (m_ok && generic && Peek() == '[' && PeekAt(1) != ']' && PeekAt(1) != ',' &&
            PeekAt(1) != '*') {
            ++m_pos;
            out += '[';
            for (bool first = true; m_ok; first = false) {
                if (!first) out += ',';
                // Only a bracketed argument can carry an assembly name; without brackets a comma
                // separates arguments. "List`1[[System.Int32, mscorlib]]" therefore becomes
                // "List`1[System.Int32]".
                if (Peek() == '[') {
                    ++m_pos;
                    out += ParseType();
                    if (Peek() == ',') SkipAssembly();
                    Expect(']');
                } else {
                    out += ParseType();
                }
                if (Peek() != ',') break;
                ++m_pos;
            }
            Expect(']');
            out += ']';
        }
        // Loops for arrays of arrays; commas inside one pair of brackets are kept, as in
        // "Int32[,][]".
        while (m_ok && Peek() == '[') {
            ++m_pos;
            out += '[';
            while (Peek() == ',' || Peek() == '*') out += m_text[m_pos++];
            Expect(']');
            out += ']';
        }
        while (Peek() == '*' || Peek() == '&') out += m_text[m_pos++];
        --m_depth;
        return out;
    }

    std::string_view m_text;
    std::size_t m_pos = 0;
    int m_depth = 0;
    bool m_ok = true;
};

}  // namespace

std::string StripAssemblyNames(std::string_view name) {
    std::string out;
    TypeNameParser parser(name);
    // After a failure `out` may hold a partial name, so the input is returned instead.
    if (!parser.Parse(out)) return std::string(name);
    return out;
}

}  // namespace lantern::nrbf
