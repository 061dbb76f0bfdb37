/*
 * Converts four kinds of field between JSON and memory: optional texts, packed boolean lists,
 * UTF-16 units and inventory slot records. Each reader checks the kind of JSON value first,
 * returns false with a message in `error` on a mismatch, and assigns its target only once the
 * whole value has been read. The record reader leans on the optional-text reader for two of its
 * keys, and the writers produce forms that the readers accept.
 */
#include "game/saving/saveable_field_traits.h"

#include "engine/core/quoted.h"

#include <nlohmann/json.hpp>

namespace lantern {

bool FieldTraits<std::optional<std::string>>::FromJson(std::optional<std::string>& f,
                                                       const nlohmann::json& v, LoadContext&,
                                                       std::string& error) {
    if (v.is_null()) {
        f.reset();
        return true;
    }
    if (!v.is_string()) {
        error = std::string("expected a text or null, found ") + detail::JsonKindName(v);
        return false;
    }
    f = v.get<std::string>();
    return true;
}

void FieldTraits<std::optional<std::string>>::ToJson(const std::optional<std::string>& f,
                                                     nlohmann::json& out) {
    out = f ? nlohmann::json(*f) : nlohmann::json(nullptr);
}

bool FieldTraits<std::vector<bool>>::FromJson(std::vector<bool>& f, const nlohmann::json& v,
                                              LoadContext& ctx, std::string& error) {
    std::size_t count = 0;
    if (!detail::ReadList(v, count, error)) return false;
    // Elements gather in a local list, so a bad element at index 2 leaves the caller's `f` as it
    // was, even though 0 and 1 were already read.
    std::vector<bool> read(count);
    for (std::size_t i = 0; i < count; ++i) {
        bool element = false;
        if (!FieldTraits<bool>::FromJson(element, detail::ListItem(v, i), ctx, error)) {
            detail::PrefixListIndex(i, error);
            return false;
        }
        read[i] = element;
    }
    f = std::move(read);
    return true;
}

void FieldTraits<std::vector<bool>>::ToJson(const std::vector<bool>& f, nlohmann::json& out) {
    detail::SetEmptyList(out);
    for (const bool b : f) FieldTraits<bool>::ToJson(b, detail::AppendListItem(out));
}

bool FieldTraits<char16_t>::FromJson(char16_t& f, const nlohmann::json& v, LoadContext&,
                                     std::string& error) {
    // Negative and fractional numbers are not held as unsigned, so they fall through to the error;
    // 65535 is accepted and 65536 is not, which keeps the cast from dropping bits.
    if (v.is_number_unsigned() && v.get<unsigned long long>() <= 0xFFFF) {
        f = static_cast<char16_t>(v.get<unsigned long long>());
        return true;
    }
    if (v.is_string()) {
        // One UTF-8 character of the Basic Multilingual Plane.
        const std::string s = v.get<std::string>();
        const auto* b = reinterpret_cast<const unsigned char*>(s.data());
        if (s.size() == 1 && b[0] < 0x80) {
            f = b[0];
            return true;
        }
        // Two bytes carry 5 + 6 bits: "é" is C3 A9, giving (0x03 << 6) | 0x29 = 0xE9.
        if (s.size() == 2 && (b[0] & 0xE0) == 0xC0 && (b[1] & 0xC0) == 0x80) {
            f = static_cast<char16_t>(((b[0] & 0x1F) << 6) | (b[1] & 0x3F));
            return true;
        }
        // Three bytes carry 4 + 6 + 6 bits: "€" is E2 82 AC, giving 0x2000 | 0x80 | 0x2C = 0x20AC.
        // A four-byte character needs two UTF-16 units, so it ends in the error below, as does an
        // empty text.
        if (s.size() == 3 && (b[0] & 0xF0) == 0xE0 && (b[1] & 0xC0) == 0x80 &&
            (b[2] & 0xC0) == 0x80) {
            f = static_cast<char16_t>(((b[0] & 0x0F) << 12) | ((b[1] & 0x3F) << 6) | (b[2] & 0x3F));
            return true;
        }
    }
    error = "expected one character or a number 0 to 65535, found " + v.dump();
    return false;
}

void FieldTraits<char16_t>::ToJson(const char16_t& f, nlohmann::json& out) {
    // Written as a number, so even half of a surrogate pair, which has no valid UTF-8 form,
    // survives a round trip.
    out = static_cast<unsigned>(f);
}

bool FieldTraits<Ferrowin::InventorySystem::ItemState>::FromJson(
    Ferrowin::InventorySystem::ItemState& f, const nlohmann::json& v, LoadContext& ctx,
    std::string& error) {
    if (!v.is_object()) {
        error = std::string("expected an object, found ") + detail::JsonKindName(v);
        return false;
    }
    // Starts from a default record: a key absent from the JSON keeps its default, not the value
    // `f` held before.
    Ferrowin::InventorySystem::ItemState read;
    for (auto it = v.begin(); it != v.end(); ++it) {
        std::string inner;
        bool ok = true;
        if (it.key() == "Id") {
            ok = FieldTraits<std::optional<std::string>>::FromJson(read.Id, it.value(), ctx, inner);
        } else if (it.key() == "ItemGuid") {
            ok = FieldTraits<std::optional<std::string>>::FromJson(read.ItemGuid, it.value(), ctx,
                                                                   inner);
        } else if (it.key() == "UsageCount") {
            ok = FieldTraits<std::int32_t>::FromJson(read.UsageCount, it.value(), ctx, inner);
        } else {
            // An unknown key fails the whole record, so a misspelling such as "usageCount" is
            // reported instead of silently leaving the default.
            error = "unknown field " + lantern::Quoted(it.key()) + " of an item state";
            return false;
        }
        if (!ok) {
            error = "field " + lantern::Quoted(it.key()) + ": " + inner;
            return false;
        }
    }
    f = std::move(read);
    return true;
}

void FieldTraits<Ferrowin::InventorySystem::ItemState>::ToJson(
    const Ferrowin::InventorySystem::ItemState& f, nlohmann::json& out) {
    const auto text = [](const std::optional<std::string>& t) {
        return t ? nlohmann::json(*t) : nlohmann::json(nullptr);
    };
    out = {{"Id", text(f.Id)}, {"ItemGuid", text(f.ItemGuid)}, {"UsageCount", f.UsageCount}};
}

}  // namespace lantern
