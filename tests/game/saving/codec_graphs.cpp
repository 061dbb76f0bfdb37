/*
 * Builds the save tables that the codec tests write, read and exchange with the reference peer,
 * and compares two tables exactly. The graph functions fill a table from fixed values, so repeated
 * calls give equal content in new arrays. Array identity is part of that content: records share an
 * array only where one pointer is set twice. PeerGraphs gives the graphs their names, and
 * CompareTables checks records first and sharing second, returning a text for the first
 * difference.
 */
#include "codec_graphs.h"

#include <fmt/format.h>

#include <bit>
#include <limits>

namespace Ferrowin::SavingSystem::test {
namespace {

using InventorySystem::ItemState;

// Each call makes a new array. To have two records share one, keep the returned pointer and set it
// in both, as ItemsGraph does.
FloatArray Floats(std::vector<float> values) {
    return std::make_shared<std::vector<float>>(std::move(values));
}
ItemStateArray Items(std::vector<ItemState> values) {
    return std::make_shared<std::vector<ItemState>>(std::move(values));
}
ItemState Empty() { return {}; }
// Takes the bit pattern, not the number: Single(1u) is the smallest denormal, not 1.0. This fixes
// NaN payloads and the sign of zero exactly.
float Single(std::uint32_t bits) { return std::bit_cast<float>(bits); }
double Double(std::uint64_t bits) { return std::bit_cast<double>(bits); }

// A text that may be none, for messages.
std::string Quote(const std::optional<std::string>& text) {
    // An absent text gives a bare null, while the text "null" gets quotes and an empty text shows
    // as a pair of quotes, so the three stay distinct.
    return text ? fmt::format("\"{}\"", *text) : std::string("null");
}

// One value with exact bits, for messages.
std::string ShowValue(float f) { return fmt::format("0x{:08x}", std::bit_cast<std::uint32_t>(f)); }
// Bits rather than decimals, because == treats 0.0 and -0.0 as equal and a NaN as unequal to
// itself. Negative zero shows as 0x8000000000000000.
std::string ShowValue(double d) {
    return fmt::format("0x{:016x}", std::bit_cast<std::uint64_t>(d));
}
// Shown as a number, so a nul or half of a surrogate pair is still readable in a message.
std::string ShowValue(char16_t unit) {
    return fmt::format("U+{:04X}", static_cast<unsigned>(unit));
}
std::string ShowValue(bool b) { return b ? "true" : "false"; }
std::string ShowValue(const std::string& text) { return fmt::format("\"{}\"", text); }
std::string ShowValue(const std::optional<std::string>& text) { return Quote(text); }
std::string ShowValue(const ItemState& item) {
    return fmt::format("({} {} {})", Quote(item.Id), Quote(item.ItemGuid), item.UsageCount);
}
// Serves the plain integer kinds. bool and char16_t also satisfy the constraint, but their
// non-template overloads are preferred.
template <typename I>
requires std::is_integral_v<I> std::string ShowValue(I value) { return fmt::format("{}", value); }

// Shows a datum with exact bits, for messages.
std::string Show(const Datum& datum) {
    return std::visit(
        [&](const auto& value) -> std::string {
            using T = std::decay_t<decltype(value)>;
            // The kind name leads, so an Int32 3 and an Int64 3 give different texts and
            // CompareTables tells them apart.
            std::string out = DatumKindName(datum);
            if constexpr (kIsArray<T>) {
                // A null array pointer is not followed; the text is then the kind name alone, as
                // it is for an empty array.
                if (value) {
                    for (const auto& element : *value) out += " " + ShowValue(element);
                }
            } else if constexpr (!std::is_same_v<T, std::monostate>) {
                out += " " + ShowValue(value);
            }
            return out;
        },
        datum);
}

// The array a datum holds, or none.
const void* ArrayIn(const Datum& datum) {
    // Gives the address only, for identity checks. As void pointers, arrays of different element
    // types can be compared, and a datum without an array gives null.
    return std::visit(
        [](const auto& value) -> const void* {
            if constexpr (kIsArray<std::decay_t<decltype(value)>>) {
                return value.get();
            } else {
                return nullptr;
            }
        },
        datum);
}

}  // namespace

// Scalars at the edges of their ranges plus the first array kinds. The cases are those a lossy
// path would alter: extreme integers, signed zeros, denormals, infinities and NaNs with a payload.
SaveTable KindsGraph() {
    SaveTable t;
    t.Set("k-bool-true", {"Door.IsOpen", true});
    t.Set("k-bool-false", {"Door.IsLocked", false});
    t.Set("k-int32-min", {"Counter.Min", std::numeric_limits<std::int32_t>::min()});
    t.Set("k-int32", {"InventoryUI._selectedSlot", std::int32_t{3}});
    t.Set("k-int16", {"Test.Short", std::int16_t{-32768}});
    t.Set("k-int64", {"Test.Long", std::numeric_limits<std::int64_t>::min()});
    t.Set("k-uint32", {"Test.UInt", std::numeric_limits<std::uint32_t>::max()});
    t.Set("k-uint64", {"Test.ULong", std::numeric_limits<std::uint64_t>::max()});
    t.Set("k-single", {"Test.Float", 1.5f});
    t.Set("k-single-tenth", {"Test.Tenth", 0.1f});
    t.Set("k-single-neg-zero", {"Test.NegZero", Single(0x80000000u)});
    // A quiet NaN whose lowest bit is set; a codec that replaced it with the standard NaN would
    // lose that bit.
    t.Set("k-single-nan-payload", {"Test.NaN", Single(0x7FC00001u)});
    t.Set("k-single-inf", {"Test.Inf", std::numeric_limits<float>::infinity()});
    t.Set("k-single-neg-inf", {"Test.NegInf", -std::numeric_limits<float>::infinity()});
    t.Set("k-single-denormal", {"Test.Tiny", Single(1u)});
    t.Set("k-single-max", {"Test.Max", std::numeric_limits<float>::max()});
    t.Set("k-double", {"Test.Double", 0.1});
    t.Set("k-double-nan-payload", {"Test.DoubleNaN", Double(0xFFF8000000000005ull)});
    t.Set("k-double-denormal", {"Test.DoubleTiny", Double(1ull)});
    t.Set("k-double-neg-zero", {"Test.DoubleNegZero", Double(0x8000000000000000ull)});
    t.Set("k-char", {"Test.Char", u'x'});
    // In UTF-8 this character takes two bytes and the euro sign below takes three, so characters
    // vary in stored width.
    t.Set("k-char-cyrillic", {"Test.CharZhe", u'\u0416'});
    t.Set("k-char-euro", {"Test.CharEuro", u'\u20AC'});
    t.Set("k-char-nul", {"Test.CharNul", u'\0'});
    t.Set("k-string", {"Test.String", std::string("hello")});
    t.Set("k-null", {"Test.Nothing", std::monostate{}});
    t.Set("k-vector3", {"Crate.SaveableParameters.Position", Floats({1, 2, 3})});
    t.Set("k-vector2", {"Test.Vector2", Floats({-0.5f, 0.25f})});
    t.Set("k-quaternion",
          {"Crate.SaveableParameters.Rotation", Floats({0, 0.70710677f, 0, 0.70710677f})});
    t.Set("k-floats-empty", {"Test.NoFloats", Floats({})});
    t.Set(
        "k-items",
        {"Inventory._savedItems",
         Items(
             {{"key_red", "3f2a9c1e-0000-4000-8000-000000000001", 1}, Empty(), Empty(), Empty()})});
    return t;
}

// Texts whose byte and character counts differ, in keys, field names and data. The first value has
// 11 characters but 20 bytes. An empty field name and an absent one are separate records, since
// they must not be merged.
SaveTable StringsGraph() {
    SaveTable t;
    t.Set("s-cyrillic", {"Дверь.Открыта", std::string("Привет, мир")});
    t.Set("ключ-кириллица", {"Шкаф.Замок", std::string("ёЁ")});
    t.Set("s-empty-data", {"Test.Empty", std::string()});
    t.Set("s-empty-field", {"", std::string("no field name")});
    t.Set("s-emoji", {"Test.Emoji", std::string("\xF0\x9F\x94\x91 key")});
    t.Set("s-long", {"Test.Long", std::string(200, 'a')});
    std::string be;
    // 10000 two-byte letters make a text of 20000 bytes.
    for (int i = 0; i < 10000; ++i) be += "б";
    t.Set("s-very-long", {"Test.VeryLong", be});
    t.Set("s-escapes", {"Test.Escapes", std::string("quote \" backslash \\ tab \t line\nend")});
    t.Set("s-null-field", {std::nullopt, std::string("no field name at all")});
    return t;
}

SaveTable ItemsGraph() {
    SaveTable t;
    ItemStateArray shared = Items({{"knife", "a-1", 2}, Empty()});
    FloatArray position = Floats({4, 5, 6});
    t.Set("i-slots", {"Inventory._savedItems",
                      Items({Empty(), {"key_blue", "b-2", 3}, Empty(), {"хлеб", "c-3", 0}})});
    // Four empty slots here and an array of no slots in the next record: the length has to survive
    // even when no slot holds an item.
    t.Set("i-all-empty", {"Inventory._savedItems", Items({Empty(), Empty(), Empty(), Empty()})});
    t.Set("i-none", {"Inventory._savedItems", Items({})});
    // The same pointer goes into this record and the next, so a reader must give both one array,
    // not two equal copies.
    t.Set("i-shared-a", {"A.items", shared});
    t.Set("i-shared-b", {"B.items", shared});
    // No FieldName between two references to one array: the second lookup repeats the first.
    t.Set("i-shared-c", {std::nullopt, shared});
    // Each text of an item can be absent on its own, whatever the usage count says.
    t.Set("i-null-texts", {"Inventory._savedItems", Items({{std::nullopt, "d-4", 1},
                                                           {"axe", std::nullopt, 0},
                                                           {std::nullopt, std::nullopt, 0}})});
    t.Set("i-position-a", {"A.SaveableParameters.Position", position});
    t.Set("i-position-b", {"B.SaveableParameters.Position", position});
    return t;
}

// Does for any element type what Floats and Items do for theirs. Callers name E, because a braced
// list alone could not tell it.
template <typename E>
ArrayOf<E> Of(std::vector<E> values) {
    return std::make_shared<std::vector<E>>(std::move(values));
}

SaveTable ArraysGraph() {
    using Text = std::optional<std::string>;
    SaveTable t;
    const Int32Array shared = Of<std::int32_t>({7, -7});
    t.Set("a-bool", {"A.Flags", Of<bool>({true, false, true})});
    t.Set("a-int32", {"A.Ints", Of<std::int32_t>({std::numeric_limits<std::int32_t>::min(), -1, 0,
                                                  std::numeric_limits<std::int32_t>::max()})});
    t.Set("a-int16", {"A.Shorts", Of<std::int16_t>({-32768, 0, 32767})});
    t.Set("a-int64", {"A.Longs", Of<std::int64_t>({std::numeric_limits<std::int64_t>::min(), 1,
                                                   std::numeric_limits<std::int64_t>::max()})});
    t.Set("a-uint32", {"A.UInts", Of<std::uint32_t>({0, 0xFFFFFFFFu})});
    t.Set("a-uint64", {"A.ULongs", Of<std::uint64_t>({0, ~std::uint64_t{0}})});
    // Double takes bits here too: a NaN with payload 0x123, negative zero from the top bit, the
    // smallest denormal, and then 1.5 as a plain value.
    t.Set("a-double", {"A.Doubles", Of<double>({Double(0x7FF8000000000123), Double(1ull << 63),
                                                Double(1), 1.5})});
    // A surrogate pair is two elements, stored as one four-byte sequence.
    t.Set("a-char", {"A.Chars", Of<char16_t>({u'a', u'\u00e9', u'\u20ac', 0xD83D, 0xDE00, u'z'})});
    // Mixes a single null, a run of two nulls and empty texts, so nulls must be counted correctly
    // and kept apart from "".
    t.Set("a-string",
          {"A.Texts", Of<Text>({"a", std::nullopt, "", std::nullopt, std::nullopt, "Ж", ""})});
    // 300 nulls and then one text at index 300: a run of nulls too long for a one-byte count.
    std::vector<Text> sparse(301);
    sparse[300] = "end";
    t.Set("a-sparse", {"A.Sparse", Of<Text>(std::move(sparse))});
    t.Set("a-no-bools", {"A.NoFlags", Of<bool>({})});
    t.Set("a-no-texts", {"A.NoTexts", Of<Text>({})});
    t.Set("a-shared-1", {"B.Ints", shared});
    t.Set("a-shared-2", {"C.Ints", shared});
    return t;
}

SaveTable ThousandGraph() { return MixedGraph(1000); }

// Everything derives from the index, so the same count always gives the same table. A count of
// zero gives an empty one.
SaveTable MixedGraph(int records) {
    SaveTable t;
    for (int i = 0; i < records; ++i) {
        // The index fills the first eight digits, which keeps the keys unique; record 1 ends in
        // 000000001eef, which is 7919. Widening before the multiplication keeps a large index from
        // overflowing int.
        const std::string guid =
            fmt::format("{:08x}-0000-4000-8000-{:012x}", i, static_cast<std::int64_t>(i) * 7919);
        const std::string field = fmt::format("Object{}.Member{}", i, i % 7);
        Datum data;
        // Holds for 100, 350, 600 and 850 among a thousand records. It is tested before the
        // switch, where these would have been bools.
        if (i % 250 == 100) {
            data = Items({{fmt::format("item{}", i), guid, i % 5}, Empty(), Empty(), Empty()});
        } else {
            const auto f = static_cast<float>(i);
            // The last digit picks the kind: record 12 is the float 3.0, record 30 is true and
            // record 10 is false.
            switch (i % 10) {
                case 0:
                    data = i % 3 == 0;
                    break;
                case 1:
                    data = std::int32_t{i * 37 - 5000};
                    break;
                case 2:
                    data = f * 0.25f;
                    break;
                case 3:
                    data = Floats({f, f + 0.5f, -f});
                    break;
                case 4:
                    data = fmt::format("value {}", i);
                    break;
                case 5:
                    data = i / 3.0;
                    break;
                case 6:
                    // Widened first, since even record 6 gives 6000000042, beyond 32 bits.
                    data = std::int64_t{i} * 1000000007;
                    break;
                case 7:
                    data = Floats({0, 0, 0, 1});
                    break;
                case 8:
                    data = std::monostate{};
                    break;
                default:
                    // Last digit 9: record 9 gives -491 and record 999 gives 499. The value fits
                    // Int16 up to index 33267.
                    data = static_cast<std::int16_t>(i - 500);
                    break;
            }
        }
        t.Set(guid, {field, data});
    }
    return t;
}

const std::vector<NamedGraph>& PeerGraphs() {
    // Holds functions rather than tables, so each build() gives fresh arrays. Tests use the names
    // as file names and pass them to the peer, so renaming a graph affects both.
    static const std::vector<NamedGraph> graphs = {{"kinds", KindsGraph},
                                                   {"strings", StringsGraph},
                                                   {"items", ItemsGraph},
                                                   {"arrays", ArraysGraph},
                                                   {"empty", [] { return SaveTable(); }},
                                                   {"thousand", ThousandGraph}};
    return graphs;
}

// Returns an empty text when the tables match. Records are compared by position, so a changed
// order counts as a difference.
std::string CompareTables(const SaveTable& expected, const SaveTable& actual) {
    const auto& e = expected.Entries();
    const auto& a = actual.Entries();
    // With the sizes known to be equal, one index is valid in both tables below.
    if (e.size() != a.size()) return fmt::format("{} records, expected {}", a.size(), e.size());
    for (std::size_t i = 0; i < e.size(); ++i) {
        if (e[i].first != a[i].first)
            return fmt::format("record {} has key \"{}\", expected \"{}\"", i, a[i].first,
                               e[i].first);
        const std::string& key = e[i].first;
        if (e[i].second.FieldName != a[i].second.FieldName) {
            return fmt::format("\"{}\": FieldName {}, expected {}", key,
                               Quote(a[i].second.FieldName), Quote(e[i].second.FieldName));
        }
        // Comparing the shown texts compares kinds, exact bits and array contents, but not the
        // arrays' addresses, which differ between two tables.
        const std::string want = Show(e[i].second.Data);
        const std::string got = Show(a[i].second.Data);
        if (want != got) return fmt::format("\"{}\": {}, expected {}", key, got, want);
    }
    // Second pass, over pairs of records: two that share an array in the expected table must share
    // one in the actual table, and two that do not must not. Addresses are only compared within
    // one table. The three i-shared records, for example, give three sharing pairs.
    for (std::size_t i = 0; i < e.size(); ++i) {
        const void* mine = ArrayIn(e[i].second.Data);
        // A record without an array has nothing to share; without this skip, two scalars would
        // both give null and look shared.
        if (!mine) continue;
        for (std::size_t j = i + 1; j < e.size(); ++j) {
            const bool expectShared = mine == ArrayIn(e[j].second.Data);
            const bool shared = ArrayIn(a[i].second.Data) == ArrayIn(a[j].second.Data);
            if (expectShared != shared) {
                return fmt::format("\"{}\" and \"{}\" {} one array", e[i].first, e[j].first,
                                   shared ? "share" : "do not share");
            }
        }
    }
    return {};
}

}  // namespace Ferrowin::SavingSystem::test
