#pragma once
// How the field types of saveable values read from scene data: a UTF-16 character, an optional
// text, a shared array, and an inventory slot record.

#include "game/saving/save_data.h"

#include "engine/core/field_traits.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lantern {

/// One UTF-16 code unit: a text of one unit ("x") or its number.
template <>
struct FieldTraits<char16_t> : detail::CopyByValue<char16_t> {
    static constexpr FieldShape kShape = FieldShape::Value;
    static const TypeInfo* Type() { return &TypeOf<char16_t>(); }
    static bool FromJson(char16_t& f, const nlohmann::json& v, LoadContext&, std::string& error);
    static void ToJson(const char16_t& f, nlohmann::json& out);
};

/// A text that may be none: a text, or null.
template <>
struct FieldTraits<std::optional<std::string>> : detail::CopyByValue<std::optional<std::string>> {
    static constexpr FieldShape kShape = FieldShape::Value;
    static const TypeInfo* Type() { return &TypeOf<std::string>(); }
    static bool FromJson(std::optional<std::string>& f, const nlohmann::json& v, LoadContext&,
                         std::string& error);
    static void ToJson(const std::optional<std::string>& f, nlohmann::json& out);
};

/// A list of booleans ({true, false}): the packed vector has no element references to read into.
template <>
struct FieldTraits<std::vector<bool>> {
    static constexpr FieldShape kShape = FieldShape::List;
    static const TypeInfo* Type() { return FieldTraits<bool>::Type(); }
    static bool FromJson(std::vector<bool>& f, const nlohmann::json& v, LoadContext& ctx,
                         std::string& error);
    static void Copy(std::vector<bool>& dst, const std::vector<bool>& src, CloneContext&) {
        dst = src;
    }
    static void ToJson(const std::vector<bool>& f, nlohmann::json& out);
};

/// A shared array that may be none (the value of a saveable array or list): a list, or null.
/// Copies of templates get their own array.
template <typename E>
struct FieldTraits<std::shared_ptr<std::vector<E>>> {
    static constexpr FieldShape kShape = FieldShape::List;
    static const TypeInfo* Type() { return FieldTraits<E>::Type(); }
    static bool FromJson(std::shared_ptr<std::vector<E>>& f, const nlohmann::json& v,
                         LoadContext& ctx, std::string& error) {
        if (detail::IsNull(v)) {
            f.reset();
            return true;
        }
        auto list = std::make_shared<std::vector<E>>();
        if (!FieldTraits<std::vector<E>>::FromJson(*list, v, ctx, error)) return false;
        f = std::move(list);
        return true;
    }
    static void Copy(std::shared_ptr<std::vector<E>>& dst,
                     const std::shared_ptr<std::vector<E>>& src, CloneContext& ctx) {
        if (!src) {
            dst.reset();
            return;
        }
        dst = std::make_shared<std::vector<E>>();
        FieldTraits<std::vector<E>>::Copy(*dst, *src, ctx);
    }
    static void ToJson(const std::shared_ptr<std::vector<E>>& f, nlohmann::json& out) {
        if (f) {
            FieldTraits<std::vector<E>>::ToJson(*f, out);
        } else {
            detail::SetNull(out);
        }
    }
};

/// An inventory slot record: {"Id": "...", "ItemGuid": "...", "UsageCount": 0} (keys optional).
template <>
struct FieldTraits<Ferrowin::InventorySystem::ItemState>
    : detail::CopyByValue<Ferrowin::InventorySystem::ItemState> {
    static constexpr FieldShape kShape = FieldShape::Value;
    static const TypeInfo* Type() { return &TypeOf<Ferrowin::InventorySystem::ItemState>(); }
    static bool FromJson(Ferrowin::InventorySystem::ItemState& f, const nlohmann::json& v,
                         LoadContext& ctx, std::string& error);
    static void ToJson(const Ferrowin::InventorySystem::ItemState& f, nlohmann::json& out);
};

}  // namespace lantern
