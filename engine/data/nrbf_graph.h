#pragma once
// The neutral form of an MS-NRBF object graph (the binary format of the .NET object-graph
// serializer): class instances by name with their member values, strings, primitive arrays and
// arrays of values. It is plain data: nothing here creates a type from a name, and consumers
// accept a graph only by matching class and member names against the shapes they know.

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace lantern::nrbf {

/// Wire codes of the primitive types (PrimitiveTypeEnumeration). 4, 17 and 18 are not values.
enum class PrimitiveType : std::uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,     ///< one UTF-16 code unit, stored as its UTF-8 bytes
    Decimal = 5,  ///< stored as its text
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,  ///< 64-bit tick count
    DateTime = 13,  ///< 64-bit ticks and kind bits
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
};

/// The type's name as the platform writes it ("Int32", "Single", ...); "?" for other codes.
const char* PrimitiveTypeName(PrimitiveType type);

/// Wire codes of declared member types (BinaryTypeEnumeration).
enum class BinaryType : std::uint8_t {
    Primitive = 0,  ///< a primitive of `TypeRef::primitive`, stored without a record
    String = 1,
    Object = 2,       ///< any value
    SystemClass = 3,  ///< a class of the platform's core library, by `TypeRef::className`
    Class = 4,        ///< a class of `TypeRef::library`, by `TypeRef::className`
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,  ///< an array of `TypeRef::primitive`
};

/// A primitive value: its type and its bits. `bits` holds the value's little-endian bytes,
/// zero-extended: floats and doubles by their exact bits (NaN payloads and -0 kept), Char by its
/// UTF-16 code unit, Boolean as 0 or 1, signed integers in two's complement of their own width,
/// TimeSpan and DateTime as their 64-bit words; a Decimal's bits index `Graph::decimals`.
struct Primitive {
    PrimitiveType type = PrimitiveType::Int32;
    std::uint64_t bits = 0;

    /// The primitive for a C++ value of the matching type (bool, char16_t, std::int8_t ...
    /// std::uint64_t, float, double).
    template <typename T>
    static Primitive Of(T value);
    /// The value as T, reading the low sizeof(T) bytes of `bits` (the caller checks `type`).
    template <typename T>
    T As() const;
};

/// A member value or an array element.
struct Value {
    enum class Kind : std::uint8_t {
        Null,       ///< none; in an array, a run of `nulls` consecutive none elements
        Primitive,  ///< `primitive`
        Object,     ///< the object `object` (an index in `Graph::objects`)
    };
    Kind kind = Kind::Null;
    std::int32_t nulls = 1;
    Primitive primitive;
    std::uint32_t object = 0;

    static Value Null(std::int32_t count = 1) {
        Value v;
        v.nulls = count;
        return v;
    }
    static Value Of(Primitive p) {
        Value v;
        v.kind = Kind::Primitive;
        v.primitive = p;
        return v;
    }
    static Value Ref(std::uint32_t index) {
        Value v;
        v.kind = Kind::Object;
        v.object = index;
        return v;
    }
};

/// A declared type: of a class member, or of an array's elements.
struct TypeRef {
    BinaryType binaryType = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::Int32;  ///< Primitive and PrimitiveArray
    std::string className;                           ///< SystemClass and Class
    std::int32_t library = -1;                       ///< Class: index in `Graph::libraries`
};

/// A class's metadata, shared by every instance of the class in one stream.
struct ClassShape {
    std::string name;           ///< full type name as written (generic arguments included)
    std::int32_t library = -1;  ///< index in `Graph::libraries`; -1: the platform's core library
    std::vector<std::string> memberNames;
    std::vector<TypeRef> memberTypes;  ///< one per member name

    /// Index of the member called `member`, or -1.
    int Find(std::string_view member) const;
};

/// What an object is.
enum class ObjectKind : std::uint8_t {
    Class,           ///< an instance of `shape`; its values are the member values in shape order
    String,          ///< its text is the string's bytes as stored (UTF-8 unless the writer erred)
    PrimitiveArray,  ///< its bits are the elements, each as `Primitive::bits`
    Array,           ///< its values are the elements, runs of nulls folded into one Null value
};

/// One object of the graph. Its contents live in the graph's pools (`Graph::Values`, `Text`,
/// `Bits`), as the run of `count` items from `first`.
struct Object {
    ObjectKind kind = ObjectKind::Class;
    /// Class: a value type, written inline wherever it is used (under a negative id) rather than
    /// once and referenced.
    bool valueType = false;
    std::uint32_t shape = 0;        ///< Class: index in `Graph::shapes`
    std::uint32_t elementType = 0;  ///< arrays: index in `Graph::types` (for a PrimitiveArray,
                                    ///< a Primitive type naming the elements' primitive)
    std::int32_t length = 0;        ///< arrays: the element count
    std::uint32_t first = 0;
    std::uint32_t count = 0;
};

/// A whole stream's graph. Objects refer to each other by index; cycles are possible.
struct Graph {
    std::vector<Object> objects;
    std::vector<Value> values;        ///< pool of class members and array elements
    std::vector<std::uint64_t> bits;  ///< pool of primitive array elements
    std::string text;                 ///< pool of string bytes
    std::vector<ClassShape> shapes;
    std::vector<TypeRef> types;          ///< arrays' element types
    std::vector<std::string> libraries;  ///< library (assembly) names, as written
    std::vector<std::string> decimals;   ///< texts of Decimal values
    std::uint32_t root = 0;              ///< index of the root object

    std::span<const Value> Values(const Object& o) const {
        return {values.data() + o.first, o.count};
    }
    std::span<Value> Values(const Object& o) { return {values.data() + o.first, o.count}; }
    std::string_view Text(const Object& o) const { return {text.data() + o.first, o.count}; }
    std::span<const std::uint64_t> Bits(const Object& o) const {
        return {bits.data() + o.first, o.count};
    }
    const TypeRef& ElementType(const Object& o) const { return types[o.elementType]; }
    const ClassShape& Shape(const Object& o) const { return shapes[o.shape]; }
    /// The class name of `object` if it is a class instance, else empty.
    std::string_view ClassName(const Object& o) const {
        return o.kind == ObjectKind::Class ? std::string_view(shapes[o.shape].name)
                                           : std::string_view();
    }

    // Building. Each returns the new item's index.
    std::uint32_t AddShape(ClassShape shape);
    std::uint32_t AddType(TypeRef type);
    std::int32_t AddLibrary(std::string name);
    std::uint32_t AddString(std::string_view bytes);
    /// An instance of `shape` with these member values (one per member).
    std::uint32_t AddClass(std::uint32_t shape, std::span<const Value> members,
                           bool valueType = false);
    /// An array of `elementType` (String, Object or a class) with these elements.
    std::uint32_t AddArray(std::uint32_t elementType, std::int32_t length,
                           std::span<const Value> elements);
    /// An array of primitives of `elementType` (a Primitive type).
    std::uint32_t AddPrimitiveArray(std::uint32_t elementType,
                                    std::span<const std::uint64_t> elements);
};

/// A Char as the stream stores it: the UTF-8 form of one UTF-16 code unit, one to three bytes.
/// A lone surrogate, which has no such form, is written as U+FFFD. Returns the bytes used.
std::size_t EncodeChar(std::uint16_t unit, std::uint8_t (&out)[3]);

/// The Char at the start of `bytes`: `size` is the bytes it takes (1 to 3), 0 when they are not
/// one (a surrogate, an overlong form, a code point past U+FFFF...), or more than the bytes
/// there are when they end inside it.
struct DecodedChar {
    std::uint16_t unit = 0;
    std::size_t size = 0;
};
DecodedChar DecodeChar(std::span<const std::uint8_t> bytes);

/// The elements of a Char array are stored as the UTF-8 form of the whole run of UTF-16 code
/// units, so a surrogate pair is one four-byte sequence (two elements); a lone surrogate is
/// U+FFFD. EncodeCharsAt writes the element at `units[0]` (with the one after it when they are
/// a pair) and returns the bytes used; `taken` is the elements it covered (1 or 2).
std::size_t EncodeCharsAt(std::span<const std::uint16_t> units, std::uint8_t (&out)[4],
                          std::size_t& taken);
/// The element (or the surrogate pair) at the start of `bytes`, as DecodeChar; a four-byte
/// sequence gives two units.
struct DecodedChars {
    std::uint16_t units[2] = {0, 0};
    std::size_t count = 0;  ///< units given: 1, or 2 for a pair
    std::size_t size = 0;   ///< as DecodedChar::size
};
DecodedChars DecodeCharsAt(std::span<const std::uint8_t> bytes);

/// `name` without its assembly qualifiers, in its generic arguments too:
/// "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, ...]][]" gives
/// "System.Collections.Generic.List`1[System.Int32][]". A name that does not parse is returned
/// as it is.
std::string StripAssemblyNames(std::string_view name);

// ---- Primitive conversions -------------------------------------------------------------------

namespace detail {
template <typename T>
constexpr PrimitiveType PrimitiveTypeOf();
template <>
constexpr PrimitiveType PrimitiveTypeOf<bool>() {
    return PrimitiveType::Boolean;
}
template <>
constexpr PrimitiveType PrimitiveTypeOf<std::uint8_t>() {
    return PrimitiveType::Byte;
}
template <>
constexpr PrimitiveType PrimitiveTypeOf<std::int8_t>() {
    return PrimitiveType::SByte;
}
template <>
constexpr PrimitiveType PrimitiveTypeOf<char16_t>() {
    return PrimitiveType::Char;
}
template <>
constexpr PrimitiveType PrimitiveTypeOf<std::int16_t>() {
    return PrimitiveType::Int16;
}
template <>
constexpr PrimitiveType PrimitiveTypeOf<std::uint16_t>() {
    return PrimitiveType::UInt16;
}
template <>
constexpr PrimitiveType PrimitiveTypeOf<std::int32_t>() {
    return PrimitiveType::Int32;
}
template <>
constexpr PrimitiveType PrimitiveTypeOf<std::uint32_t>() {
    return PrimitiveType::UInt32;
}
template <>
constexpr PrimitiveType PrimitiveTypeOf<std::int64_t>() {
    return PrimitiveType::Int64;
}
template <>
constexpr PrimitiveType PrimitiveTypeOf<std::uint64_t>() {
    return PrimitiveType::UInt64;
}
template <>
constexpr PrimitiveType PrimitiveTypeOf<float>() {
    return PrimitiveType::Single;
}
template <>
constexpr PrimitiveType PrimitiveTypeOf<double>() {
    return PrimitiveType::Double;
}
}  // namespace detail

template <typename T>
Primitive Primitive::Of(T value) {
    Primitive p;
    p.type = detail::PrimitiveTypeOf<T>();
    if constexpr (std::is_same_v<T, bool>) {
        p.bits = value ? 1 : 0;
    } else {
        std::memcpy(&p.bits, &value, sizeof(T));  // little-endian host: the low bytes
    }
    return p;
}

template <typename T>
T Primitive::As() const {
    if constexpr (std::is_same_v<T, bool>) {
        return bits != 0;
    } else {
        T value;
        std::memcpy(&value, &bits, sizeof(T));
        return value;
    }
}

static_assert(std::endian::native == std::endian::little,
              "the stream and the host are little-endian");

}  // namespace lantern::nrbf
