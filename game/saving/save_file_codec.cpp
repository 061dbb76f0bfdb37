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
#include "engine/data/nrbf_writer.h"

namespace Ferrowin::SavingSystem {
namespace {

namespace nrbf = lantern::nrbf;
using nrbf::BinaryType;
using nrbf::ObjectKind;
using nrbf::PrimitiveType;
using nrbf::Value;

constexpr std::string_view kCoreLibrary =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
constexpr std::string_view kSaveDataClass = "Ferrowin.SavingSystem.SaveData";
constexpr std::string_view kItemStateClass = "Ferrowin.InventorySystem.ItemState";

// The platform's classes, by their names without assembly qualifiers (as read).
constexpr std::string_view kMapClass =
    "System.Collections.Generic.Dictionary`2[System.String,Ferrowin.SavingSystem.SaveData]";
constexpr std::string_view kPairClass =
    "System.Collections.Generic.KeyValuePair`2[System.String,Ferrowin.SavingSystem.SaveData]";
constexpr std::string_view kComparerClass =
    "System.Collections.Generic.GenericEqualityComparer`1[System.String]";

// The same names as written, fully qualified.
struct WrittenNames {
    std::string map, pair, pairArray, comparer;
};

const WrittenNames& Names() {
    static const WrittenNames names = [] {
        const std::string string = fmt::format("[System.String, {0}]", kCoreLibrary);
        const std::string saveData = fmt::format("[{0}, {1}]", kSaveDataClass, kSaveLibraryName);
        WrittenNames n;
        n.map = fmt::format("System.Collections.Generic.Dictionary`2[{0},{1}]", string, saveData);
        n.pair =
            fmt::format("System.Collections.Generic.KeyValuePair`2[{0},{1}]", string, saveData);
        n.pairArray = n.pair + "[]";
        n.comparer =
            fmt::format("System.Collections.Generic.GenericEqualityComparer`1[{0}]", string);
        return n;
    }();
    return names;
}

// ---- The map's bookkeeping ----------------------------------------------------------------------

// The platform's hash map sizes its bucket table from this list of primes, growing a full table
// to the first listed prime at least twice its size (past the list: the next prime p with
// (p - 1) not a multiple of 101).
constexpr std::array<std::int32_t, 72> kPrimes = {
    3,       7,       11,      17,      23,      29,      37,      47,      59,
    71,      89,      107,     131,     163,     197,     239,     293,     353,
    431,     521,     631,     761,     919,     1103,    1327,    1597,    1931,
    2333,    2801,    3371,    4049,    4861,    5839,    7013,    8419,    10103,
    12143,   14591,   17519,   21023,   25229,   30293,   36353,   43627,   52361,
    62851,   75431,   90523,   108631,  130363,  156437,  187751,  225307,  270371,
    324449,  389357,  467237,  560689,  672827,  807403,  968897,  1162687, 1395263,
    1674319, 2009191, 2411033, 2893249, 3471899, 4166287, 4999559, 5999471, 7199369};
constexpr std::int64_t kMaxPrimeArrayLength = 0x7FEFFFFD;

bool IsPrime(std::int64_t candidate) {
    if ((candidate & 1) == 0) return candidate == 2;
    for (std::int64_t divisor = 3; divisor * divisor <= candidate; divisor += 2) {
        if (candidate % divisor == 0) return false;
    }
    return true;
}

std::int64_t GetPrime(std::int64_t min) {
    for (std::int32_t prime : kPrimes) {
        if (prime >= min) return prime;
    }
    for (std::int64_t i = min | 1; i < INT32_MAX; i += 2) {
        if (IsPrime(i) && (i - 1) % 101 != 0) return i;
    }
    return min;
}

// The bucket count of a new map after `count` insertions ("HashSize"); 0 while empty.
std::int32_t HashSize(std::size_t count) {
    if (count == 0) return 0;
    std::int64_t size = GetPrime(0);
    while (size < static_cast<std::int64_t>(count)) {
        const std::int64_t grown = 2 * size;
        size = grown > kMaxPrimeArrayLength && kMaxPrimeArrayLength > size ? kMaxPrimeArrayLength
                                                                           : GetPrime(grown);
    }
    return static_cast<std::int32_t>(size);
}

// ---- Writing ------------------------------------------------------------------------------------

nrbf::TypeRef Primitive(PrimitiveType type) {
    nrbf::TypeRef ref;
    ref.binaryType = BinaryType::Primitive;
    ref.primitive = type;
    return ref;
}

nrbf::TypeRef Plain(BinaryType type) {
    nrbf::TypeRef ref;
    ref.binaryType = type;
    return ref;
}

nrbf::TypeRef SystemClass(std::string name) {
    nrbf::TypeRef ref;
    ref.binaryType = BinaryType::SystemClass;
    ref.className = std::move(name);
    return ref;
}

nrbf::TypeRef OurClass(std::string_view name) {
    nrbf::TypeRef ref;
    ref.binaryType = BinaryType::Class;
    ref.className = std::string(name);
    ref.library = 0;
    return ref;
}

// Builds the graph the platform would see for a freshly filled Dictionary<string, SaveData>.
// Every non-empty string is its own object; the empty string is one object (the platform has a
// single empty string), and an array shared by two records is one object. Objects are made
// before the objects that hold them.
class GraphBuilder {
public:
    nrbf::Graph Build(const SaveTable& table) {
        const WrittenNames& names = Names();
        const auto& entries = table.Entries();
        m_graph.AddLibrary(std::string(kSaveLibraryName));
        m_graph.objects.reserve(3 + entries.size() * 5);
        m_graph.values.reserve(4 + entries.size() * 5);

        nrbf::ClassShape map;
        map.name = names.map;
        map.memberNames = {"Version", "Comparer", "HashSize"};
        map.memberTypes = {Primitive(PrimitiveType::Int32), SystemClass(names.comparer),
                           Primitive(PrimitiveType::Int32)};
        if (!entries.empty()) {
            map.memberNames.push_back("KeyValuePairs");
            map.memberTypes.push_back(SystemClass(names.pairArray));
        }
        nrbf::ClassShape comparer;
        comparer.name = names.comparer;
        nrbf::ClassShape pair;
        pair.name = names.pair;
        pair.memberNames = {"key", "value"};
        pair.memberTypes = {Plain(BinaryType::String), OurClass(kSaveDataClass)};
        nrbf::ClassShape record;
        record.name = std::string(kSaveDataClass);
        record.library = 0;
        record.memberNames = {"FieldName", "Data"};
        record.memberTypes = {Plain(BinaryType::String), Plain(BinaryType::Object)};
        nrbf::ClassShape item;
        item.name = std::string(kItemStateClass);
        item.library = 0;
        item.memberNames = {"Id", "ItemGuid", "UsageCount"};
        item.memberTypes = {Plain(BinaryType::String), Plain(BinaryType::String),
                            Primitive(PrimitiveType::Int32)};

        const std::uint32_t mapShape = m_graph.AddShape(std::move(map));
        const std::uint32_t comparerShape = m_graph.AddShape(std::move(comparer));
        m_pairShape = m_graph.AddShape(std::move(pair));
        m_recordShape = m_graph.AddShape(std::move(record));
        m_itemShape = m_graph.AddShape(std::move(item));
        m_singles = m_graph.AddType(Primitive(PrimitiveType::Single));
        m_items = m_graph.AddType(OurClass(kItemStateClass));

        // A fresh map has been changed once per insertion.
        const auto count = static_cast<std::int32_t>(entries.size());
        const std::uint32_t comparerObject = m_graph.AddClass(comparerShape, {});
        std::vector<Value> members = {Value::Of(nrbf::Primitive::Of(count)),
                                      Value::Ref(comparerObject),
                                      Value::Of(nrbf::Primitive::Of(HashSize(entries.size())))};
        if (!entries.empty()) {
            std::vector<Value> pairs;
            pairs.reserve(entries.size());
            for (const auto& [guid, data] : entries)
                pairs.push_back(Value::Ref(AddPair(guid, data)));
            const std::uint32_t pairType = m_graph.AddType(SystemClass(names.pair));
            members.push_back(Value::Ref(m_graph.AddArray(pairType, count, pairs)));
        }
        m_graph.root = m_graph.AddClass(mapShape, members);
        return std::move(m_graph);
    }

private:
    Value String(const std::string& text) {
        if (!text.empty()) return Value::Ref(m_graph.AddString(text));
        if (!m_empty) m_empty = m_graph.AddString({});
        return Value::Ref(*m_empty);
    }

    std::uint32_t AddPair(const std::string& guid, const SaveData& data) {
        const Value key = String(guid);
        const Value fieldName = String(data.FieldName);
        const Value datum = DatumValue(data.Data);
        const Value record[] = {fieldName, datum};
        const Value pair[] = {key, Value::Ref(m_graph.AddClass(m_recordShape, record))};
        return m_graph.AddClass(m_pairShape, pair, true);
    }

    Value DatumValue(const Datum& datum) {
        return std::visit(
            [&](const auto& value) -> Value {
                using T = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<T, std::monostate>) {
                    return Value::Null();
                } else if constexpr (std::is_same_v<T, std::string>) {
                    return String(value);
                } else if constexpr (std::is_same_v<T, FloatArray>) {
                    return value ? FloatArrayValue(value) : Value::Null();
                } else if constexpr (std::is_same_v<T, ItemStateArray>) {
                    return value ? ItemStateArrayValue(value) : Value::Null();
                } else {
                    return Value::Of(nrbf::Primitive::Of(value));
                }
            },
            datum);
    }

    // The object already made for an array shared with an earlier record, if any.
    std::optional<std::uint32_t> Shared(const void* array) const {
        if (m_arrays.empty()) return std::nullopt;
        auto found = m_arrays.find(array);
        return found == m_arrays.end() ? std::nullopt : std::optional<std::uint32_t>(found->second);
    }

    Value FloatArrayValue(const FloatArray& floats) {
        if (auto index = Shared(floats.get())) return Value::Ref(*index);
        m_bits.clear();
        for (float f : *floats) m_bits.push_back(std::bit_cast<std::uint32_t>(f));
        const std::uint32_t index = m_graph.AddPrimitiveArray(m_singles, m_bits);
        Remember(floats.get(), index, floats.use_count());
        return Value::Ref(index);
    }

    Value ItemStateArrayValue(const ItemStateArray& items) {
        if (auto index = Shared(items.get())) return Value::Ref(*index);
        std::vector<Value> elements;
        elements.reserve(items->size());
        for (const InventorySystem::ItemState& state : *items) {
            const Value id = String(state.Id);
            const Value itemGuid = String(state.ItemGuid);
            const Value members[] = {id, itemGuid,
                                     Value::Of(nrbf::Primitive::Of(state.UsageCount))};
            elements.push_back(Value::Ref(m_graph.AddClass(m_itemShape, members)));
        }
        const std::uint32_t index =
            m_graph.AddArray(m_items, static_cast<std::int32_t>(items->size()), elements);
        Remember(items.get(), index, items.use_count());
        return Value::Ref(index);
    }

    // Only an array that something else holds too can come again (the table holds one
    // reference to each); a fresh array per record needs no remembering.
    void Remember(const void* array, std::uint32_t index, long holders) {
        if (holders > 1) m_arrays.emplace(array, index);
    }

    nrbf::Graph m_graph;
    std::uint32_t m_pairShape = 0, m_recordShape = 0, m_itemShape = 0, m_singles = 0, m_items = 0;
    std::optional<std::uint32_t> m_empty;
    std::unordered_map<const void*, std::uint32_t> m_arrays;
    std::vector<std::uint64_t> m_bits;
};

// ---- Reading ------------------------------------------------------------------------------------

struct Refusal {
    std::string message;
};

// The classes the game knows, and where their members are in one stream's metadata.
enum class Known : std::uint8_t { Other, Map, Comparer, Pair, Record, Item };

struct ShapeInfo {
    std::string name;  // without assembly qualifiers
    Known known = Known::Other;
    int members[4] = {-1, -1, -1, -1};  // by the order of kMembers[known]
};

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
    explicit Named(const char* name) : m_name(name) {}
    std::string operator()() const { return m_name; }

private:
    const char* m_name;
};

// Takes the graph as the game's table, refusing anything else.
class TableReader {
public:
    explicit TableReader(const nrbf::Graph& graph) : m_graph(graph) {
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
                if (!names[i].empty()) info.members[i] = shape.Find(names[i]);
            }
            m_shapes.push_back(std::move(info));
        }
    }

    void Read(SaveTable& table) {
        m_referrals.assign(m_graph.objects.size(), 0);
        for (const Value& value : m_graph.values) {
            if (value.kind == Value::Kind::Object && m_referrals[value.object] < 2)
                ++m_referrals[value.object];
        }

        const nrbf::Object& root = m_graph.objects[m_graph.root];
        if (root.kind != ObjectKind::Class) Refuse("unexpected root: {0}", Describe(root));
        if (KnownAs(root) != Known::Map) Refuse("unexpected class {0}", ClassName(root));
        RequireInt32(root, 0);
        RequireInt32(root, 1);
        const Value& comparer = Member(root, 2, Named("the map"));
        if (comparer.kind != Value::Kind::Object || KnownAs(Get(comparer)) != Known::Comparer) {
            Refuse("unexpected comparer {0}", Describe(comparer));
        }

        // A map without entries has no buckets (the writer leaves the entries out and says 0);
        // one with entries has at least as many buckets as entries. Anything else is a damaged
        // file, never an empty table.
        const std::int32_t hashSize =
            Member(root, 1, Named("the map")).primitive.As<std::int32_t>();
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
        if (hashSize < 0 || hashSize < Get(pairs).length) {
            Refuse("the map's HashSize is {0} for {1} entries", hashSize, Get(pairs).length);
        }
        table.Reserve(Get(pairs).count);
        for (const Value& element : m_graph.Values(Get(pairs))) {
            if (element.kind != Value::Kind::Object || KnownAs(Get(element)) != Known::Pair) {
                Refuse("unexpected map entry: {0}", Describe(element));
            }
            const nrbf::Object& pair = Get(element);
            const Value& key = Member(pair, 0, Named("a map entry"));
            if (key.kind != Value::Kind::Object || Get(key).kind != ObjectKind::String) {
                Refuse("unexpected key: {0}", Describe(key));
            }
            std::string guid(m_graph.Text(Get(key)));
            SaveData record = ReadRecord(Member(pair, 1, Named("a map entry")), guid);
            const std::size_t before = table.Size();
            table.Set(std::move(guid), std::move(record));
            if (table.Size() == before) Refuse("duplicate key \"{0}\"", m_graph.Text(Get(key)));
        }
    }

private:
    template <typename... Args>
    // The message quotes names and keys from the file: printable, on one line.
    [[noreturn]] static void Refuse(fmt::format_string<Args...> format, Args&&... args) {
        throw Refusal{lantern::Log::Printable(fmt::format(format, std::forward<Args>(args)...))};
    }

    const nrbf::Object& Get(const Value& value) const { return m_graph.objects[value.object]; }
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

    // A string member; none reads as empty. `owner` names the object for messages.
    template <typename Owner>
    std::string Text(const nrbf::Object& object, std::size_t which, const Owner& owner) const {
        const Value& value = Member(object, which, owner);
        if (value.kind == Value::Kind::Null) return {};
        if (value.kind != Value::Kind::Object || Get(value).kind != ObjectKind::String) {
            Refuse("unexpected {0} in {1}: {2}",
                   kMembers[static_cast<std::size_t>(KnownAs(object))][which], owner(),
                   Describe(value));
        }
        return std::string(m_graph.Text(Get(value)));
    }

    SaveData ReadRecord(const Value& value, const std::string& guid) {
        if (value.kind != Value::Kind::Object || KnownAs(Get(value)) != Known::Record) {
            Refuse("unexpected record for \"{0}\": {1}", guid, Describe(value));
        }
        const nrbf::Object& record = Get(value);
        const auto owner = [&] { return fmt::format("the record of \"{0}\"", guid); };
        SaveData data;
        data.FieldName = Text(record, 0, owner);
        data.Data = ReadDatum(Member(record, 1, owner), owner);
        return data;
    }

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
                default:
                    break;
            }
            Refuse("unexpected datum in {0}: {1}", owner(), Describe(value));
        }
        const nrbf::Object& object = Get(value);
        if (object.kind == ObjectKind::String) return std::string(m_graph.Text(object));
        if (object.kind == ObjectKind::PrimitiveArray &&
            m_graph.ElementType(object).primitive == PrimitiveType::Single) {
            return Shared(m_floatArrays, value.object, [&] {
                const std::span<const std::uint64_t> bits = m_graph.Bits(object);
                auto floats = std::make_shared<std::vector<float>>(bits.size());
                for (std::size_t i = 0; i < bits.size(); ++i) {
                    (*floats)[i] = std::bit_cast<float>(static_cast<std::uint32_t>(bits[i]));
                }
                return floats;
            });
        }
        if (object.kind == ObjectKind::Array) {
            const nrbf::TypeRef& type = m_graph.ElementType(object);
            if ((type.binaryType == BinaryType::Class ||
                 type.binaryType == BinaryType::SystemClass) &&
                nrbf::StripAssemblyNames(type.className) == kItemStateClass) {
                return Shared(m_itemArrays, value.object,
                              [&] { return ReadItemStates(object, owner); });
            }
        }
        Refuse("unexpected datum in {0}: {1}", owner(), Describe(value));
    }

    // The array datum of object `index`: one shared array for an object that several records
    // refer to, made once.
    template <typename Array, typename Make>
    Array Shared(std::unordered_map<std::uint32_t, Array>& made, std::uint32_t index,
                 const Make& make) {
        if (m_referrals[index] < 2) return make();
        auto [it, added] = made.emplace(index, nullptr);
        if (added) it->second = make();
        return it->second;
    }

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
            slot.Id = Text(state, 0, item);
            slot.ItemGuid = Text(state, 1, item);
            const Value& count = Member(state, 2, item);
            if (count.kind != Value::Kind::Primitive ||
                count.primitive.type != PrimitiveType::Int32) {
                Refuse("unexpected UsageCount in {0}: {1}", owner(), Describe(count));
            }
            slot.UsageCount = count.primitive.As<std::int32_t>();
            items->push_back(std::move(slot));
        }
        return items;
    }

    const nrbf::Graph& m_graph;
    std::vector<ShapeInfo> m_shapes;        // per shape of the stream
    std::vector<std::uint8_t> m_referrals;  // per object: how many values refer to it (0, 1, 2+)
    std::unordered_map<std::uint32_t, FloatArray> m_floatArrays;
    std::unordered_map<std::uint32_t, ItemStateArray> m_itemArrays;
};

}  // namespace

std::vector<std::uint8_t> WriteSaveFile(const SaveTable& table) {
    const nrbf::Graph graph = GraphBuilder().Build(table);
    std::vector<std::uint8_t> bytes;
    bytes.reserve(256 + table.Size() * 160);
    nrbf::WriteStream(graph, bytes);
    return bytes;
}

SaveReadResult ReadSaveFile(std::span<const std::uint8_t> bytes) {
    SaveReadResult result;
    nrbf::ReadResult stream = nrbf::ReadStream(bytes);
    if (!stream.ok) {
        result.status = SaveReadStatus::Malformed;
        result.error = std::move(stream.error);
        return result;
    }
    try {
        TableReader(stream.graph).Read(result.table);
    } catch (const Refusal& refusal) {
        result.status = SaveReadStatus::UnexpectedRoot;
        result.table.Clear();
        result.error = refusal.message;
        return result;
    }
    result.status = SaveReadStatus::Ok;
    return result;
}

}  // namespace Ferrowin::SavingSystem
