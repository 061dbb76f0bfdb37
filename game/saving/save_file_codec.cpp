/*
 * Turns the bytes of a save file into a SaveTable. A reader for the writer's own layout is tried
 * first; if it declines, the bytes are parsed into a general object graph, which TableReader then
 * walks from the root map through its entries to each record and datum. Whatever doesn't fit the
 * expected classes and types is thrown as a Refusal, and the public function turns that into a
 * status, a message and an empty table. Arrays that several records refer to stay shared in the
 * result.
 */
#include "game/saving/save_file_codec.h"

#include "engine/core/log.h"

#include <fmt/format.h>

#include <array>
#include <bit>
#include <climits>
#include <optional>
#include <unordered_map>
#include <variant>

#include "engine/data/nrbf_graph.h"
#include "engine/data/nrbf_reader.h"
#include "game/saving/save_file_layout.h"

namespace Ferrowin::SavingSystem {
namespace {

namespace nrbf = lantern::nrbf;
using nrbf::BinaryType;
using nrbf::ObjectKind;
using nrbf::PrimitiveType;
using nrbf::Value;

using namespace layout;

// ---- Reading ------------------------------------------------------------------------------------

struct Refusal {
    // Thrown by TableReader and caught in ReadSaveFileInGeneral; it doesn't leave this source
    // file.
    std::string message;
};

// The classes the game knows, and where their members are in one stream's metadata.
enum class Known : std::uint8_t { Other, Map, Comparer, Pair, Record, Item };

// What the reader needs to know of one class in the stream, resolved once so that reading an
// object compares no names. A member index of -1 means that the stream's class has no such member.
struct ShapeInfo {
    std::string name;  // without assembly qualifiers
    Known known = Known::Other;
    int members[4] = {-1, -1, -1, -1};  // by the order of kMembers[known]
};

// The rows follow the order of Known, and the columns are the `which` numbers passed to Member:
// row Pair, column 1 is "value". Reordering either breaks the lookups. Unused columns are empty
// texts.
constexpr std::array<std::array<std::string_view, 4>, 6> kMembers = {{
    {},
    {"Version", "HashSize", "Comparer", "KeyValuePairs"},
    {},
    {"key", "value"},
    {"FieldName", "Data"},
    {"Id", "ItemGuid", "UsageCount"},
}};

// A fixed name of an object for messages.
class Named {
public:
    // Keeps only the pointer, so the text must outlive the object; the callers pass literals. The
    // string is built when a message asks for it.
    explicit Named(const char* name) : m_name(name) {}
    std::string operator()() const { return m_name; }

private:
    const char* m_name;
};

// Takes the graph as the game's table, refusing anything else.
class TableReader {
public:
    // Classifies each class of the stream by its name without assembly qualifiers and notes where
    // its members lie. A class that matches none of the names stays Other, which is an error only
    // if the walk meets it where a known class is needed.
    TableReader(const nrbf::Graph& graph, std::size_t streamBytes)
        : m_graph(graph), m_streamBytes(streamBytes) {
        m_shapes.reserve(graph.shapes.size());
        for (const nrbf::ClassShape& shape : graph.shapes) {
            ShapeInfo info;
            info.name = nrbf::StripAssemblyNames(shape.name);
            if (info.name == kMapClass) info.known = Known::Map;
            if (info.name == kComparerClass) info.known = Known::Comparer;
            if (info.name == kPairClass) info.known = Known::Pair;
            if (info.name == kSaveDataClass) info.known = Known::Record;
            if (info.name == kItemStateClass) info.known = Known::Item;
            const auto& names = kMembers[static_cast<std::size_t>(info.known)];
            for (std::size_t i = 0; i < names.size(); ++i) {
                // Empty columns are skipped, so their index stays -1.
                if (!names[i].empty()) info.members[i] = shape.Find(names[i]);
            }
            m_shapes.push_back(std::move(info));
        }
    }

    // Checks the root map, then moves its entries into `table` in file order. Throws a Refusal at
    // the first thing that doesn't fit, which can leave earlier entries in the table; the caller
    // clears them.
    void Read(SaveTable& table) {
        // The counts must be complete before any datum is read, because Shared decides by them
        // whether an array needs to be remembered.
        m_referrals.assign(m_graph.objects.size(), 0);
        for (const Value& value : m_graph.values) {
            // Counting stops at 2, which is all that Shared has to know and keeps the 8-bit
            // counter from wrapping.
            if (value.kind == Value::Kind::Object && m_referrals[value.object] < 2)
                ++m_referrals[value.object];
        }

        const nrbf::Object& root = m_graph.objects[m_graph.root];
        // Checked apart from the class below, because an object that is no class has no class name
        // to put in the message.
        if (root.kind != ObjectKind::Class) Refuse("unexpected root: {0}", Describe(root));
        if (KnownAs(root) != Known::Map) Refuse("unexpected class {0}", ClassName(root));
        // Only the presence and type of Version matter here; its value isn't used.
        RequireInt32(root, 0);
        // This check is what allows HashSize to be taken as an Int32 further down.
        RequireInt32(root, 1);
        const Value& comparer = Member(root, 2, Named("the map"));
        // A comparer of none is refused as well. The kind is tested first because Get is
        // meaningful only for an object value.
        if (comparer.kind != Value::Kind::Object || KnownAs(Get(comparer)) != Known::Comparer) {
            Refuse("unexpected comparer {0}", Describe(comparer));
        }

        // A map without entries has no buckets (the writer leaves the entries out and says 0);
        // one with entries has at least as many buckets as entries. Anything else is a damaged
        // file, never an empty table.
        const std::int32_t hashSize =
            Member(root, 1, Named("the map")).primitive.As<std::int32_t>();
        // Read directly and not through Member, which would refuse a map without this member, and
        // that is how an empty map may be stored.
        const int pairsAt = m_shapes[root.shape].members[3];
        const Value* pairsValue =
            pairsAt < 0 ? nullptr : &m_graph.Values(root)[static_cast<std::size_t>(pairsAt)];
        if (!pairsValue || pairsValue->kind == Value::Kind::Null) {
            if (hashSize != 0) Refuse("the map's HashSize is {0} but it has no entries", hashSize);
            return;
        }
        const Value& pairs = *pairsValue;
        if (pairs.kind != Value::Kind::Object || Get(pairs).kind != ObjectKind::Array) {
            Refuse("unexpected map entries: {0}", Describe(pairs));
        }
        // Three entries pass with a HashSize of 3 and are refused with 2. A negative size is
        // refused whatever the length.
        if (hashSize < 0 || hashSize < Get(pairs).length) {
            Refuse("the map's HashSize is {0} for {1} entries", hashSize, Get(pairs).length);
        }
        table.Reserve(Get(pairs).count);
        for (const Value& element : m_graph.Values(Get(pairs))) {
            // A none among the entries fails here too, so each element gives exactly one record.
            if (element.kind != Value::Kind::Object || KnownAs(Get(element)) != Known::Pair) {
                Refuse("unexpected map entry: {0}", Describe(element));
            }
            const nrbf::Object& pair = Get(element);
            const Value& key = Member(pair, 0, Named("a map entry"));
            if (key.kind != Value::Kind::Object || Get(key).kind != ObjectKind::String) {
                Refuse("unexpected key: {0}", Describe(key));
            }
            std::string guid(m_graph.Text(Get(key)));
            // The record is read first, while `guid` still holds the text that its messages quote.
            SaveData record = ReadRecord(Member(pair, 1, Named("a map entry")), guid);
            const std::size_t before = table.Size();
            table.Set(std::move(guid), std::move(record));
            // Set overwrites a key it already has, so an unchanged size reveals a duplicate. The
            // message takes the key from the graph because `guid` has been moved from.
            if (table.Size() == before) Refuse("duplicate key \"{0}\"", m_graph.Text(Get(key)));
        }
    }

private:
    template <typename... Args>
    // The message quotes names and keys from the file: printable, on one line.
    [[noreturn]] static void Refuse(fmt::format_string<Args...> format, Args&&... args) {
        // The exception ends the whole walk, so code after a call of Refuse can rely on the
        // condition it tested.
        throw Refusal{lantern::Log::Printable(fmt::format(format, std::forward<Args>(args)...))};
    }

    const nrbf::Object& Get(const Value& value) const { return m_graph.objects[value.object]; }
    // Gives Other for strings and arrays, so a caller can compare the result without testing the
    // object's kind first.
    Known KnownAs(const nrbf::Object& object) const {
        return object.kind == ObjectKind::Class ? m_shapes[object.shape].known : Known::Other;
    }
    std::string_view ClassName(const nrbf::Object& object) const {
        return object.kind == ObjectKind::Class ? std::string_view(m_shapes[object.shape].name)
                                                : std::string_view();
    }

    // What a value is, for messages: "class X", "a string", "an array of Int32", "none", ...
    std::string Describe(const Value& value) const {
        switch (value.kind) {
            case Value::Kind::Null:
                return "none";
            case Value::Kind::Primitive: {
                const std::string_view name = nrbf::PrimitiveTypeName(value.primitive.type);
                // The article follows the sound of the name: "an Int32" and "an Int64", but "a
                // UInt32" and "a Boolean".
                return fmt::format("{0} {1}", name.starts_with("Int") ? "an" : "a", name);
            }
            case Value::Kind::Object:
                return Describe(Get(value));
        }
        return "?";
    }
    std::string Describe(const nrbf::Object& object) const {
        switch (object.kind) {
            case ObjectKind::Class:
                return fmt::format("class {0}", ClassName(object));
            case ObjectKind::String:
                return "a string";
            case ObjectKind::PrimitiveArray:
                return fmt::format("an array of {0}",
                                   nrbf::PrimitiveTypeName(m_graph.ElementType(object).primitive));
            // Described by the declared element type, so an empty array still gets a precise name.
            case ObjectKind::Array: {
                const nrbf::TypeRef& type = m_graph.ElementType(object);
                if (type.binaryType == BinaryType::Class ||
                    type.binaryType == BinaryType::SystemClass) {
                    return fmt::format("an array of {0}", nrbf::StripAssemblyNames(type.className));
                }
                return type.binaryType == BinaryType::String ? "an array of strings"
                                                             : "an array of objects";
            }
        }
        return "?";
    }

    // Member `which` (by kMembers) of a known class. `owner()` names the object in messages
    // (made only for a message: reading a table makes none).
    template <typename Owner>
    const Value& Member(const nrbf::Object& object, std::size_t which, const Owner& owner) const {
        // The object must be of a class whose row in kMembers has column `which`. Callers make
        // sure of that with KnownAs first.
        const ShapeInfo& info = m_shapes[object.shape];
        const int at = info.members[which];
        if (at < 0)
            Refuse("{0} has no member {1}", owner(),
                   kMembers[static_cast<std::size_t>(info.known)][which]);
        return m_graph.Values(object)[static_cast<std::size_t>(at)];
    }

    void RequireInt32(const nrbf::Object& map, std::size_t which) const {
        const Value& value = Member(map, which, Named("the map"));
        if (value.kind != Value::Kind::Primitive || value.primitive.type != PrimitiveType::Int32) {
            Refuse("unexpected map {0}: {1}", kMembers[static_cast<std::size_t>(Known::Map)][which],
                   Describe(value));
        }
    }

    // A string member that may be none. `owner` names the object for messages.
    template <typename Owner>
    std::optional<std::string> Text(const nrbf::Object& object, std::size_t which,
                                    const Owner& owner) const {
        // A member that holds none gives nullopt, while a class that lacks the member altogether
        // is refused inside Member.
        const Value& value = Member(object, which, owner);
        if (value.kind == Value::Kind::Null) return std::nullopt;
        if (value.kind != Value::Kind::Object || Get(value).kind != ObjectKind::String) {
            Refuse("unexpected {0} in {1}: {2}",
                   kMembers[static_cast<std::size_t>(KnownAs(object))][which], owner(),
                   Describe(value));
        }
        return std::string(m_graph.Text(Get(value)));
    }

    // Reads the record stored under `guid`. The record itself may not be none, though its
    // FieldName and its datum may.
    SaveData ReadRecord(const Value& value, const std::string& guid) {
        if (value.kind != Value::Kind::Object || KnownAs(Get(value)) != Known::Record) {
            Refuse("unexpected record for \"{0}\": {1}", guid, Describe(value));
        }
        const nrbf::Object& record = Get(value);
        // Captures `guid` by reference and formats only when a Refusal is raised, so reading a
        // good record builds no text.
        const auto owner = [&] { return fmt::format("the record of \"{0}\"", guid); };
        SaveData data;
        data.FieldName = Text(record, 0, owner);
        data.Data = ReadDatum(Member(record, 1, owner), owner);
        return data;
    }

    // Picks the Datum alternative from the exact type in the stream, without converting between
    // number types: an Int16 stays an Int16 and isn't widened to Int32.
    template <typename Owner>
    Datum ReadDatum(const Value& value, const Owner& owner) {
        if (value.kind == Value::Kind::Null) return std::monostate{};
        if (value.kind == Value::Kind::Primitive) {
            const nrbf::Primitive& p = value.primitive;
            switch (p.type) {
                case PrimitiveType::Boolean:
                    return p.As<bool>();
                case PrimitiveType::Int32:
                    return p.As<std::int32_t>();
                case PrimitiveType::Int16:
                    return p.As<std::int16_t>();
                case PrimitiveType::Int64:
                    return p.As<std::int64_t>();
                case PrimitiveType::UInt32:
                    return p.As<std::uint32_t>();
                case PrimitiveType::UInt64:
                    return p.As<std::uint64_t>();
                case PrimitiveType::Single:
                    return p.As<float>();
                case PrimitiveType::Double:
                    return p.As<double>();
                case PrimitiveType::Char:
                    return p.As<char16_t>();
                // Primitive types that Datum has no alternative for leave the switch and are
                // refused below.
                default:
                    break;
            }
            Refuse("unexpected datum in {0}: {1}", owner(), Describe(value));
        }
        // None and primitives have been dealt with, so the value refers to an object from here on.
        const nrbf::Object& object = Get(value);
        // Strings are copied for each record, even when several refer to the same object; only
        // arrays are shared.
        if (object.kind == ObjectKind::String) return std::string(m_graph.Text(object));
        if (object.kind == ObjectKind::PrimitiveArray) {
            switch (m_graph.ElementType(object).primitive) {
                case PrimitiveType::Boolean:
                    return Shared(value.object, [&] { return Primitives<bool>(object); });
                case PrimitiveType::Int32:
                    return Shared(value.object, [&] { return Primitives<std::int32_t>(object); });
                case PrimitiveType::Int16:
                    return Shared(value.object, [&] { return Primitives<std::int16_t>(object); });
                case PrimitiveType::Int64:
                    return Shared(value.object, [&] { return Primitives<std::int64_t>(object); });
                case PrimitiveType::UInt32:
                    return Shared(value.object, [&] { return Primitives<std::uint32_t>(object); });
                case PrimitiveType::UInt64:
                    return Shared(value.object, [&] { return Primitives<std::uint64_t>(object); });
                case PrimitiveType::Single:
                    return Shared(value.object, [&] { return Primitives<float>(object); });
                case PrimitiveType::Double:
                    return Shared(value.object, [&] { return Primitives<double>(object); });
                case PrimitiveType::Char:
                    return Shared(value.object, [&] { return Primitives<char16_t>(object); });
                default:
                    break;
            }
        }
        if (object.kind == ObjectKind::Array) {
            const nrbf::TypeRef& type = m_graph.ElementType(object);
            // The class name can come with either type tag, so both are accepted. Its assembly
            // qualifiers are removed before the comparison, as for the shapes.
            if ((type.binaryType == BinaryType::Class ||
                 type.binaryType == BinaryType::SystemClass) &&
                nrbf::StripAssemblyNames(type.className) == kItemStateClass) {
                return Shared(value.object, [&] { return ReadItemStates(object, owner); });
            }
            if (type.binaryType == BinaryType::String)
                return Shared(value.object, [&] { return ReadStrings(object, owner); });
        }
        // Reached by class instances and by arrays of other element types. Refuse doesn't return,
        // so the function needs no value here.
        Refuse("unexpected datum in {0}: {1}", owner(), Describe(value));
    }

    // The array datum of object `index`: one shared array for an object that several records
    // refer to, made once.
    template <typename Make>
    Datum Shared(std::uint32_t index, const Make& make) {
        // An array with a single referrer is built directly and never enters the map. If two
        // records refer to object 7, its count is 2: the first call builds and stores the array,
        // the second returns the same pointer, and a change made through one record shows in the
        // other.
        if (m_referrals[index] < 2) return make();
        auto [it, added] = m_arrays.emplace(index, Datum());
        // The makers don't call Shared themselves, so nothing is added to the map while `it` is in
        // use.
        if (added) it->second = make();
        return it->second;
    }

    // Expects E to match the array's element type, as the switch in ReadDatum ensures. The graph
    // keeps each element as 64 raw bits, which are given their type again here and converted one
    // by one.
    template <typename E>
    ArrayOf<E> Primitives(const nrbf::Object& array) const {
        const std::span<const std::uint64_t> bits = m_graph.Bits(array);
        auto elements = std::make_shared<std::vector<E>>(bits.size());
        for (std::size_t i = 0; i < bits.size(); ++i) {
            (*elements)[i] = nrbf::Primitive{nrbf::detail::PrimitiveTypeOf<E>(), bits[i]}.As<E>();
        }
        return elements;
    }

    // Runs of nones are folded in the graph; unfolded, they may not make an array larger than
    // the file could hold.
    template <typename Owner>
    StringArray ReadStrings(const nrbf::Object& array, const Owner& owner) {
        // Must come before the reserve below: a folded run of nones takes few bytes in the file
        // but can claim a huge length, and the memory would be requested on its word alone.
        if (static_cast<std::size_t>(array.length) > MaxArrayElements(m_streamBytes)) {
            Refuse("the String[] in {0} has {1} elements, more than a save file holds", owner(),
                   array.length);
        }
        auto texts = std::make_shared<std::vector<std::optional<std::string>>>();
        texts->reserve(static_cast<std::size_t>(array.length));
        for (const Value& element : m_graph.Values(array)) {
            if (element.kind == Value::Kind::Null) {
                // One folded value stands for `nulls` elements: "a", a run of 3 and "b" make five
                // elements.
                texts->insert(texts->end(), static_cast<std::size_t>(element.nulls), std::nullopt);
            } else if (element.kind == Value::Kind::Object &&
                       Get(element).kind == ObjectKind::String) {
                texts->emplace_back(std::string(m_graph.Text(Get(element))));
            } else {
                Refuse("unexpected element of the String[] in {0}: {1}", owner(),
                       Describe(element));
            }
        }
        return texts;
    }

    // Builds the slots of one inventory array in file order. Unlike in a String[], an element of
    // none is refused; an empty slot has to be stored as an ItemState.
    template <typename Owner>
    ItemStateArray ReadItemStates(const nrbf::Object& array, const Owner& owner) {
        const auto item = Named("an ItemState");
        auto items = std::make_shared<std::vector<InventorySystem::ItemState>>();
        items->reserve(array.count);
        for (const Value& element : m_graph.Values(array)) {
            if (element.kind != Value::Kind::Object || KnownAs(Get(element)) != Known::Item) {
                Refuse("unexpected element of the ItemState[] in {0}: {1}", owner(),
                       Describe(element));
            }
            const nrbf::Object& state = Get(element);
            InventorySystem::ItemState slot;
            // Either text may be none and is kept so, distinct from an empty text.
            slot.Id = Text(state, 0, item);
            slot.ItemGuid = Text(state, 1, item);
            const Value& count = Member(state, 2, item);
            // The type is tested before the value is taken as an Int32. The number itself isn't
            // limited, so zero and negative counts pass through.
            if (count.kind != Value::Kind::Primitive ||
                count.primitive.type != PrimitiveType::Int32) {
                Refuse("unexpected UsageCount in {0}: {1}", owner(), Describe(count));
            }
            slot.UsageCount = count.primitive.As<std::int32_t>();
            items->push_back(std::move(slot));
        }
        return items;
    }

    // Held by reference, so the graph must outlive the reader.
    const nrbf::Graph& m_graph;
    std::vector<ShapeInfo> m_shapes;        // per shape of the stream
    std::vector<std::uint8_t> m_referrals;  // per object: how many values refer to it (0, 1, 2+)
    std::size_t m_streamBytes;
    std::unordered_map<std::uint32_t, Datum> m_arrays;  // arrays several records hold, by object
};

}  // namespace

// Tries the reader for the writer's own layout and falls back to the general one, so a file in
// another layout can still be read and errors are reported by the general path alone.
SaveReadResult ReadSaveFile(std::span<const std::uint8_t> bytes) {
    if (bytes.size() <= nrbf::kMaxStreamBytes) {
        // Local to the attempt: records left in it by a reader that gave up are dropped, and the
        // general path starts with an empty table.
        SaveReadResult result;
        if (layout::ReadInWritersLayout(bytes, result.table)) {
            result.status = SaveReadStatus::Ok;
            return result;
        }
    }
    return ReadSaveFileInGeneral(bytes);
}

// Reads in two stages with separate failures: Malformed when the bytes don't parse as a stream,
// UnexpectedRoot when they parse but don't hold the expected table. The second status covers any
// Refusal, including one deep inside a record.
SaveReadResult ReadSaveFileInGeneral(std::span<const std::uint8_t> bytes) {
    SaveReadResult result;
    nrbf::ReadResult stream = nrbf::ReadStream(bytes);
    if (!stream.ok) {
        result.status = SaveReadStatus::Malformed;
        result.error = std::move(stream.error);
        return result;
    }
    try {
        // The reader copies texts and elements out of the graph, so the table stays valid after
        // the graph is gone.
        TableReader(stream.graph, bytes.size()).Read(result.table);
    } catch (const Refusal& refusal) {
        result.status = SaveReadStatus::UnexpectedRoot;
        // Entries read before the refusal are removed, so a failed read never hands out part of a
        // table.
        result.table.Clear();
        result.error = refusal.message;
        return result;
    }
    result.status = SaveReadStatus::Ok;
    return result;
}

}  // namespace Ferrowin::SavingSystem
