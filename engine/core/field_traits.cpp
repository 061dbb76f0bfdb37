/*
 * Converts field values between JSON and C++: numbers, enums, lists, texts, vectors, colours and
 * whole objects described by a TypeInfo. Readers return false and fill `error` when a value does
 * not fit, while writers report no errors. FieldsFromJson and FieldsToJson walk a type and its
 * bases and hand each field to the codec in its FieldInfo. On failure the field name is put before
 * the inner message, so nested errors read as a path to the bad value.
 */
#include "engine/core/field_traits.h"

#include "engine/core/quoted.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>

namespace lantern {
namespace detail {

// The names carry their article because callers append them to "found ", as in "expected a list,
// found a text".
const char* JsonKindName(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::boolean:
            return "a true/false value";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
            return "a whole number";
        case nlohmann::json::value_t::number_float:
            return "a number";
        case nlohmann::json::value_t::string:
            return "a text";
        case nlohmann::json::value_t::array:
            return "a list";
        case nlohmann::json::value_t::object:
            return "an object";
        default:
            return "an unsupported value";
    }
}

// Puts the index before the message, so wrapping the error of element 0 in a list that is itself
// element 2 gives "[2]: [0]: ...".
void PrefixListIndex(std::size_t index, std::string& error) {
    std::string out = "[";
    out += std::to_string(index);
    out += "]: ";
    out += error;
    error = std::move(out);
}

namespace {
/// Numbers a file gives a float field stay within this size: anything larger (a mass, a speed or
/// a delay of 1e30) is a typing mistake, and a float would turn 1e39 into an infinity.
constexpr double kMaxFieldNumber = 1e9;

// `v` must already be known to be a number, since get<double> throws on other kinds. The limit
// itself is accepted, on both sides of zero.
bool IsSaneNumber(const nlohmann::json& v, std::string& error) {
    const double value = v.get<double>();
    if (std::isfinite(value) && std::fabs(value) <= kMaxFieldNumber) return true;
    error = "the number " + v.dump() + " is out of range (at most 1e9 either way)";
    return false;
}
}  // namespace

// Reads a list of `minCount` to `maxCount` numbers into `out`, which needs room for `maxCount`.
// Elements beyond the list's length keep what the caller put there, which is how optional trailing
// values get their defaults. A failure may come after some elements were written, so callers read
// into a temporary array.
bool ReadFloats(const nlohmann::json& v, float* out, std::size_t minCount, std::size_t maxCount,
                std::size_t& count, std::string& error) {
    if (!v.is_array() || v.size() < minCount || v.size() > maxCount) {
        error = minCount == maxCount ? "expected a list of " + std::to_string(minCount) + " numbers"
                                     : "expected a list of " + std::to_string(minCount) + " to " +
                                           std::to_string(maxCount) + " numbers";
        // Completes a message such as "expected a list of 3 to 4 numbers, found a list of 2".
        error += std::string(", found ") + JsonKindName(v);
        if (v.is_array()) error += " of " + std::to_string(v.size());
        return false;
    }
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number()) {
            error = "element " + std::to_string(i) + " is not a number";
            return false;
        }
        if (!IsSaneNumber(v[i], error)) {
            error = "element " + std::to_string(i) + ": " + error;
            return false;
        }
        out[i] = v[i].get<float>();
    }
    count = v.size();
    return true;
}

bool IsNull(const nlohmann::json& v) { return v.is_null(); }

void SetNull(nlohmann::json& out) { out = nullptr; }

// Reads an integer of either sign and returns it as a 64-bit pattern: -1 comes back with all bits
// set, and converting it to a signed type restores it. With limits of -128 and 127, the value 200
// fails in the first branch and -129 in the second, and both reach the range error at the end. A
// number with a fraction part, even 1.0, is refused as not whole.
bool ReadWholeNumber(const nlohmann::json& v, long long min, unsigned long long max,
                     unsigned long long& bits, std::string& error) {
    // Must be tested first: is_number_integer is also true for unsigned values, and those above
    // the signed maximum would turn negative in the other branch.
    if (v.is_number_unsigned()) {
        const auto u = v.get<unsigned long long>();
        if (u <= max) {
            bits = u;
            return true;
        }
    } else if (v.is_number_integer()) {
        const auto i = v.get<long long>();
        // The sign is tested before the cast, because a negative value cast to unsigned would look
        // larger than `max`. Non-negative values can arrive here when the JSON was built from a
        // signed integer in code.
        if (i >= min && (i < 0 || static_cast<unsigned long long>(i) <= max)) {
            bits = static_cast<unsigned long long>(i);
            return true;
        }
    } else {
        error = std::string("expected a whole number, found ") + JsonKindName(v);
        return false;
    }
    error = "number " + v.dump() + " is out of range";
    return false;
}

void WriteWholeNumber(long long value, nlohmann::json& out) { out = value; }
void WriteWholeNumber(unsigned long long value, nlohmann::json& out) { out = value; }

namespace {
// Shared by the float and double overloads, so both have the same range limit; whole numbers are
// accepted too.
template <typename F>
bool ReadNumberAs(const nlohmann::json& v, F& out, std::string& error) {
    if (!v.is_number()) {
        error = std::string("expected a number, found ") + JsonKindName(v);
        return false;
    }
    if (!IsSaneNumber(v, error)) return false;
    out = v.get<F>();
    return true;
}
}  // namespace

bool ReadNumber(const nlohmann::json& v, float& out, std::string& error) {
    return ReadNumberAs(v, out, error);
}
bool ReadNumber(const nlohmann::json& v, double& out, std::string& error) {
    return ReadNumberAs(v, out, error);
}
void WriteNumber(double value, nlohmann::json& out) { out = value; }

// Accepts a value's name or an integer. The integer is not compared with the named values, so a
// number that WriteEnum wrote for lack of a name can be read back. Names must match exactly,
// including case.
bool ReadEnum(const nlohmann::json& v, const TypeInfo& type, long long& out, std::string& error) {
    if (v.is_number_integer()) {
        out = v.get<long long>();
        return true;
    }
    if (v.is_string()) {
        const auto& name = v.get_ref<const std::string&>();
        for (const auto& e : type.EnumValues()) {
            if (e.name == name) {
                out = e.value;
                return true;
            }
        }
        error = "unknown value " + v.dump() + " of " + type.FullName();
        return false;
    }
    error = std::string("expected a name or number, found ") + JsonKindName(v);
    return false;
}

void WriteEnum(const TypeInfo& type, long long value, nlohmann::json& out) {
    // When two names share a value, the first one listed is written.
    for (const auto& e : type.EnumValues()) {
        if (e.value == value) {
            out = e.name;
            return;
        }
    }
    out = value;
}

bool ReadList(const nlohmann::json& v, std::size_t& count, std::string& error) {
    if (!v.is_array()) {
        error = std::string("expected a list, found ") + JsonKindName(v);
        return false;
    }
    count = v.size();
    return true;
}

// `index` must be below the count ReadList gave; the const operator[] does not check it.
const nlohmann::json& ListItem(const nlohmann::json& v, std::size_t index) { return v[index]; }

void SetEmptyList(nlohmann::json& out) { out = nlohmann::json::array(); }

// Adds a null element for the caller to fill through the returned reference. Fill it before
// appending again, since growing the array may move its elements.
nlohmann::json& AppendListItem(nlohmann::json& out) {
    out.push_back(nullptr);
    return out.back();
}

// Null succeeds with `isNull` set and `text` left alone, so callers must look at `isNull` before
// using the text. `what` names the expected thing in the error message.
bool ReadTextOrNull(const nlohmann::json& v, const char* what, bool& isNull, std::string& text,
                    std::string& error) {
    isNull = v.is_null();
    if (isNull) return true;
    if (!v.is_string()) {
        error = std::string("expected ") + what + ", found " + JsonKindName(v);
        return false;
    }
    text = v.get<std::string>();
    return true;
}

void WriteText(const std::string& text, nlohmann::json& out) { out = text; }

// Dumping a JSON string adds the quotes and escapes the characters inside that need it.
std::string JsonQuoted(const std::string& text) { return nlohmann::json(text).dump(); }

void WriteInstanceId(const Object* target, nlohmann::json& out) {
    out = target ? nlohmann::json(target->InstanceId()) : nlohmann::json(nullptr);
}

bool ExpectObject(const nlohmann::json& v, std::string& error) {
    if (v.is_object()) return true;
    error = std::string("expected an object, found ") + JsonKindName(v);
    return false;
}

}  // namespace detail

bool FieldTraits<bool>::FromJson(bool& f, const nlohmann::json& v, LoadContext&,
                                 std::string& error) {
    // There is no conversion from other kinds: 1 and "true" are both refused.
    if (!v.is_boolean()) {
        error = std::string("expected true or false, found ") + detail::JsonKindName(v);
        return false;
    }
    f = v.get<bool>();
    return true;
}

void FieldTraits<bool>::ToJson(const bool& f, nlohmann::json& out) { out = f; }

bool FieldTraits<std::string>::FromJson(std::string& f, const nlohmann::json& v, LoadContext&,
                                        std::string& error) {
    if (!v.is_string()) {
        error = std::string("expected a text, found ") + detail::JsonKindName(v);
        return false;
    }
    f = v.get<std::string>();
    return true;
}

namespace detail {

// Goes through the keys of the file rather than the fields of the type, so a field the file leaves
// out keeps its current value and an unknown key is an error. `v` must be an object. Keys in
// `skip` are passed over without a check. Reading stops at the first error, with the fields before
// it already written.
bool FieldsFromJson(const TypeInfo& type, void* self, const nlohmann::json& v, LoadContext& ctx,
                    std::string& error, std::initializer_list<std::string_view> skip) {
    for (auto it = v.begin(); it != v.end(); ++it) {
        bool skipped = false;
        for (auto s : skip) skipped = skipped || s == it.key();
        if (skipped) continue;
        // Own fields first, then the bases', converting the pointer on the way up.
        void* owner = self;
        const FieldInfo* field = nullptr;
        // The search ends at the first match, so a field of the derived type hides one of the same
        // name in a base. `owner` has to move along with `t`, because a field's address is worked
        // out from an object of the type that declares it.
        for (const TypeInfo* t = &type; t && !field; t = t->Base()) {
            for (const auto& f : t->OwnFields()) {
                if (f.name == it.key()) {
                    field = &f;
                    break;
                }
            }
            if (!field) owner = t->ToBase(owner);
        }
        if (!field) {
            error = "unknown field " + Quoted(it.key()) + " of " + type.FullName();
            return false;
        }
        std::string inner;
        if (!field->codec.fromJson(field->address(owner), it.value(), ctx, inner)) {
            error = "field " + Quoted(it.key()) + ": " + inner;
            return false;
        }
    }
    return true;
}

void FieldsToJson(const TypeInfo& type, const void* self, nlohmann::json& out) {
    // Starting from an object makes a type without fields come out as {} instead of null.
    out = nlohmann::json::object();
    // The cast lets writing share the address and ToBase calls that reading uses.
    void* owner = const_cast<void*>(self);
    for (const TypeInfo* t = &type; t; t = t->Base()) {
        for (const auto& f : t->OwnFields()) {
            nlohmann::json value;
            f.codec.toJson(f.address(owner), value);
            out[f.name] = std::move(value);
        }
        owner = t->ToBase(owner);
    }
}

}  // namespace detail

// A braced list of plain numbers becomes a JSON array, the form ReadFloats accepts.
void FieldTraits<Vector2>::ToJson(const Vector2& f, nlohmann::json& out) { out = {f.x, f.y}; }
void FieldTraits<Vector3>::ToJson(const Vector3& f, nlohmann::json& out) { out = {f.x, f.y, f.z}; }
void FieldTraits<Rect>::ToJson(const Rect& f, nlohmann::json& out) {
    out = {f.x, f.y, f.width, f.height};
}

bool FieldTraits<Quaternion>::FromJson(Quaternion& f, const nlohmann::json& v, LoadContext&,
                                       std::string& error) {
    float a[4] = {};
    std::size_t count = 0;
    if (!detail::ReadFloats(v, a, 3, 4, count, error)) return false;
    // The length decides the meaning: three numbers are Euler angles, four are the components as
    // ToJson writes them.
    f = count == 3 ? Quaternion::Euler(a[0], a[1], a[2]) : Quaternion(a[0], a[1], a[2], a[3]);
    return true;
}

void FieldTraits<Quaternion>::ToJson(const Quaternion& f, nlohmann::json& out) {
    out = {f.x, f.y, f.z, f.w};
}

// Takes "#rrggbb", "#rrggbbaa" or a list of three or four numbers. In text each pair of hex digits
// is divided by 255, so "#ff8000" gives 1, about 0.502, and 0. Alpha is opaque when left out, in
// both forms.
bool FieldTraits<Color>::FromJson(Color& f, const nlohmann::json& v, LoadContext&,
                                  std::string& error) {
    if (v.is_string()) {
        const std::string text = v.get<std::string>();
        unsigned r = 0, g = 0, b = 0, a = 255;
        int read = 0;
        bool ok = text.size() == 7 || text.size() == 9;
        // Without the leading '#', `read` stays 0 and the check below reports the error.
        if (ok && text[0] == '#') {
            read = text.size() == 7
                       ? std::sscanf(text.c_str(), "#%02x%02x%02x", &r, &g, &b)
                       : std::sscanf(text.c_str(), "#%02x%02x%02x%02x", &r, &g, &b, &a);
        }
        // sscanf returns how many pairs it read, so a bad digit that stops it early shows up as a
        // count below 3 or 4.
        if (!ok || read != (text.size() == 7 ? 3 : 4)) {
            error = "expected a colour like \"#rrggbb\" or [r, g, b], found " + v.dump();
            return false;
        }
        f = Color(r / 255.f, g / 255.f, b / 255.f, a / 255.f);
        return true;
    }
    // The preset 1 is the alpha that stays when the list has only three numbers.
    float c[4] = {0, 0, 0, 1};
    std::size_t count = 0;
    if (!detail::ReadFloats(v, c, 3, 4, count, error)) return false;
    f = Color(c[0], c[1], c[2], c[3]);
    return true;
}

// Written as four numbers even if it was read from hex text, which keeps values that do not fall
// on steps of 1/255.
void FieldTraits<Color>::ToJson(const Color& f, nlohmann::json& out) { out = {f.r, f.g, f.b, f.a}; }

}  // namespace lantern
