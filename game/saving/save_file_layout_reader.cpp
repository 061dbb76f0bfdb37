// The reader's fast path: a file in exactly the layout the writer makes (save_file_layout.h)
// read straight into the table, predicting every id and fixed run of bytes. Anything else (a
// foreign layout, damage, a truncation) is left to the general reader, which also words the
// errors.

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/data/nrbf_graph.h"
#include "game/saving/save_file_layout.h"

namespace Ferrowin::SavingSystem::layout {
namespace {

namespace nrbf = lantern::nrbf;
using nrbf::PrimitiveType;
using nrbf::RecordType;

// Thrown where the bytes leave the writer's layout.
struct NotInLayout {};

// Reads the stream's parts, bounds-checked.
class ByteSource {
public:
    explicit ByteSource(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    std::size_t Remaining() const { return m_bytes.size() - m_at; }

    std::uint8_t U8() {
        Need(1);
        return m_bytes[m_at++];
    }
    template <typename T>
    T Raw() {
        Need(sizeof(T));
        T value;
        // Copied rather than cast, as a value may start at any byte. The bytes are taken in host
        // order, so the host must be little-endian like the stream.
        std::memcpy(&value, m_bytes.data() + m_at, sizeof(T));
        m_at += sizeof(T);
        return value;
    }
    std::int32_t I32() { return Raw<std::int32_t>(); }
    // A count of items that each take at least `itemSize` bytes of what is left.
    std::size_t Count(std::size_t itemSize) {
        const std::int32_t count = I32();
        // Dividing what is left, instead of multiplying the count, cannot overflow. With 100 bytes
        // left and items of 19, a count of 5 passes and 6 is refused before anything is allocated
        // for it.
        if (count < 0 || static_cast<std::size_t>(count) > Remaining() / itemSize)
            throw NotInLayout{};
        return static_cast<std::size_t>(count);
    }
    void Bytes(void* out, std::size_t size) {
        Need(size);
        // An empty vector may give a null pointer, which memcpy must not get even for a size of 0.
        if (size != 0) std::memcpy(out, m_bytes.data() + m_at, size);
        m_at += size;
    }

    std::span<const std::uint8_t> Rest() const { return m_bytes.subspan(m_at); }
    void Skip(std::size_t size) {
        Need(size);
        m_at += size;
    }

    void Expect(std::uint8_t byte) {
        if (U8() != byte) throw NotInLayout{};
    }
    void Expect(RecordType record) { Expect(static_cast<std::uint8_t>(record)); }
    void ExpectI32(std::int32_t value) {
        if (I32() != value) throw NotInLayout{};
    }
    // Looks ahead without moving, so that Read can choose between the two forms of the map's
    // record.
    bool StartsWith(const std::vector<std::uint8_t>& block) const {
        return Remaining() >= block.size() &&
               std::equal(block.begin(), block.end(), m_bytes.begin() + Offset());
    }
    void Expect(const std::vector<std::uint8_t>& block) {
        if (!StartsWith(block)) throw NotInLayout{};
        m_at += block.size();
    }

    // The length in 7-bit groups (at most five), then the bytes.
    std::string_view LengthPrefixed() {
        // The lowest group comes first, and a set high bit means that another follows: AC 02 gives
        // 0x2C + (2 << 7) = 300. A sixth byte is refused, as its shift would be 35.
        std::uint32_t length = 0;
        for (int shift = 0;; shift += 7) {
            if (shift > 28) throw NotInLayout{};
            const std::uint8_t part = U8();
            length |= static_cast<std::uint32_t>(part & 0x7F) << shift;
            if ((part & 0x80) == 0) break;
        }
        Need(length);
        // The view points into the input bytes; a caller that keeps the text must copy it, as
        // InlineString does.
        const std::string_view text(reinterpret_cast<const char*>(m_bytes.data() + m_at), length);
        m_at += length;
        return text;
    }

private:
    std::ptrdiff_t Offset() const { return static_cast<std::ptrdiff_t>(m_at); }
    // Each move of m_at comes after this check or an equal one, so m_at never passes the end and
    // Remaining cannot wrap around.
    void Need(std::size_t size) const {
        if (Remaining() < size) throw NotInLayout{};
    }

    std::span<const std::uint8_t> m_bytes;
    std::size_t m_at = 0;
};

// Replays the writer's numbering with its own IdCounter and compares each id read with the one
// predicted. The phases must run in stream order, since each leaves work for the next: the pairs
// give the record ids, the records the pending arrays, and the arrays the pending items. A lookup
// left out or made out of turn would shift the ids predicted after it, and a good file would be
// turned away.
class LayoutReader {
public:
    explicit LayoutReader(std::span<const std::uint8_t> bytes, SaveTable& table)
        : m_in(bytes), m_bytes(bytes.size()), m_blocks(Literal()), m_table(table) {}

    void Read() {
        m_in.Expect(m_blocks.header);
        m_ids.Fresh();  // the map: 1
        const bool pairs = m_in.StartsWith(m_blocks.mapWithPairs);
        m_in.Expect(pairs ? m_blocks.mapWithPairs : m_blocks.mapWithoutPairs);
        m_in.I32();  // Version: any count of changes
        // The map took 1, so the comparer is 2 and the pairs array, if there is one, is 3. Both
        // ids are taken here, where the map refers to the objects, and not later where their
        // records stand.
        const std::int32_t comparerId = m_ids.Fresh();
        ExpectReference(comparerId);
        const std::int32_t hashSize = m_in.I32();
        const std::int32_t pairsId = pairs ? m_ids.Fresh() : 0;
        if (pairs) ExpectReference(pairsId);
        m_in.Expect(RecordType::SystemClassWithMembersAndTypes);
        m_in.ExpectI32(comparerId);
        m_in.Expect(m_blocks.comparer);
        if (pairs) {
            ReadPairs(pairsId, hashSize);
            ReadRecords();
            ReadArrays();
            ReadItems();
        } else if (hashSize != 0) {
            // A map without pairs has had no insertions, so its bucket count must be 0.
            throw NotInLayout{};
        }
        m_in.Expect(RecordType::MessageEnd);
    }

private:
    void ExpectReference(std::int32_t id) {
        m_in.Expect(RecordType::MemberReference);
        m_in.ExpectI32(id);
    }

    // A class record under `id`: with its metadata the first time (`metadata` 0), then by the
    // first one's id.
    void ExpectClass(RecordType withMembers, std::int32_t id, std::int32_t& metadata,
                     const std::vector<std::uint8_t>& block) {
        // The short form has neither member metadata nor a library id; it names the earlier record
        // that carried them. Each class therefore needs a `metadata` variable of its own, which
        // starts at 0 and lives as long as its records are being read.
        if (metadata != 0) {
            m_in.Expect(RecordType::ClassWithId);
            m_in.ExpectI32(id);
            m_in.ExpectI32(metadata);
            return;
        }
        metadata = id;
        m_in.Expect(withMembers);
        m_in.ExpectI32(id);
        m_in.Expect(block);
        // ReadPairs has set the library id by now, because the first pair is the first class
        // record to come through here.
        m_in.ExpectI32(m_libraryId);
    }

    // A string member that may be none: inline where first met, or the empty string again.
    std::optional<std::string> String() {
        const std::uint8_t code = m_in.U8();
        if (code == static_cast<std::uint8_t>(RecordType::ObjectNull)) return std::nullopt;
        if (code == static_cast<std::uint8_t>(RecordType::MemberReference)) {
            ExpectEmptyStringAgain(m_in.I32());
            return std::string();
        }
        if (code != static_cast<std::uint8_t>(RecordType::BinaryObjectString)) throw NotInLayout{};
        return InlineString();
    }

    // The rest of a string record.
    std::string InlineString() {
        // The id is checked only after the text is read, since the text decides which lookup the
        // writer made: a fresh object for a non-empty string, the shared token for the empty one.
        const std::int32_t id = m_in.I32();
        const std::string_view text = m_in.LengthPrefixed();
        if (!text.empty()) {
            // The first Lookup of the empty string returns true and sets m_emptyId. A second empty
            // string written inline gets false and is refused, because the writer would have used
            // a reference.
            if (id != m_ids.Fresh()) throw NotInLayout{};
        } else if (!m_ids.Lookup(IdCounter::kEmptyString, m_emptyId) || m_emptyId != id) {
            throw NotInLayout{};
        }
        return std::string(text);
    }

    void ExpectEmptyStringAgain(std::int32_t id) {
        if (m_emptyId == 0 || id != m_emptyId) throw NotInLayout{};
        // The result is not needed but the call is, since a repeated lookup can use up a count. If
        // the empty string has id 9 and is referred to at once, no count goes; if object 10 comes
        // between, the reference takes 11 and the next new object is 12.
        m_ids.Lookup(IdCounter::kEmptyString, m_emptyId);
    }

    // Reads the pairs array and makes one table entry per pair, its record still blank. The
    // smallest pair is 19 bytes: 9 for a class record by id (type, id, metadata id) and 5 for each
    // of two references.
    void ReadPairs(std::int32_t pairsId, std::int32_t hashSize) {
        m_in.Expect(RecordType::BinaryArray);
        m_in.ExpectI32(pairsId);
        m_in.Expect(static_cast<std::uint8_t>(nrbf::BinaryArrayType::Single));
        m_in.ExpectI32(1);  // rank
        // A pair takes at least a class record by id and two references.
        const std::size_t count = m_in.Count(19);
        // Each entry needs a bucket of its own to grow the map, so a bucket count below the pair
        // count cannot come from the writer.
        if (hashSize < 0 || static_cast<std::size_t>(hashSize) < count) throw NotInLayout{};
        m_in.Expect(m_blocks.pairType);
        m_table.Reserve(count);
        m_recordIds.reserve(count);
        std::int32_t metadata = 0;
        for (std::size_t i = 0; i < count; ++i) {
            // Value types written inline carry their count negated. In a file with two pairs and
            // non-empty keys, the first pair is -4, the library 5, its key 6 and its record 7; the
            // second pair is -8, its key 9 and its record 10.
            const std::int32_t inlineId = -m_ids.Inline();
            // The library record stands between the pairs array's header and the first pair, but
            // its id is counted after that pair's, so Inline must be called first.
            if (m_libraryId == 0) {
                m_libraryId = m_ids.Library();
                m_in.Expect(RecordType::BinaryLibrary);
                m_in.ExpectI32(m_libraryId);
                m_in.Expect(m_blocks.library);
            }
            ExpectClass(RecordType::SystemClassWithMembersAndTypes, inlineId, metadata,
                        m_blocks.pairClass);
            // A key is a string or the empty string again; a null key falls to the refusal below.
            const std::uint8_t code = m_in.U8();
            std::string key;
            if (code == static_cast<std::uint8_t>(RecordType::MemberReference)) {
                ExpectEmptyStringAgain(m_in.I32());
            } else if (code == static_cast<std::uint8_t>(RecordType::BinaryObjectString)) {
                key = InlineString();
            } else {
                throw NotInLayout{};
            }
            // Each pair must refer to a new record, whose id is kept until ReadRecords reaches it.
            // Two pairs sharing one record do not match the predicted id and are refused.
            m_recordIds.push_back(m_ids.Fresh());
            ExpectReference(m_recordIds.back());
            // Records are filled in when they come.
            const std::size_t before = m_table.Size();
            m_table.Set(std::move(key), SaveData{});
            // Setting a key that is already there leaves the size unchanged. Besides losing a
            // record, a duplicate would break the match between positions in m_recordIds and in
            // the table.
            if (m_table.Size() == before) throw NotInLayout{};  // a duplicate key
        }
    }

    // Fills in the entries made by ReadPairs, matching record i to table entry i. No entries are
    // added from here on.
    void ReadRecords() {
        std::int32_t metadata = 0;
        for (std::size_t i = 0; i < m_recordIds.size(); ++i) {
            ExpectClass(RecordType::ClassWithMembersAndTypes, m_recordIds[i], metadata,
                        m_blocks.recordClass);
            SaveData& data = m_table.RecordAt(i);
            // FieldName comes before Data in the stream, and both may take ids, so the two reads
            // cannot be swapped.
            data.FieldName = String();
            ReadDatum(i, data.Data);
        }
    }

    template <typename T>
    void Primitive(Datum& datum) {
        datum = m_in.Raw<T>();
    }

    // Nulls, strings and single primitives are stored at once. An array is only referred to here,
    // so its datum stays unset until ReadArrays.
    void ReadDatum(std::size_t entry, Datum& datum) {
        const std::uint8_t code = m_in.U8();
        switch (static_cast<RecordType>(code)) {
            case RecordType::ObjectNull:
                datum = std::monostate{};
                return;
            case RecordType::BinaryObjectString:
                datum = InlineString();
                return;
            case RecordType::MemberReference:
                Reference(entry, m_in.I32(), datum);
                return;
            case RecordType::MemberPrimitiveTyped:
                break;
            default:
                throw NotInLayout{};
        }
        // A typed primitive has a second byte for its kind, then the value. Primitives take no
        // object id, so the counter is left alone.
        switch (static_cast<PrimitiveType>(m_in.U8())) {
            case PrimitiveType::Boolean:
                datum = m_in.U8() != 0;
                return;
            case PrimitiveType::Int32:
                return Primitive<std::int32_t>(datum);
            case PrimitiveType::Int16:
                return Primitive<std::int16_t>(datum);
            case PrimitiveType::Int64:
                return Primitive<std::int64_t>(datum);
            case PrimitiveType::UInt32:
                return Primitive<std::uint32_t>(datum);
            case PrimitiveType::UInt64:
                return Primitive<std::uint64_t>(datum);
            case PrimitiveType::Single:
                return Primitive<float>(datum);
            case PrimitiveType::Double:
                return Primitive<double>(datum);
            case PrimitiveType::Char:
                datum = Char();
                return;
            default:
                throw NotInLayout{};
        }
    }

    char16_t Char() {
        // A char takes a varying number of bytes, so the decoder sees all that is left and reports
        // how many it used; 0 means that it could not decode one.
        const nrbf::DecodedChar decoded = nrbf::DecodeChar(m_in.Rest());
        if (decoded.size == 0) throw NotInLayout{};
        m_in.Skip(decoded.size);
        return static_cast<char16_t>(decoded.unit);
    }

    // A datum by reference: the empty string again, or an array, new (the next id) or met
    // before (an array two records hold). The array's kind is known only when it comes.
    void Reference(std::size_t entry, std::int32_t id, Datum& datum) {
        // Tested before the arrays, as the empty string shares their id space. While m_emptyId is
        // 0 no empty string has been met, and a reference to id 0 must not pass for one.
        if (m_emptyId != 0 && id == m_emptyId) {
            ExpectEmptyStringAgain(id);
            datum = std::string();
            return;
        }
        std::size_t array = 0;
        // A new array must have exactly the next count as its id. It is added with id 0, so that
        // the Lookup below sees it as unmet and gives it that count.
        if (id == m_ids.Next()) {
            array = m_arrays.size();
            m_arrays.push_back({0, static_cast<std::uint32_t>(entry)});
        } else {
            // Arrays are met in the order of their ids.
            const auto found = std::lower_bound(
                m_arrays.begin(), m_arrays.end(), id,
                [](const PendingArray& a, std::int32_t wanted) { return a.id < wanted; });
            // lower_bound finds the first id not below the wanted one, which may be a larger one,
            // so equality still has to be checked.
            if (found == m_arrays.end() || found->id != id) throw NotInLayout{};
            array = static_cast<std::size_t>(found - m_arrays.begin());
        }
        // Needed for known arrays too, because the counter may move. Say array 20 is met and the
        // next record holds it as well: with a null FieldName the lookup is a repeat and takes no
        // count, but with a new string 21 between, it takes 22 and the next object is 23.
        m_ids.Lookup(ArrayToken(array), m_arrays[array].id);
        // The first holder gets the array straight from ReadArrays; later holders wait in
        // m_sharedUses until the array exists.
        if (m_arrays[array].entry != entry) m_sharedUses.push_back({entry, array});
    }

    static IdCounter::Token ArrayToken(std::size_t array) {
        // Array tokens start at 2, clear of the counter's 0 for something else and 1 for the empty
        // string.
        return IdCounter::kEmptyString + 1 + array;
    }

    // Array records come in the order in which they were first referred to, which is the order of
    // m_arrays. Each goes to its first holder, and the record type tells primitives, strings and
    // items apart.
    void ReadArrays() {
        for (PendingArray& array : m_arrays) {
            Datum& datum = m_table.RecordAt(array.entry).Data;
            const std::uint8_t code = m_in.U8();
            if (code == static_cast<std::uint8_t>(RecordType::ArraySinglePrimitive)) {
                m_in.ExpectI32(array.id);
                datum = Primitives();
            } else if (code == static_cast<std::uint8_t>(RecordType::ArraySingleString)) {
                m_in.ExpectI32(array.id);
                datum = Strings();
            } else if (code == static_cast<std::uint8_t>(RecordType::BinaryArray)) {
                m_in.ExpectI32(array.id);
                m_in.Expect(static_cast<std::uint8_t>(nrbf::BinaryArrayType::Single));
                m_in.ExpectI32(1);  // rank
                // Each slot is a reference of 5 bytes, a type byte and an id.
                const std::size_t length = m_in.Count(5);
                m_in.Expect(m_blocks.itemType);
                m_in.ExpectI32(m_libraryId);
                // Made at its full length and never resized, because m_items keeps pointers to the
                // elements. Moving the shared pointer into the datum leaves the elements where
                // they are.
                auto items = std::make_shared<std::vector<InventorySystem::ItemState>>(length);
                for (InventorySystem::ItemState& item : *items) {
                    // Every slot must refer to a new item. A null slot, or an item held twice, is
                    // refused here.
                    m_items.push_back({m_ids.Fresh(), &item});
                    ExpectReference(m_items.back().id);
                }
                datum = std::move(items);
            } else {
                throw NotInLayout{};
            }
        }
        // Copying the datum copies its shared pointer, so the holders end up with one array. It is
        // done after the loop, when every first holder has its array; ItemState elements are still
        // blank then, and ReadItems fills them for all holders at once.
        for (const SharedUse& use : m_sharedUses)
            m_table.RecordAt(use.entry).Data = m_table.RecordAt(m_arrays[use.array].entry).Data;
    }

    // The rest of an array of primitives: its length, element type and elements.
    Datum Primitives() {
        const std::int32_t length = m_in.I32();
        switch (static_cast<PrimitiveType>(m_in.U8())) {
            case PrimitiveType::Boolean: {
                auto elements = std::make_shared<std::vector<bool>>(Length(length, 1));
                // std::vector<bool> has no plain array of bytes to copy into, so its elements are
                // set one by one.
                for (std::size_t i = 0; i < elements->size(); ++i) (*elements)[i] = m_in.U8() != 0;
                return elements;
            }
            case PrimitiveType::Int32:
                return Fixed<std::int32_t>(length);
            case PrimitiveType::Int16:
                return Fixed<std::int16_t>(length);
            case PrimitiveType::Int64:
                return Fixed<std::int64_t>(length);
            case PrimitiveType::UInt32:
                return Fixed<std::uint32_t>(length);
            case PrimitiveType::UInt64:
                return Fixed<std::uint64_t>(length);
            case PrimitiveType::Single:
                return Fixed<float>(length);
            case PrimitiveType::Double:
                return Fixed<double>(length);
            case PrimitiveType::Char:
                // A char takes at least one byte, which bounds the length before any decoding.
                return Chars(Length(length, 1));
            default:
                throw NotInLayout{};
        }
    }

    // An array length whose elements take at least `elementSize` bytes each.
    std::size_t Length(std::int32_t length, std::size_t elementSize) const {
        // The same bound as in ByteSource::Count, for a length that was read before the element
        // type told the element size.
        if (length < 0 || static_cast<std::size_t>(length) > m_in.Remaining() / elementSize)
            throw NotInLayout{};
        return static_cast<std::size_t>(length);
    }

    template <typename E>
    Datum Fixed(std::int32_t length) {
        // The length is checked before the allocation: with 100 bytes left, an array of 8-byte
        // elements may have at most 12.
        auto elements = std::make_shared<std::vector<E>>(Length(length, sizeof(E)));
        m_in.Bytes(elements->data(), elements->size() * sizeof(E));
        return elements;
    }

    // Char elements in UTF-8, a surrogate pair as one four-byte sequence.
    Datum Chars(std::size_t length) {
        auto units = std::make_shared<std::vector<char16_t>>();
        units->reserve(length);
        while (units->size() < length) {
            const nrbf::DecodedChars decoded = nrbf::DecodeCharsAt(m_in.Rest());
            // The length counts UTF-16 units, not characters: "A" and one surrogate pair make 3
            // units from 5 bytes. A pair that would start in the last slot is refused, so the
            // array cannot outgrow its length.
            if (decoded.size == 0 || decoded.count > length - units->size()) throw NotInLayout{};
            m_in.Skip(decoded.size);
            for (std::size_t i = 0; i < decoded.count; ++i)
                units->push_back(static_cast<char16_t>(decoded.units[i]));
        }
        return units;
    }

    // The rest of a String[]: strings where first met, the empty string again, runs of nones.
    Datum Strings() {
        const std::int32_t length = m_in.I32();
        // The bytes left cannot bound this length, as a run of nulls takes a few bytes whatever
        // its size. The limit comes from the whole stream instead: 1024 + 16 * 100 = 2624 elements
        // for a file of 100 bytes.
        if (length < 0 || static_cast<std::size_t>(length) > MaxArrayElements(m_bytes))
            throw NotInLayout{};
        auto texts = std::make_shared<std::vector<std::optional<std::string>>>();
        // Reserves no more than one element per byte left, so a large claimed length costs no
        // memory up front; longer runs of nulls make the vector grow.
        texts->reserve(std::min<std::size_t>(static_cast<std::size_t>(length), m_in.Remaining()));
        while (texts->size() < static_cast<std::size_t>(length)) {
            const std::size_t left = static_cast<std::size_t>(length) - texts->size();
            std::size_t nulls = 0;
            switch (static_cast<RecordType>(m_in.U8())) {
                case RecordType::BinaryObjectString:
                    // The `continue` goes on with the while loop and skips the null handling after
                    // the switch.
                    texts->emplace_back(InlineString());
                    continue;
                case RecordType::MemberReference:
                    ExpectEmptyStringAgain(m_in.I32());
                    texts->emplace_back(std::string());
                    continue;
                case RecordType::ObjectNull:
                    nulls = 1;
                    break;
                case RecordType::ObjectNullMultiple256:
                    nulls = m_in.U8();
                    break;
                case RecordType::ObjectNullMultiple:
                    // A negative count becomes 0 before the cast, which would otherwise make it
                    // huge; the check below then refuses it.
                    nulls = static_cast<std::size_t>(std::max(m_in.I32(), 0));
                    break;
                default:
                    throw NotInLayout{};
            }
            // An empty run would add nothing, and a run longer than what is left would overshoot
            // the length.
            if (nulls < 1 || nulls > left) throw NotInLayout{};
            texts->insert(texts->end(), nulls, std::nullopt);
        }
        return texts;
    }

    // Fills the elements through the pointers kept by ReadArrays. The item ids were all given out
    // there, so the strings met here take later ones.
    void ReadItems() {
        std::int32_t metadata = 0;
        for (const PendingItem& pending : m_items) {
            ExpectClass(RecordType::ClassWithMembersAndTypes, pending.id, metadata,
                        m_blocks.itemClass);
            // Id, ItemGuid and UsageCount are read in stream order; the two strings may take ids,
            // the count does not.
            pending.item->Id = String();
            pending.item->ItemGuid = String();
            pending.item->UsageCount = m_in.I32();
        }
    }

    // An array datum to come, and the record that met it first (which gets it).
    struct PendingArray {
        // 0 until Reference looks the array up, just after adding it.
        std::int32_t id;
        std::uint32_t entry;
    };
    // A later record holding the same array.
    struct SharedUse {
        std::size_t entry;
        std::size_t array;
    };
    struct PendingItem {
        std::int32_t id;
        // Points into the vector owned by the first holder's datum, so that datum must not be
        // replaced before ReadItems is done.
        InventorySystem::ItemState* item;
    };

    ByteSource m_in;
    // Kept for the length limit in Strings, which depends on the whole size and not on what is
    // left.
    std::size_t m_bytes;  // the stream's size
    const Blocks& m_blocks;
    IdCounter m_ids;
    // 0 until the first pair, which makes ReadPairs read the library record once.
    std::int32_t m_libraryId = 0;
    // 0 until the first empty string is met; from then on references to it must carry this id.
    std::int32_t m_emptyId = 0;
    SaveTable& m_table;
    std::vector<std::int32_t> m_recordIds;  // by entry
    std::vector<PendingArray> m_arrays;     // in the order first met (so by id)
    std::vector<SharedUse> m_sharedUses;
    std::vector<PendingItem> m_items;  // in the order first met
};

}  // namespace

// The table must be empty on entry, since records are matched to entries by position from 0. Only
// NotInLayout becomes false; other exceptions, such as a failed allocation, go on to the caller.
bool ReadInWritersLayout(std::span<const std::uint8_t> bytes, SaveTable& table) {
    try {
        LayoutReader(bytes, table).Read();
    } catch (const NotInLayout&) {
        return false;
    }
    return true;
}

}  // namespace Ferrowin::SavingSystem::layout
