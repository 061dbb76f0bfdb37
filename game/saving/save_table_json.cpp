/*
 * Converts a SaveTable to JSON text and back. Writing appends to one string: SaveTableToJson walks
 * the entries in table order, and AppendDatum chooses the form of each value from the type its
 * variant holds. Reading parses the text into a tree, which Record, DatumOf and the readers for
 * the single kinds check and convert; they report bad input by throwing BadJson through Refuse,
 * and SaveTableFromJson turns that into an error text and an empty table. A second pass over the
 * same text collects the top-level keys, because the tree's sorted objects lose the order of the
 * records.
 */
#include "game/saving/save_table_json.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <type_traits>
#include <variant>

namespace Ferrowin::SavingSystem {
namespace {

// Parsed records keep their keys sorted (a tree: the order-keeping object type finds each key by
// a linear search, so a table of n records took n² steps); the records' own order comes from
// TopLevelKeys.
using Json = nlohmann::json;

// ---- Writing ------------------------------------------------------------------------------------

void AppendString(std::string& out, std::string_view text) {
    // The dump adds quotes and escapes, keeps non-ASCII text as UTF-8 and stays on one line. The
    // replace handler puts U+FFFD in place of invalid UTF-8; the default handler would throw out
    // of the writer.
    out += Json(std::string(text)).dump(-1, ' ', false, Json::error_handler_t::replace);
}

// A text that may be none: null for none.
void AppendTextOrNull(std::string& out, const std::optional<std::string>& text) {
    if (text) {
        AppendString(out, std::string_view(*text));
    } else {
        out += "null";
    }
}

// The shortest text that reads back to the same bits ("1.5", "1", "1e-45"); -0 as "-0.0", since
// a JSON reader takes "-0" for the integer 0.
template <typename F>
void AppendFloat(std::string& out, F value) {
    // NaN and the infinities have no JSON number form, so they go out as strings that Real
    // recognises. A NaN's sign is dropped with its payload.
    if (std::isnan(value)) {
        out += "\"NaN\"";
        return;
    }
    if (std::isinf(value)) {
        out += value > 0 ? "\"Infinity\"" : "\"-Infinity\"";
        return;
    }
    // Both zeros compare equal to 0, so signbit has to tell them apart.
    if (value == 0 && std::signbit(value)) {
        out += "-0.0";
        return;
    }
    // The shortest form of a float or double takes far fewer than 64 characters, so the result's
    // error code needs no check. to_chars writes no terminator, hence the append by range.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

// Writes one UTF-16 unit as a JSON string, encoding it as one to three UTF-8 bytes. For example
// 0x20AC takes the last branch: 0xE0 | 2, 0x80 | 0x02 and 0x80 | 0x2C give E2 82 AC. Char does the
// reverse.
void AppendChar(std::string& out, char16_t unit) {
    if (unit >= 0xD800 && unit <= 0xDFFF) {  // a lone surrogate has no UTF-8 form
        out += fmt::format("\"\\u{0:04x}\"", static_cast<unsigned>(unit));
        return;
    }
    std::string utf8;
    if (unit < 0x80) {
        utf8 += static_cast<char>(unit);
    } else if (unit < 0x800) {
        utf8 += static_cast<char>(0xC0 | (unit >> 6));
        utf8 += static_cast<char>(0x80 | (unit & 0x3F));
    } else {
        utf8 += static_cast<char>(0xE0 | (unit >> 12));
        utf8 += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
        utf8 += static_cast<char>(0x80 | (unit & 0x3F));
    }
    AppendString(out, utf8);
}

// An array element as its kind's datum shows (a Char that is a surrogate, which has no text of
// its own, as its number).
void AppendElement(std::string& out, bool value) { out += value ? "true" : "false"; }
void AppendElement(std::string& out, float value) { AppendFloat(out, value); }
void AppendElement(std::string& out, double value) { AppendFloat(out, value); }
void AppendElement(std::string& out, char16_t unit) {
    // 0xD800 goes out as 55296 without quotes; CharElement takes an unsigned number back as the
    // unit.
    if (unit >= 0xD800 && unit <= 0xDFFF) {
        out += fmt::format("{0}", static_cast<unsigned>(unit));
    } else {
        AppendChar(out, unit);
    }
}
void AppendElement(std::string& out, const std::optional<std::string>& text) {
    AppendTextOrNull(out, text);
}
// Writes all three members even when a text is none, because Item refuses an object that lacks one
// of them.
void AppendElement(std::string& out, const InventorySystem::ItemState& item) {
    out += "{\"Id\": ";
    AppendTextOrNull(out, item.Id);
    out += ", \"ItemGuid\": ";
    AppendTextOrNull(out, item.ItemGuid);
    // In the format string the doubled brace stands for one literal closing brace, which ends the
    // object.
    out += fmt::format(", \"UsageCount\": {0}}}", item.UsageCount);
}
// bool and char16_t are integral too, but their plain overloads win over a template on an equal
// match, so they keep their own forms.
template <typename I>
requires std::is_integral_v<I>
void AppendElement(std::string& out, I value) { out += fmt::format("{0}", value); }

// The kind name written as the key is what DatumOf compares with on reading, so a name changed in
// DatumKindName has to change there as well.
void AppendDatum(std::string& out, const Datum& datum) {
    if (std::holds_alternative<std::monostate>(datum)) {
        out += "null";
        return;
    }
    out += "{\"";
    out += DatumKindName(datum);
    out += "\": ";
    std::visit(
        [&](const auto& value) {
            using T = std::decay_t<decltype(value)>;
            // Never reached, as null was handled above, but visit instantiates the lambda for
            // every alternative and monostate would otherwise land in the formatting branch at the
            // end.
            if constexpr (std::is_same_v<T, std::monostate>) {
            } else if constexpr (std::is_same_v<T, bool>) {
                out += value ? "true" : "false";
            } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
                AppendFloat(out, value);
            } else if constexpr (std::is_same_v<T, char16_t>) {
                AppendChar(out, value);
            } else if constexpr (std::is_same_v<T, std::string>) {
                AppendString(out, value);
            } else if constexpr (kIsArray<T>) {
                out += '[';
                // A null array pointer is written as [], so it reads back as an empty array, not
                // as null.
                if (value) {
                    for (std::size_t i = 0; i < value->size(); ++i) {
                        if (i > 0) out += ", ";
                        AppendElement(out, (*value)[i]);
                    }
                }
                out += ']';
            } else {
                out += fmt::format("{0}", value);
            }
        },
        datum);
    out += '}';
}

// ---- Reading ------------------------------------------------------------------------------------

struct BadJson {
    // Says what is wrong but not where. The place is put in front on the way up: Record adds
    // "Data: " and SaveTableFromJson adds the record's key.
    std::string message;
};

// Being noreturn, it can end a function that returns a value, and code after a failed check may
// rely on the check having held.
template <typename... Args>
[[noreturn]] void Refuse(fmt::format_string<Args...> format, Args&&... args) {
    throw BadJson{fmt::format(format, std::forward<Args>(args)...)};
}

// Reads a whole number that must fit I. For Int16, 70000 exceeds 32767 and is refused; for UInt32,
// -1 takes the signed branch and fails against the minimum 0.
template <typename I>
I Integer(const Json& json, const char* kind) {
    // The parser stores non-negative integers as unsigned and negative ones as signed.
    // is_number_integer is true for both, so the unsigned test must come first, or values above
    // the Int64 maximum would be read wrongly.
    if (json.is_number_unsigned()) {
        const auto value = json.get<std::uint64_t>();
        if (value <= static_cast<std::uint64_t>(std::numeric_limits<I>::max()))
            return static_cast<I>(value);
        Refuse("{0} is out of range for {1}", value, kind);
    }
    if (json.is_number_integer()) {
        const auto value = json.get<std::int64_t>();
        // The upper bound is compared as unsigned so that it also holds for UInt64. A negative
        // value must skip that comparison, since the cast would turn it into a huge number.
        if (value >= static_cast<std::int64_t>(std::numeric_limits<I>::min()) &&
            (value < 0 || static_cast<std::uint64_t>(value) <=
                              static_cast<std::uint64_t>(std::numeric_limits<I>::max()))) {
            return static_cast<I>(value);
        }
        Refuse("{0} is out of range for {1}", value, kind);
    }
    // Also reached by 5.0 and 1e3, which parse as floating point, and by integers too large for 64
    // bits, which the parser turns into doubles.
    Refuse("{0} is not a whole number for {1}", json.dump(), kind);
}

// A number, or "NaN", "Infinity", "-Infinity".
double Real(const Json& json, const char* kind) {
    // Integers count as well: the writer prints 1.0 as 1, which the parser stores as an integer.
    if (json.is_number()) return json.get<double>();
    if (json.is_string()) {
        const std::string& text = json.get_ref<const std::string&>();
        if (text == "NaN") return std::numeric_limits<double>::quiet_NaN();
        if (text == "Infinity") return std::numeric_limits<double>::infinity();
        if (text == "-Infinity") return -std::numeric_limits<double>::infinity();
    }
    Refuse("{0} is not a number for {1}", json.dump(), kind);
}

// The float a Single's text stands for. The text was read as the double nearest to it; narrowing
// that double could, in a rare tie, miss the float whose shortest text it is, so the float's
// neighbours are tried too: the right one prints as a text that reads back as the same double.
float Single(const Json& json) {
    const double value = Real(json, "Single");
    // NaN and the infinities convert directly; the range check below would refuse an infinity.
    if (!std::isfinite(value)) return static_cast<float>(value);
    constexpr double kMax = std::numeric_limits<float>::max();
    const double limit = kMax + std::ldexp(1.0, 103);  // FLT_MAX plus half its last place
    // A value exactly on the limit would round to infinity, so it is refused too.
    if (std::fabs(value) >= limit) Refuse("{0} is out of range for Single", json.dump());
    // From FLT_MAX up to the limit the nearest float is FLT_MAX; the cast in that branch supplies
    // just the sign. The case is a real one: the shortest text of FLT_MAX, 3.4028235e+38, is a
    // double slightly above it.
    const float narrowed =
        std::fabs(value) > kMax
            ? std::copysign(std::numeric_limits<float>::max(), static_cast<float>(value))
            : static_cast<float>(value);
    const float inf = std::numeric_limits<float>::infinity();
    // The plain narrowing comes first and usually matches: 0.1 narrows to a float that prints as
    // 0.1 again. Next to FLT_MAX a neighbour is infinite and is skipped.
    for (float candidate :
         {narrowed, std::nextafter(narrowed, -inf), std::nextafter(narrowed, inf)}) {
        if (!std::isfinite(candidate)) continue;
        char buffer[64];
        const auto printed = std::to_chars(buffer, buffer + sizeof buffer, candidate);
        double back = 0;
        std::from_chars(buffer, printed.ptr, back);
        if (back == value) return candidate;
    }
    // Text with more digits than a float needs, such as 0.123456789, matches no candidate and gets
    // the ordinary rounding.
    return narrowed;
}

// Decodes a string that holds exactly one character of one to three UTF-8 bytes. Continuation
// bytes are not checked here because the parser already refuses malformed UTF-8.
char16_t Char(const Json& json) {
    if (!json.is_string()) Refuse("{0} is not a string for Char", json.dump());
    const std::string& text = json.get_ref<const std::string&>();
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    std::uint32_t unit = 0;
    std::size_t size = 0;
    if (!text.empty() && bytes[0] < 0x80) {
        unit = bytes[0];
        size = 1;
    } else if (text.size() >= 2 && (bytes[0] & 0xE0) == 0xC0) {
        unit = ((bytes[0] & 0x1Fu) << 6) | (bytes[1] & 0x3Fu);
        size = 2;
    } else if (text.size() >= 3 && (bytes[0] & 0xF0) == 0xE0) {
        unit = ((bytes[0] & 0x0Fu) << 12) | ((bytes[1] & 0x3Fu) << 6) | (bytes[2] & 0x3Fu);
        size = 3;
    }
    // size, not unit, marks success, since U+0000 is a valid Char. It stays 0 for an empty string
    // and for a four-byte character, which would need two units; for "ab" it is 1 against a length
    // of 2.
    if (size == 0 || size != text.size())
        Refuse("{0} is not one UTF-16 character for Char", json.dump());
    return static_cast<char16_t>(unit);
}

// The result refers into json, so it must not outlive that node.
const std::string& Text(const Json& json, const char* what) {
    if (!json.is_string()) Refuse("{0}: {1} is not a string", what, json.dump());
    return json.get_ref<const std::string&>();
}

// A text or null (none).
std::optional<std::string> TextOrNone(const Json& json, const char* what) {
    if (json.is_null()) return std::nullopt;
    if (!json.is_string()) Refuse("{0}: {1} is neither a string nor null", what, json.dump());
    return json.get<std::string>();
}

const Json& Array(const Json& json, const char* kind) {
    if (!json.is_array()) Refuse("{0} is not an array for {1}", json.dump(), kind);
    return json;
}

InventorySystem::ItemState Item(const Json& json) {
    if (!json.is_object()) Refuse("{0} is not an ItemState object", json.dump());
    InventorySystem::ItemState item;
    // Presence is tracked by flags because the values cannot show it: null is a legal Id and 0 a
    // legal UsageCount.
    bool id = false, itemGuid = false, count = false;
    for (const auto& [key, value] : json.items()) {
        if (key == "Id") {
            item.Id = TextOrNone(value, "Id");
            id = true;
        } else if (key == "ItemGuid") {
            item.ItemGuid = TextOrNone(value, "ItemGuid");
            itemGuid = true;
        } else if (key == "UsageCount") {
            item.UsageCount = Integer<std::int32_t>(value, "Int32");
            count = true;
        } else {
            Refuse("unexpected ItemState member \"{0}\"", key);
        }
    }
    if (!id || !itemGuid || !count)
        Refuse("an ItemState needs \"Id\", \"ItemGuid\" and \"UsageCount\"");
    return item;
}

bool Boolean(const Json& json) {
    if (!json.is_boolean()) Refuse("{0} is not true or false for Boolean", json.dump());
    return json.get<bool>();
}

// Fits Integer to the one-argument form ArrayDatum calls. The kind name comes from a datum of the
// element type, so errors name the element's kind and not the array's.
template <typename I>
I IntegerOf(const Json& json) {
    return Integer<I>(json, DatumKindName(Datum(I{})));
}

// Gives Real the one-argument form that ArrayDatum needs.
double Double(const Json& json) { return Real(json, "Double"); }

// A Char as its text, or (as a surrogate is shown) its number.
char16_t CharElement(const Json& json) {
    // Any unit is accepted as a number, not just a surrogate: 65 reads as "A", while 65536 is out
    // of range.
    if (json.is_number_unsigned()) return Integer<char16_t>(json, "Char");
    return Char(json);
}

std::optional<std::string> TextElement(const Json& json) { return TextOrNone(json, "String[]"); }

// An array of E from a JSON array, each element read by `element`.
template <typename E>
Datum ArrayDatum(const Json& json, const std::string& kind, E (*element)(const Json&)) {
    // The datum shares ownership of this new vector. A bad element throws out of the loop and the
    // partly filled vector is released.
    auto elements = std::make_shared<std::vector<E>>();
    for (const Json& item : Array(json, kind.c_str())) elements->push_back(element(item));
    return elements;
}

Datum DatumOf(const Json& json) {
    if (json.is_null()) return std::monostate{};
    // Exactly one member is required, so both {} and {"Int32": 1, "Int16": 2} are refused rather
    // than one kind being picked.
    if (!json.is_object() || json.size() != 1) {
        Refuse("{0} is neither null nor an object of one kind", json.dump());
    }
    const std::string& kind = json.begin().key();
    const Json& value = json.begin().value();
    // Kind names must match exactly, including case. A new kind needs a line here as well as a
    // form in AppendDatum.
    if (kind == "Boolean") return Boolean(value);
    if (kind == "Int32") return Integer<std::int32_t>(value, "Int32");
    if (kind == "Int16") return Integer<std::int16_t>(value, "Int16");
    if (kind == "Int64") return Integer<std::int64_t>(value, "Int64");
    if (kind == "UInt32") return Integer<std::uint32_t>(value, "UInt32");
    if (kind == "UInt64") return Integer<std::uint64_t>(value, "UInt64");
    if (kind == "Single") return Single(value);
    if (kind == "Double") return Real(value, "Double");
    if (kind == "Char") return Char(value);
    if (kind == "String") return Text(value, "String");
    if (kind == "Single[]") return ArrayDatum<float>(value, kind, Single);
    if (kind == "ItemState[]") return ArrayDatum<InventorySystem::ItemState>(value, kind, Item);
    if (kind == "Boolean[]") return ArrayDatum<bool>(value, kind, Boolean);
    if (kind == "Int32[]") return ArrayDatum<std::int32_t>(value, kind, IntegerOf<std::int32_t>);
    if (kind == "Int16[]") return ArrayDatum<std::int16_t>(value, kind, IntegerOf<std::int16_t>);
    if (kind == "Int64[]") return ArrayDatum<std::int64_t>(value, kind, IntegerOf<std::int64_t>);
    if (kind == "UInt32[]") return ArrayDatum<std::uint32_t>(value, kind, IntegerOf<std::uint32_t>);
    if (kind == "UInt64[]") return ArrayDatum<std::uint64_t>(value, kind, IntegerOf<std::uint64_t>);
    if (kind == "Double[]") return ArrayDatum<double>(value, kind, Double);
    if (kind == "Char[]") return ArrayDatum<char16_t>(value, kind, CharElement);
    if (kind == "String[]") return ArrayDatum<std::optional<std::string>>(value, kind, TextElement);
    Refuse("unknown kind \"{0}\"", kind);
}

// Accepts the two members in either order and refuses others, so a misspelt name is an error and
// not a silent loss.
SaveData Record(const Json& json) {
    if (!json.is_object()) Refuse("{0} is not an object", json.dump());
    SaveData record;
    // Flags again, since null is a legal value for both members.
    bool fieldName = false, data = false;
    for (const auto& [key, value] : json.items()) {
        if (key == "FieldName") {
            record.FieldName = TextOrNone(value, "FieldName");
            fieldName = true;
        } else if (key == "Data") {
            try {
                record.Data = DatumOf(value);
            } catch (BadJson& bad) {
                // Caught by reference and rethrown with a bare throw, so the same exception goes
                // on with the longer message.
                bad.message = "Data: " + bad.message;
                throw;
            }
            data = true;
        } else {
            Refuse("unexpected member \"{0}\"", key);
        }
    }
    if (!fieldName || !data) Refuse("a record needs \"FieldName\" and \"Data\"");
    return record;
}

}  // namespace

// An entry becomes a line such as "a1": {"FieldName": "Box.Count", "Data": {"Int32": 5}}, indented
// by two spaces.
std::string SaveTableToJson(const SaveTable& table) {
    if (table.Empty()) return "{}\n";
    std::string out = "{\n";
    const auto& entries = table.Entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        out += "  ";
        AppendString(out, entries[i].first);
        out += ": {\"FieldName\": ";
        AppendTextOrNull(out, entries[i].second.FieldName);
        out += ", \"Data\": ";
        AppendDatum(out, entries[i].second.Data);
        // The last record gets no comma, because JSON does not allow a trailing one.
        out += i + 1 < entries.size() ? "},\n" : "}\n";
    }
    out += "}\n";
    return out;
}

namespace {

// The keys of the top-level object, in the order of the text (a second, light pass: it builds
// nothing else).
class TopLevelKeys final : public nlohmann::json_sax<Json> {
public:
    // A key that occurs twice in the text is listed twice; SaveTableFromJson skips the repeat.
    std::vector<std::string> keys;

    // Returning true tells the parser to go on; the values themselves are not needed.
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    // Arrays raise the depth as objects do, and the comma operator makes the handler return true
    // whatever the count is.
    bool start_object(std::size_t) override { return ++m_depth, true; }
    bool key(string_t& name) override {
        // Depth 1 is inside the root object, so these are record keys; "FieldName", "Data" and
        // kind names lie deeper.
        if (m_depth == 1) keys.push_back(name);
        return true;
    }
    bool end_object() override { return --m_depth, true; }
    bool start_array(std::size_t) override { return ++m_depth, true; }
    bool end_array() override { return --m_depth, true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

private:
    int m_depth = 0;
};

}  // namespace

// On success error is left as it was, so callers must go by the return value.
bool SaveTableFromJson(std::string_view text, SaveTable& table, std::string& error) {
    // Done before parsing, so that the early returns below also leave the table empty.
    table.Clear();
    Json root;
    try {
        // The arguments after the text are: no callback, throw on errors, and skip comments.
        root = Json::parse(text, nullptr, true, true);
    } catch (const Json::exception& bad) {
        error = fmt::format("not valid JSON ({0})", bad.what());
        return false;
    }
    if (!root.is_object()) {
        error = "the top level is not an object of records";
        return false;
    }
    TopLevelKeys order;
    // The result is ignored because the same text has just parsed with comments allowed. Both
    // calls must keep the same settings, or keys could go missing.
    Json::sax_parse(text, &order, nlohmann::json::input_format_t::json, true, true);
    table.Reserve(root.size());
    for (const std::string& guid : order.keys) {
        const auto found = root.find(guid);
        if (found == root.end()) continue;  // a repeated key: its first place, its last value
        // Moved out before the erase destroys the node. Erasing also marks the key as done: for
        // keys a, b, a the tree holds the last a, which is stored first, then b, and the second a
        // is no longer found.
        const Json json = std::move(*found);
        root.erase(found);
        try {
            table.Set(guid, Record(json));
        } catch (const BadJson& bad) {
            error = fmt::format("record \"{0}\": {1}", guid, bad.message);
            // Drops the records stored before the bad one, so a failed read never leaves a partial
            // table.
            table.Clear();
            return false;
        }
    }
    return true;
}

}  // namespace Ferrowin::SavingSystem
