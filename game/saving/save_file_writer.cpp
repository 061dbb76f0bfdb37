// The save file's writer: the table straight to the stream's bytes, in the layout of
// save_file_layout.h.

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <climits>
#include <initializer_list>
#include <unordered_map>
#include <variant>

#include "engine/data/nrbf_graph.h"
#include "game/saving/save_file_codec.h"
#include "game/saving/save_file_layout.h"

namespace Ferrowin::SavingSystem {
namespace layout {
namespace {

namespace nrbf = lantern::nrbf;
using nrbf::BinaryType;
using nrbf::PrimitiveType;
using nrbf::RecordType;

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
// Doubling past this bound gives this value, as long as the table is still smaller than it; it
// fits in an int32, which is what HashSize returns.
constexpr std::int64_t kMaxPrimeArrayLength = 0x7FEFFFFD;

// Trial division by odd numbers up to the square root. The arithmetic is 64-bit, so divisor *
// divisor cannot overflow for the int32-range candidates GetPrime passes. It would report 1 as
// prime, but GetPrime only asks about numbers beyond the table.
bool IsPrime(std::int64_t candidate) {
    if ((candidate & 1) == 0) return candidate == 2;
    for (std::int64_t divisor = 3; divisor * divisor <= candidate; divisor += 2) {
        if (candidate % divisor == 0) return false;
    }
    return true;
}

// Picks the first listed prime that is not below `min`, so 0 gives 3 and 14 gives 17. Past the
// list it tries odd numbers from `min` up, and returns `min` itself if none below INT32_MAX fits.
std::int64_t GetPrime(std::int64_t min) {
    for (std::int32_t prime : kPrimes) {
        if (prime >= min) return prime;
    }
    for (std::int64_t i = min | 1; i < INT32_MAX; i += 2) {
        if (IsPrime(i) && (i - 1) % 101 != 0) return i;
    }
    return min;
}

}  // namespace

// Replays the growth of a map filled one entry at a time, since the result is the bucket count
// such a map ends with and not the smallest prime that fits. For 8 entries the size goes 3, then
// GetPrime(6) = 7, then GetPrime(14) = 17, although 11 would have been enough. An empty map has no
// buckets, hence 0.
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

// ---- Bytes --------------------------------------------------------------------------------------

namespace {

// Appends to a byte vector through a cursor: the vector is grown ahead in large steps (so a
// write is a bounds check and a copy) and cut to what was written at the end.
class ByteSink {
public:
    // Appends after whatever `out` already holds. The sink keeps a reference, so the vector must
    // outlive it and must not be resized by others meanwhile.
    ByteSink(std::vector<std::uint8_t>& out, std::size_t expected) : m_out(out), m_at(out.size()) {
        m_out.resize(m_at + expected);
    }
    // Until this runs the vector is longer than what was written, so its size and tail mean
    // nothing while the sink is alive.
    ~ByteSink() { m_out.resize(m_at); }
    ByteSink(const ByteSink&) = delete;
    ByteSink& operator=(const ByteSink&) = delete;

    void U8(std::uint8_t value) { *Room(1) = value; }
    void Code(RecordType record) { U8(static_cast<std::uint8_t>(record)); }
    void Code(BinaryType type) { U8(static_cast<std::uint8_t>(type)); }
    void Code(PrimitiveType type) { U8(static_cast<std::uint8_t>(type)); }
    // Copies the integer in the host's byte order, so the format's little-endian integers rely on
    // a little-endian host. memcpy is used because the cursor may stand at an unaligned address.
    void I32(std::int32_t value) { std::memcpy(Room(4), &value, 4); }
    void Bytes(const void* data, std::size_t size) {
        // An empty vector may have a null data pointer, which memcpy must not be given even for
        // zero bytes.
        if (size != 0) std::memcpy(Room(size), data, size);
    }
    void Bytes(const std::vector<std::uint8_t>& bytes) { Bytes(bytes.data(), bytes.size()); }
    // The length as 7-bit groups, low first, then the bytes.
    void LengthPrefixed(std::string_view text) {
        // Five groups of 7 bits cover a 32-bit length. A length of 300 becomes 0xAC 0x02: the low
        // seven bits with the continuation bit set, then 300 >> 7 = 2.
        std::uint8_t prefix[5];
        std::size_t used = 0;
        auto length = static_cast<std::uint32_t>(text.size());
        while (length >= 0x80) {
            prefix[used++] = static_cast<std::uint8_t>(length | 0x80);
            length >>= 7;
        }
        prefix[used++] = static_cast<std::uint8_t>(length);
        std::uint8_t* at = Room(used + text.size());
        std::memcpy(at, prefix, used);
        if (!text.empty()) std::memcpy(at + used, text.data(), text.size());
    }

private:
    // Claims `size` bytes at the cursor and returns where they start. The pointer holds only until
    // the next call, which may move the vector's storage. Growth at least doubles the vector, and
    // goes straight to the needed size when one block is larger than that.
    std::uint8_t* Room(std::size_t size) {
        if (m_at + size > m_out.size()) m_out.resize(std::max(m_out.size() * 2, m_at + size));
        std::uint8_t* at = m_out.data() + m_at;
        m_at += size;
        return at;
    }

    std::vector<std::uint8_t>& m_out;
    // The end of the written bytes; it never exceeds m_out.size(), and what lies beyond it is
    // spare room.
    std::size_t m_at;
};

// The platform's names of its classes as written, fully qualified.
struct WrittenNames {
    std::string map, pair, pairArray, comparer;
};

// Each type argument brings its own brackets and library name, so the map's name ends in a doubly
// bracketed list: `2[[key type, library],[value type, library]]. The names are nested text, so a
// change to one argument shows in all the names built from it.
WrittenNames MakeNames() {
    const std::string string = fmt::format("[System.String, {0}]", kCoreLibrary);
    const std::string saveData = fmt::format("[{0}, {1}]", kSaveDataClass, kSaveLibraryName);
    WrittenNames n;
    n.map = fmt::format("System.Collections.Generic.Dictionary`2[{0},{1}]", string, saveData);
    n.pair = fmt::format("System.Collections.Generic.KeyValuePair`2[{0},{1}]", string, saveData);
    n.pairArray = n.pair + "[]";
    n.comparer = fmt::format("System.Collections.Generic.GenericEqualityComparer`1[{0}]", string);
    return n;
}

// The bytes `write` appends.
template <typename Write>
std::vector<std::uint8_t> Block(const Write& write) {
    std::vector<std::uint8_t> bytes;
    {
        // The inner scope ends the sink before `bytes` is returned, which cuts off the unused part
        // of the 512 bytes.
        ByteSink out(bytes, 512);
        write(out);
    }
    return bytes;
}

// Builds the stretches of the stream that are the same for every table, so that FileWriter only
// copies them and fills in ids, counts and values between them. Several blocks stop just before an
// id that FileWriter must write next, so the end of a block and the code using it have to change
// together.
Blocks MakeBlocks() {
    const WrittenNames names = MakeNames();
    Blocks b;
    b.header = Block([](ByteSink& out) {
        out.Code(RecordType::SerializedStreamHeader);
        out.I32(1);   // the root's id
        out.I32(-1);  // header id
        out.I32(1);   // format version 1.0
        out.I32(0);
    });
    // Version (a fresh map has been changed once per insertion), Comparer, HashSize and, only
    // when there are records, KeyValuePairs.
    const auto map = [&](bool pairs) {
        return Block([&](ByteSink& out) {
            out.Code(RecordType::SystemClassWithMembersAndTypes);
            // The map's id is fixed here. It has to equal the root id in the header and the first
            // id FileWriter draws.
            out.I32(1);
            out.LengthPrefixed(names.map);
            out.I32(pairs ? 4 : 3);
            for (std::string_view member : {"Version", "Comparer", "HashSize"})
                out.LengthPrefixed(member);
            if (pairs) out.LengthPrefixed("KeyValuePairs");
            // All members' type codes come first, in member order; then the details follow in the
            // same order: Int32 for Version, the class name for Comparer, Int32 for HashSize and,
            // with pairs, the array's class name.
            out.Code(BinaryType::Primitive);
            out.Code(BinaryType::SystemClass);
            out.Code(BinaryType::Primitive);
            if (pairs) out.Code(BinaryType::SystemClass);
            out.Code(PrimitiveType::Int32);
            out.LengthPrefixed(names.comparer);
            out.Code(PrimitiveType::Int32);
            if (pairs) out.LengthPrefixed(names.pairArray);
        });
    };
    b.mapWithPairs = map(true);
    b.mapWithoutPairs = map(false);
    b.comparer = Block([&](ByteSink& out) {
        out.LengthPrefixed(names.comparer);
        // The comparer has no members, so its record ends with this count and no values follow.
        out.I32(0);
    });
    b.pairType = Block([&](ByteSink& out) {
        out.Code(BinaryType::SystemClass);
        out.LengthPrefixed(names.pair);
    });
    b.library = Block([](ByteSink& out) { out.LengthPrefixed(kSaveLibraryName); });
    b.pairClass = Block([&](ByteSink& out) {
        out.LengthPrefixed(names.pair);
        out.I32(2);
        out.LengthPrefixed("key");
        out.LengthPrefixed("value");
        out.Code(BinaryType::String);
        out.Code(BinaryType::Class);
        // The type details of "value" are a class name plus a library id. The name has to stay
        // last, because ClassRecord writes the id right after the block.
        out.LengthPrefixed(kSaveDataClass);
    });
    b.recordClass = Block([](ByteSink& out) {
        out.LengthPrefixed(kSaveDataClass);
        out.I32(2);
        out.LengthPrefixed("FieldName");
        out.LengthPrefixed("Data");
        out.Code(BinaryType::String);
        out.Code(BinaryType::Object);
    });
    b.itemClass = Block([](ByteSink& out) {
        out.LengthPrefixed(kItemStateClass);
        out.I32(3);
        out.LengthPrefixed("Id");
        out.LengthPrefixed("ItemGuid");
        out.LengthPrefixed("UsageCount");
        out.Code(BinaryType::String);
        out.Code(BinaryType::String);
        out.Code(BinaryType::Primitive);
        out.Code(PrimitiveType::Int32);
    });
    // Like the pair's "value" type, this is incomplete until the library id follows; the ItemState
    // overload of WriteArray adds it.
    b.itemType = Block([](ByteSink& out) {
        out.Code(BinaryType::Class);
        out.LengthPrefixed(kItemStateClass);
    });
    return b;
}

// Roughly the bytes the table's stream takes (a little more, so that it is mostly not grown).
std::size_t ExpectedSize(const SaveTable& table) {
    // The result is only a starting size for the sink. Too low an estimate costs a regrowth, too
    // high a one is cut off at the end, and neither changes the bytes written.
    std::size_t size = 2048;
    for (const auto& [guid, data] : table.Entries()) {
        size += 64 + guid.size() + (data.FieldName ? data.FieldName->size() : 0);
        std::visit(
            [&](const auto& value) {
                using T = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<T, std::string>) {
                    size += value.size();
                } else if constexpr (kIsArray<T>) {
                    if (!value) return;
                    using E = typename T::element_type::value_type;
                    if constexpr (std::is_same_v<E, InventorySystem::ItemState>) {
                        for (const InventorySystem::ItemState& item : *value) {
                            size += 48 + item.Id.value_or("").size() +
                                    item.ItemGuid.value_or("").size();
                        }
                    } else if constexpr (std::is_same_v<E, std::optional<std::string>>) {
                        for (const auto& text : *value) size += 12 + text.value_or("").size();
                    } else {
                        // For char16_t this allows three bytes per unit, the longest UTF-8 form of
                        // a single unit.
                        size += 32 + (sizeof(E) + 1) * value->size();
                    }
                }
            },
            data.Data);
    }
    return size;
}

// ---- The writer ---------------------------------------------------------------------------------

// Writes the table in the platform's layout (save_file_layout.h), with the ids its counter gives.
class FileWriter {
public:
    // Pending arrays and items are kept as pointers into the table, so the table must stay alive
    // and unchanged until Write returns.
    FileWriter(const SaveTable& table, std::vector<std::uint8_t>& out)
        : m_entries(table.Entries()), m_out(out, ExpectedSize(table)), m_blocks(Literal()) {}

    // Works breadth first: each stage writes references and queues the objects behind them for the
    // next one. WritePairs sets the library id and the record ids that WriteRecords needs,
    // WriteRecords queues the arrays, and WriteArrays queues the items. Ids are drawn as objects
    // are first met, so moving a step also changes the numbers in the stream. Ids and queues are
    // not reset, so a writer serves one call.
    void Write() {
        const auto count = static_cast<std::int32_t>(m_entries.size());
        const bool pairs = count > 0;
        m_out.Bytes(m_blocks.header);
        // The result is dropped because the map's block already contains the id, but the call must
        // stay so that the later ids follow on from it.
        m_ids.Fresh();  // the map: 1
        m_out.Bytes(pairs ? m_blocks.mapWithPairs : m_blocks.mapWithoutPairs);
        m_out.I32(count);
        // The comparer's id is drawn before the pair array's, matching the order in which the
        // map's members refer to them.
        const std::int32_t comparerId = m_ids.Fresh();
        Reference(comparerId);
        m_out.I32(HashSize(m_entries.size()));
        const std::int32_t pairsId = pairs ? m_ids.Fresh() : 0;
        if (pairs) Reference(pairsId);

        // Written directly and not through ClassRecord, which would append a library id that this
        // record does not have.
        m_out.Code(RecordType::SystemClassWithMembersAndTypes);
        m_out.I32(comparerId);
        m_out.Bytes(m_blocks.comparer);
        if (pairs) {
            WritePairs(pairsId);
            WriteRecords();
            WriteArrays();
            WriteItems();
        }
        m_out.Code(RecordType::MessageEnd);
    }

private:
    void Reference(std::int32_t id) {
        m_out.Code(RecordType::MemberReference);
        m_out.I32(id);
    }

    // A class record of the game's library: its metadata the first time (`metadata` 0), ending
    // with the library's id, then by the first one's id.
    void ClassRecord(RecordType withMembers, std::int32_t id, std::int32_t& metadata,
                     const std::vector<std::uint8_t>& block) {
        // `metadata` holds the id of the first record of the class, and 0 means there was none
        // yet. The test is against 0 and not for a positive number, because WritePairs passes
        // negated ids.
        if (metadata != 0) {
            m_out.Code(RecordType::ClassWithId);
            m_out.I32(id);
            m_out.I32(metadata);
            return;
        }
        metadata = id;
        m_out.Code(withMembers);
        m_out.I32(id);
        m_out.Bytes(block);
        // For a pair this id completes the type of its "value" member; for SaveData and ItemState
        // records it names the library of the class itself. Both stand directly after the block,
        // so one path serves all three.
        m_out.I32(m_libraryId);
    }

    // A string member that may be none.
    void String(const std::optional<std::string>& text) {
        if (text) {
            String(*text);
        } else {
            m_out.Code(RecordType::ObjectNull);
        }
    }

    // A string member: inline where first met, else a reference (only the empty string can be
    // met again).
    void String(const std::string& text) {
        // Two non-empty strings with equal text still get separate ids and are both written out in
        // full; texts are not compared. Only the empty string goes through Lookup, which tells
        // whether it must be written here and leaves its id in m_emptyId.
        bool first = true;
        std::int32_t id = 0;
        if (text.empty()) {
            first = m_ids.Lookup(IdCounter::kEmptyString, m_emptyId);
            id = m_emptyId;
        } else {
            id = m_ids.Fresh();
        }
        if (first) {
            m_out.Code(RecordType::BinaryObjectString);
            m_out.I32(id);
            m_out.LengthPrefixed(text);
        } else {
            Reference(id);
        }
    }

    void WritePairs(std::int32_t pairsId) {
        m_out.Code(RecordType::BinaryArray);
        m_out.I32(pairsId);
        m_out.U8(static_cast<std::uint8_t>(nrbf::BinaryArrayType::Single));
        m_out.I32(1);  // rank
        m_out.I32(static_cast<std::int32_t>(m_entries.size()));
        m_out.Bytes(m_blocks.pairType);
        m_recordIds.reserve(m_entries.size());
        std::int32_t metadata = 0;
        for (const auto& entry : m_entries) {
            // Pairs are written inside the array itself, so they take numbers from Inline,
            // negated, instead of Fresh. This one is drawn before the library's id, also for the
            // first pair.
            const std::int32_t inlineId = -m_ids.Inline();
            // The library record has to precede the first record that names its id, so it goes
            // between the array's header and the first pair. Later pairs, records and items reuse
            // the id.
            if (m_libraryId == 0) {
                m_libraryId = m_ids.Library();
                m_out.Code(RecordType::BinaryLibrary);
                m_out.I32(m_libraryId);
                m_out.Bytes(m_blocks.library);
            }
            ClassRecord(RecordType::SystemClassWithMembersAndTypes, inlineId, metadata,
                        m_blocks.pairClass);
            String(entry.first);
            // The record's id is fixed here, after the key's, though the record is written only by
            // WriteRecords. Entry i must match m_recordIds[i], so both loops have to run over the
            // entries in the same order.
            m_recordIds.push_back(m_ids.Fresh());
            Reference(m_recordIds.back());
        }
    }

    void WriteRecords() {
        std::int32_t metadata = 0;
        for (std::size_t i = 0; i < m_entries.size(); ++i) {
            const SaveData& data = m_entries[i].second;
            ClassRecord(RecordType::ClassWithMembersAndTypes, m_recordIds[i], metadata,
                        m_blocks.recordClass);
            String(data.FieldName);
            WriteDatum(data.Data);
        }
    }

    template <typename T>
    void Primitive(PrimitiveType type, T value) {
        // "Data" is declared as Object, so a primitive has to carry its own type code here, unlike
        // an Int32 member whose type the class block already states.
        m_out.Code(RecordType::MemberPrimitiveTyped);
        m_out.Code(type);
        // The value's size in memory is its size in the stream, so T must have the exact width of
        // the primitive type. That is why a bool arrives as a uint8 of 0 or 1.
        m_out.Bytes(&value, sizeof value);
    }

    void WriteDatum(const Datum& datum) {
        std::visit(
            [&](const auto& value) {
                using T = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<T, std::monostate>) {
                    m_out.Code(RecordType::ObjectNull);
                } else if constexpr (std::is_same_v<T, bool>) {
                    Primitive(PrimitiveType::Boolean, static_cast<std::uint8_t>(value ? 1 : 0));
                } else if constexpr (std::is_same_v<T, char16_t>) {
                    // A char takes a varying number of bytes, so it cannot go through Primitive,
                    // which copies a fixed size.
                    m_out.Code(RecordType::MemberPrimitiveTyped);
                    m_out.Code(PrimitiveType::Char);
                    Char(value);
                } else if constexpr (std::is_same_v<T, std::string>) {
                    String(value);
                } else if constexpr (kIsArray<T>) {
                    if (value) {
                        // The holder count lets Array skip the lookup for an array that only this
                        // datum owns. A null array is written as ObjectNull and uses no id.
                        Array(datum, value.get(), value.use_count());
                    } else {
                        m_out.Code(RecordType::ObjectNull);
                    }
                } else {
                    Primitive(nrbf::Primitive::Of(value).type, value);
                }
            },
            datum);
    }

    void Char(char16_t unit) {
        std::uint8_t bytes[3];
        m_out.Bytes(bytes, nrbf::EncodeChar(unit, bytes));
    }

    // A reference to an array datum, written later in the order first met. Only an array that
    // something else holds too can come again (the table holds one reference to each), so only
    // those are remembered.
    void Array(const Datum& datum, const void* array, long holders) {
        std::int32_t id = 0;
        bool first = true;
        if (holders > 1) {
            // A new address gets a slot holding 0, which Lookup fills; a known one yields the id
            // given before. With two records sharing one array, the first queues it and the second
            // writes only the reference. Addresses can serve as keys because the table keeps the
            // arrays alive during the write.
            std::int32_t& known = m_sharedIds.try_emplace(array, 0).first->second;
            first = m_ids.Lookup(reinterpret_cast<IdCounter::Token>(array), known);
            id = known;
        } else {
            id = m_ids.Fresh();
        }
        if (first) m_arrays.push_back({&datum, id});
        Reference(id);
    }

    void WriteArrays() {
        // Array queues only non-null arrays, so the dereference below needs no check. The
        // compile-time test is there because the visitor must also compile for the kinds that are
        // not arrays.
        for (const PendingArray& pending : m_arrays) {
            std::visit(
                [&](const auto& value) {
                    if constexpr (kIsArray<std::decay_t<decltype(value)>>)
                        WriteArray(pending.id, *value);
                },
                *pending.datum);
        }
    }

    void WriteArray(std::int32_t id, const std::vector<InventorySystem::ItemState>& items) {
        m_out.Code(RecordType::BinaryArray);
        m_out.I32(id);
        m_out.U8(static_cast<std::uint8_t>(nrbf::BinaryArrayType::Single));
        m_out.I32(1);  // rank
        m_out.I32(static_cast<std::int32_t>(items.size()));
        m_out.Bytes(m_blocks.itemType);
        // Completes the element type begun by the itemType block.
        m_out.I32(m_libraryId);
        for (const InventorySystem::ItemState& item : items) {
            // Only references go into the array; the items wait in m_items, so every array is
            // written before the first ItemState record. Each element gets its own id, even if its
            // content equals another's.
            m_items.push_back({&item, m_ids.Fresh()});
            Reference(m_items.back().id);
        }
    }

    // Strings where first met; runs of nones folded as the platform folds them.
    void WriteArray(std::int32_t id, const std::vector<std::optional<std::string>>& texts) {
        m_out.Code(RecordType::ArraySingleString);
        m_out.I32(id);
        m_out.I32(static_cast<std::int32_t>(texts.size()));
        // The loop has no step of its own: the string branch advances by one and the run of nones
        // by its length.
        for (std::size_t at = 0; at < texts.size();) {
            if (texts[at]) {
                String(*texts[at++]);
                continue;
            }
            std::size_t nulls = 0;
            while (at < texts.size() && !texts[at]) ++nulls, ++at;
            // A run of "a", none, none, none, "b" gives the string, ObjectNullMultiple256 with 3,
            // then the string. One none has its own shorter record, 2 to 255 fit the one-byte
            // count, and from 256 on the count takes four bytes. A run that reaches the end of the
            // array is written too.
            if (nulls == 1) {
                m_out.Code(RecordType::ObjectNull);
            } else if (nulls < 256) {
                m_out.Code(RecordType::ObjectNullMultiple256);
                m_out.U8(static_cast<std::uint8_t>(nulls));
            } else {
                m_out.Code(RecordType::ObjectNullMultiple);
                m_out.I32(static_cast<std::int32_t>(nulls));
            }
        }
    }

    template <typename E>
    void WriteArray(std::int32_t id, const std::vector<E>& elements) {
        m_out.Code(RecordType::ArraySinglePrimitive);
        m_out.I32(id);
        // This counts elements, not bytes; for chars it is the number of UTF-16 units, whatever
        // their encoded length.
        m_out.I32(static_cast<std::int32_t>(elements.size()));
        m_out.Code(nrbf::detail::PrimitiveTypeOf<E>());
        // std::vector<bool> may pack its elements as bits and offers no data() to copy from, so
        // each one is written as a byte.
        if constexpr (std::is_same_v<E, bool>) {
            for (bool b : elements) m_out.U8(b ? 1 : 0);
        } else if constexpr (std::is_same_v<E, char16_t>) {
            // Units are encoded step by step because one character may span two of them; `taken`
            // tells how many the last step used, and the buffer has room for the four bytes of
            // such a pair.
            const std::span<const std::uint16_t> units(
                reinterpret_cast<const std::uint16_t*>(elements.data()), elements.size());
            for (std::size_t at = 0; at < units.size();) {
                std::uint8_t bytes[4];
                std::size_t taken = 0;
                m_out.Bytes(bytes, nrbf::EncodeCharsAt(units.subspan(at), bytes, taken));
                at += taken;
            }
        } else {
            m_out.Bytes(elements.data(), elements.size() * sizeof(E));
        }
    }

    void WriteItems() {
        // One metadata id serves the items of all arrays: the first item in the queue carries the
        // class description, and the others refer to it.
        std::int32_t metadata = 0;
        for (const PendingItem& pending : m_items) {
            ClassRecord(RecordType::ClassWithMembersAndTypes, pending.id, metadata,
                        m_blocks.itemClass);
            String(pending.item->Id);
            String(pending.item->ItemGuid);
            // Written without a type code, since the itemClass block declares this member as
            // Int32.
            m_out.I32(pending.item->UsageCount);
        }
    }

    struct PendingArray {
        const Datum* datum;  // the first record's, holding the array
        std::int32_t id;
    };
    struct PendingItem {
        const InventorySystem::ItemState* item;
        std::int32_t id;
    };

    const std::vector<std::pair<std::string, SaveData>>& m_entries;
    ByteSink m_out;
    const Blocks& m_blocks;
    IdCounter m_ids;
    // 0 until WritePairs draws the id, which is before any record or array that uses it.
    std::int32_t m_libraryId = 0;
    std::int32_t m_emptyId = 0;
    std::vector<std::int32_t> m_recordIds;  // by entry
    std::vector<PendingArray> m_arrays;     // array data in the order first met
    std::vector<PendingItem> m_items;       // ItemState records in the order first met
    // The id by array address, kept only for arrays with more than one holder.
    std::unordered_map<const void*, std::int32_t> m_sharedIds;
};

}  // namespace

// Built on the first call and shared by all writers after that; initialization of a local static
// is thread-safe, and the reference stays valid until the program ends.
const Blocks& Literal() {
    static const Blocks blocks = MakeBlocks();
    return blocks;
}

}  // namespace layout

void WriteSaveFile(const SaveTable& table, std::vector<std::uint8_t>& out) {
    // Replaces earlier content but normally keeps the capacity, so a caller that reuses its buffer
    // saves allocations.
    out.clear();
    // The writer is a temporary: it is destroyed at the end of this statement, and only then does
    // its sink cut `out` to the finished stream. A named writer would delay that to the end of its
    // scope.
    layout::FileWriter(table, out).Write();
}

std::vector<std::uint8_t> WriteSaveFile(const SaveTable& table) {
    std::vector<std::uint8_t> bytes;
    WriteSaveFile(table, bytes);
    return bytes;
}

}  // namespace Ferrowin::SavingSystem
