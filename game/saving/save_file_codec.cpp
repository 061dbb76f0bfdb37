#include "game/saving/save_file_codec.h"

#include "engine/data/nrbf_graph.h"
#include "engine/data/nrbf_reader.h"
#include "engine/data/nrbf_writer.h"

#include <fmt/format.h>

#include <array>
#include <bit>
#include <climits>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <variant>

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
        n.pair = fmt::format("System.Collections.Generic.KeyValuePair`2[{0},{1}]", string, saveData);
        n.pairArray = n.pair + "[]";
        n.comparer = fmt::format("System.Collections.Generic.GenericEqualityComparer`1[{0}]", string);
        return n;
    }();
    return names;
}

// ---- The map's bookkeeping ----------------------------------------------------------------------

// The platform's hash map sizes its bucket table from this list of primes, growing a full table
// to the first listed prime at least twice its size (past the list: the next prime p with
// (p - 1) not a multiple of 101).
constexpr std::array<std::int32_t, 72> kPrimes = {
    3,       7,       11,      17,      23,      29,      37,      47,      59,      71,
    89,      107,     131,     163,     197,     239,     293,     353,     431,     521,
    631,     761,     919,     1103,    1327,    1597,    1931,    2333,    2801,    3371,
    4049,    4861,    5839,    7013,    8419,    10103,   12143,   14591,   17519,   21023,
    25229,   30293,   36353,   43627,   52361,   62851,   75431,   90523,   108631,  130363,
    156437,  187751,  225307,  270371,  324449,  389357,  467237,  560689,  672827,  807403,
    968897,  1162687, 1395263, 1674319, 2009191, 2411033, 2893249, 3471899, 4166287, 4999559,
    5999471, 7199369};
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
// single empty string), and an array shared by two records is one object.
class GraphBuilder {
public:
    nrbf::Graph Build(const SaveTable& table) {
        const WrittenNames& names = Names();
        const auto& entries = table.Entries();
        m_graph.AddLibrary(std::string(kSaveLibraryName));
        m_graph.objects.reserve(3 + entries.size() * 5);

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

        const std::uint32_t root = AddClass(mapShape, false);
        m_graph.root = root;
        const std::uint32_t comparerObject = AddClass(comparerShape, false);
        // A fresh map has been changed once per insertion.
        const auto count = static_cast<std::int32_t>(entries.size());
        std::vector<Value> members = {Value::Of(nrbf::Primitive::Of(count)), Value::Ref(comparerObject),
                                      Value::Of(nrbf::Primitive::Of(HashSize(entries.size())))};
        if (!entries.empty()) {
            nrbf::Object array;
            array.kind = ObjectKind::Array;
            array.length = count;
            array.elementType = SystemClass(names.pair);
            const std::uint32_t arrayObject = m_graph.AddObject(std::move(array));
            members.push_back(Value::Ref(arrayObject));
            std::vector<Value> pairs;
            pairs.reserve(entries.size());
            for (const auto& [guid, data] : entries) pairs.push_back(Value::Ref(AddPair(guid, data)));
            m_graph.objects[arrayObject].values = std::move(pairs);
        }
        m_graph.objects[root].values = std::move(members);
        return std::move(m_graph);
    }

private:
    std::uint32_t AddClass(std::uint32_t shape, bool valueType) {
        nrbf::Object object;
        object.shape = shape;
        object.valueType = valueType;
        return m_graph.AddObject(std::move(object));
    }

    Value String(const std::string& text) {
        if (text.empty()) {
            if (!m_empty) {
                nrbf::Object object;
                object.kind = ObjectKind::String;
                m_empty = m_graph.AddObject(std::move(object));
            }
            return Value::Ref(*m_empty);
        }
        nrbf::Object object;
        object.kind = ObjectKind::String;
        object.text = text;
        return Value::Ref(m_graph.AddObject(std::move(object)));
    }

    std::uint32_t AddPair(const std::string& guid, const SaveData& data) {
        const std::uint32_t pair = AddClass(m_pairShape, true);
        const std::uint32_t record = AddClass(m_recordShape, false);
        Value key = String(guid);
        m_graph.objects[pair].values = {key, Value::Ref(record)};
        Value fieldName = String(data.FieldName);
        Value datum = DatumValue(data.Data);
        m_graph.objects[record].values = {fieldName, datum};
        return pair;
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

    Value FloatArrayValue(const FloatArray& floats) {
        auto [it, added] = m_arrays.emplace(floats.get(), 0);
        if (!added) return Value::Ref(it->second);
        nrbf::Object array;
        array.kind = ObjectKind::PrimitiveArray;
        array.length = static_cast<std::int32_t>(floats->size());
        array.elementType = Primitive(PrimitiveType::Single);
        array.bits.reserve(floats->size());
        for (float f : *floats) array.bits.push_back(std::bit_cast<std::uint32_t>(f));
        it->second = m_graph.AddObject(std::move(array));
        return Value::Ref(it->second);
    }

    Value ItemStateArrayValue(const ItemStateArray& items) {
        auto [it, added] = m_arrays.emplace(items.get(), 0);
        if (!added) return Value::Ref(it->second);
        nrbf::Object array;
        array.kind = ObjectKind::Array;
        array.length = static_cast<std::int32_t>(items->size());
        array.elementType = OurClass(kItemStateClass);
        const std::uint32_t index = m_graph.AddObject(std::move(array));
        it->second = index;
        std::vector<Value> elements;
        elements.reserve(items->size());
        for (const InventorySystem::ItemState& state : *items) {
            const std::uint32_t object = AddClass(m_itemShape, false);
            Value id = String(state.Id);
            Value itemGuid = String(state.ItemGuid);
            m_graph.objects[object].values = {id, itemGuid, Value::Of(nrbf::Primitive::Of(state.UsageCount))};
            elements.push_back(Value::Ref(object));
        }
        m_graph.objects[index].values = std::move(elements);
        return Value::Ref(index);
    }

    nrbf::Graph m_graph;
    std::uint32_t m_pairShape = 0, m_recordShape = 0, m_itemShape = 0;
    std::optional<std::uint32_t> m_empty;
    std::unordered_map<const void*, std::uint32_t> m_arrays;
};

// ---- Reading ------------------------------------------------------------------------------------

struct Refusal {
    std::string message;
};

// Takes the graph as the game's table, refusing anything else.
class TableReader {
public:
    explicit TableReader(const nrbf::Graph& graph) : m_graph(graph) {
        m_classNames.reserve(graph.shapes.size());
        for (const nrbf::ClassShape& shape : graph.shapes) {
            m_classNames.push_back(nrbf::StripAssemblyNames(shape.name));
        }
    }

    void Read(SaveTable& table) {
        const nrbf::Object& root = m_graph.objects[m_graph.root];
        if (root.kind != ObjectKind::Class) Refuse("unexpected root: {0}", Describe(root));
        if (ClassName(root) != kMapClass) Refuse("unexpected class {0}", ClassName(root));
        RequireInt32(root, "Version");
        RequireInt32(root, "HashSize");
        const Value& comparer = Member(root, "Comparer", "the map");
        if (comparer.kind != Value::Kind::Object || ClassName(Get(comparer)) != kComparerClass) {
            Refuse("unexpected comparer {0}", Describe(comparer));
        }

        const int pairsAt = Shape(root).Find("KeyValuePairs");
        if (pairsAt < 0 || root.values[static_cast<std::size_t>(pairsAt)].kind == Value::Kind::Null) return;
        const Value& pairs = root.values[static_cast<std::size_t>(pairsAt)];
        if (pairs.kind != Value::Kind::Object || Get(pairs).kind != ObjectKind::Array) {
            Refuse("unexpected map entries: {0}", Describe(pairs));
        }
        std::unordered_set<std::string_view> keys;
        for (const Value& element : Get(pairs).values) {
            if (element.kind != Value::Kind::Object || ClassName(Get(element)) != kPairClass) {
                Refuse("unexpected map entry: {0}", Describe(element));
            }
            const nrbf::Object& pair = Get(element);
            const Value& key = Member(pair, "key", "a map entry");
            if (key.kind != Value::Kind::Object || Get(key).kind != ObjectKind::String) {
                Refuse("unexpected key: {0}", Describe(key));
            }
            const std::string& guid = Get(key).text;
            if (!keys.insert(guid).second) Refuse("duplicate key \"{0}\"", guid);
            table.Set(guid, ReadRecord(Member(pair, "value", "a map entry"), guid));
        }
    }

private:
    template <typename... Args>
    [[noreturn]] static void Refuse(fmt::format_string<Args...> format, Args&&... args) {
        throw Refusal{fmt::format(format, std::forward<Args>(args)...)};
    }

    const nrbf::Object& Get(const Value& value) const { return m_graph.objects[value.object]; }
    const nrbf::ClassShape& Shape(const nrbf::Object& object) const { return m_graph.shapes[object.shape]; }
    std::string_view ClassName(const nrbf::Object& object) const {
        return object.kind == ObjectKind::Class ? std::string_view(m_classNames[object.shape])
                                                : std::string_view();
    }

    // What a value is, for messages: "class X", "a string", "an array of Int32", "none", ...
    std::string Describe(const Value& value) const {
        switch (value.kind) {
            case Value::Kind::Null: return "none";
            case Value::Kind::Primitive: {
                const std::string_view name = nrbf::PrimitiveTypeName(value.primitive.type);
                return fmt::format("{0} {1}", name.starts_with("Int") ? "an" : "a", name);
            }
            case Value::Kind::Object: return Describe(Get(value));
        }
        return "?";
    }
    std::string Describe(const nrbf::Object& object) const {
        switch (object.kind) {
            case ObjectKind::Class: return fmt::format("class {0}", ClassName(object));
            case ObjectKind::String: return "a string";
            case ObjectKind::PrimitiveArray:
                return fmt::format("an array of {0}", nrbf::PrimitiveTypeName(object.elementType.primitive));
            case ObjectKind::Array: {
                const nrbf::TypeRef& type = object.elementType;
                if (type.binaryType == BinaryType::Class || type.binaryType == BinaryType::SystemClass) {
                    return fmt::format("an array of {0}", nrbf::StripAssemblyNames(type.className));
                }
                return type.binaryType == BinaryType::String ? "an array of strings" : "an array of objects";
            }
        }
        return "?";
    }

    const Value& Member(const nrbf::Object& object, std::string_view name, std::string_view owner) const {
        const int at = Shape(object).Find(name);
        if (at < 0) Refuse("{0} has no member {1}", owner, name);
        return object.values[static_cast<std::size_t>(at)];
    }

    void RequireInt32(const nrbf::Object& object, std::string_view name) const {
        const Value& value = Member(object, name, "the map");
        if (value.kind != Value::Kind::Primitive || value.primitive.type != PrimitiveType::Int32) {
            Refuse("unexpected map {0}: {1}", name, Describe(value));
        }
    }

    // A string member; none reads as empty.
    std::string Text(const nrbf::Object& object, std::string_view name, std::string_view owner) const {
        const Value& value = Member(object, name, owner);
        if (value.kind == Value::Kind::Null) return {};
        if (value.kind != Value::Kind::Object || Get(value).kind != ObjectKind::String) {
            Refuse("unexpected {0} in {1}: {2}", name, owner, Describe(value));
        }
        return Get(value).text;
    }

    SaveData ReadRecord(const Value& value, const std::string& guid) {
        if (value.kind != Value::Kind::Object || ClassName(Get(value)) != kSaveDataClass) {
            Refuse("unexpected record for \"{0}\": {1}", guid, Describe(value));
        }
        const nrbf::Object& record = Get(value);
        const std::string owner = fmt::format("the record of \"{0}\"", guid);
        SaveData data;
        data.FieldName = Text(record, "FieldName", owner);
        data.Data = ReadDatum(Member(record, "Data", owner), owner);
        return data;
    }

    Datum ReadDatum(const Value& value, const std::string& owner) {
        if (value.kind == Value::Kind::Null) return std::monostate{};
        if (value.kind == Value::Kind::Primitive) {
            const nrbf::Primitive& p = value.primitive;
            switch (p.type) {
                case PrimitiveType::Boolean: return p.As<bool>();
                case PrimitiveType::Int32: return p.As<std::int32_t>();
                case PrimitiveType::Int16: return p.As<std::int16_t>();
                case PrimitiveType::Int64: return p.As<std::int64_t>();
                case PrimitiveType::UInt32: return p.As<std::uint32_t>();
                case PrimitiveType::UInt64: return p.As<std::uint64_t>();
                case PrimitiveType::Single: return p.As<float>();
                case PrimitiveType::Double: return p.As<double>();
                case PrimitiveType::Char: return p.As<char16_t>();
                default: break;
            }
            Refuse("unexpected datum in {0}: {1}", owner, Describe(value));
        }
        const nrbf::Object& object = Get(value);
        if (object.kind == ObjectKind::String) return object.text;
        if (object.kind == ObjectKind::PrimitiveArray && object.elementType.primitive == PrimitiveType::Single) {
            auto [it, added] = m_floatArrays.emplace(value.object, nullptr);
            if (added) {
                it->second = std::make_shared<std::vector<float>>();
                it->second->reserve(object.bits.size());
                for (std::uint64_t bits : object.bits) {
                    it->second->push_back(std::bit_cast<float>(static_cast<std::uint32_t>(bits)));
                }
            }
            return it->second;
        }
        if (object.kind == ObjectKind::Array &&
            (object.elementType.binaryType == BinaryType::Class ||
             object.elementType.binaryType == BinaryType::SystemClass) &&
            nrbf::StripAssemblyNames(object.elementType.className) == kItemStateClass) {
            auto [it, added] = m_itemArrays.emplace(value.object, nullptr);
            if (added) it->second = ReadItemStates(object, owner);
            return it->second;
        }
        Refuse("unexpected datum in {0}: {1}", owner, Describe(value));
    }

    ItemStateArray ReadItemStates(const nrbf::Object& array, const std::string& owner) {
        auto items = std::make_shared<std::vector<InventorySystem::ItemState>>();
        items->reserve(array.values.size());
        for (const Value& element : array.values) {
            if (element.kind != Value::Kind::Object || ClassName(Get(element)) != kItemStateClass) {
                Refuse("unexpected element of the ItemState[] in {0}: {1}", owner, Describe(element));
            }
            const nrbf::Object& state = Get(element);
            InventorySystem::ItemState item;
            item.Id = Text(state, "Id", "an ItemState");
            item.ItemGuid = Text(state, "ItemGuid", "an ItemState");
            const Value& count = Member(state, "UsageCount", "an ItemState");
            if (count.kind != Value::Kind::Primitive || count.primitive.type != PrimitiveType::Int32) {
                Refuse("unexpected UsageCount in {0}: {1}", owner, Describe(count));
            }
            item.UsageCount = count.primitive.As<std::int32_t>();
            items->push_back(std::move(item));
        }
        return items;
    }

    const nrbf::Graph& m_graph;
    std::vector<std::string> m_classNames;  // per shape, without assembly qualifiers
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
