#pragma once
// How each C++ field type reads from designer data, copies into template copies, and shows
// itself to tools. Modules add their own field types by specialising FieldTraits.
//
// Every specialisation provides:
//   static constexpr FieldShape kShape;
//   static const TypeInfo* Type();                         // declared (element) type
//   static bool FromJson(F&, const nlohmann::json&, LoadContext&, std::string& error);
//   static void Copy(F& dst, const F& src, CloneContext&);
//   static void ToJson(const F&, nlohmann::json&);
// and references also `static void* Deref(F&)`.
//
// This header sees JSON only as a declared type: every component's Bind includes it, and the
// JSON library is the largest header in the tree. Bodies that look into a value live in
// field_traits.cpp behind the small readers and writers of `detail` below; a specialisation
// elsewhere does the same (declare FromJson/ToJson here, define them where json.hpp is included).

#include "engine/core/data_asset.h"
#include "engine/core/field_traits_fwd.h"
#include "engine/core/load_context.h"
#include "engine/core/ref.h"
#include "engine/core/type_of.h"
#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/math/rect.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace lantern {

// The primary template is not defined: a field of an unsupported type does not compile.

namespace detail {
const char* JsonKindName(const nlohmann::json& value);

/// Plain copy for value types.
template <typename F>
struct CopyByValue {
    static void Copy(F& dst, const F& src, CloneContext&) { dst = src; }
};

// Small readers and writers for the templates below (defined in field_traits.cpp).
bool IsNull(const nlohmann::json& v);
void SetNull(nlohmann::json& out);
/// A whole number within [min, max], its bits in `bits` (cast back to the field's type).
bool ReadWholeNumber(const nlohmann::json& v, long long min, unsigned long long max,
                     unsigned long long& bits, std::string& error);
void WriteWholeNumber(long long value, nlohmann::json& out);
void WriteWholeNumber(unsigned long long value, nlohmann::json& out);
bool ReadNumber(const nlohmann::json& v, float& out, std::string& error);
bool ReadNumber(const nlohmann::json& v, double& out, std::string& error);
void WriteNumber(double value, nlohmann::json& out);
/// An enumeration value by name or by number.
bool ReadEnum(const nlohmann::json& v, const TypeInfo& type, long long& out, std::string& error);
/// The value's name, or its number when it has none.
void WriteEnum(const TypeInfo& type, long long value, nlohmann::json& out);
/// A list: its length, then each item.
bool ReadList(const nlohmann::json& v, std::size_t& count, std::string& error);
const nlohmann::json& ListItem(const nlohmann::json& v, std::size_t index);
void SetEmptyList(nlohmann::json& out);
/// Appends a null item and returns it for the element to write itself into.
nlohmann::json& AppendListItem(nlohmann::json& out);
/// A text or null (`isNull`); `what` names the expected text in the error ("an object id").
bool ReadTextOrNull(const nlohmann::json& v, const char* what, bool& isNull, std::string& text,
                    std::string& error);
void WriteText(const std::string& text, nlohmann::json& out);
/// A text as JSON writes it, quotes and escapes included (for error lines).
std::string JsonQuoted(const std::string& text);
void WriteInstanceId(const Object* target, nlohmann::json& out);
bool ExpectObject(const nlohmann::json& v, std::string& error);
/// Puts "[index]: " before a list item's error. Out of line: GCC 12 warns falsely (-Wrestrict)
/// about "literal" + std::string when it is inlined into every list field's reader.
void PrefixListIndex(std::size_t index, std::string& error);
}  // namespace detail

// ---- bool, integers, floats, text ----

template <>
struct FieldTraits<bool> : detail::CopyByValue<bool> {
    static constexpr FieldShape kShape = FieldShape::Value;
    static const TypeInfo* Type() { return &TypeOf<bool>(); }
    static bool FromJson(bool& f, const nlohmann::json& v, LoadContext&, std::string& error);
    static void ToJson(const bool& f, nlohmann::json& out);
};

template <typename F>
struct FieldTraits<F, std::enable_if_t<std::is_integral_v<F> && !std::is_same_v<F, bool>>>
    : detail::CopyByValue<F> {
    static constexpr FieldShape kShape = FieldShape::Value;
    static const TypeInfo* Type() { return &TypeOf<F>(); }
    static bool FromJson(F& f, const nlohmann::json& v, LoadContext&, std::string& error) {
        unsigned long long bits = 0;
        if (!detail::ReadWholeNumber(v, static_cast<long long>(std::numeric_limits<F>::min()),
                                     static_cast<unsigned long long>(std::numeric_limits<F>::max()),
                                     bits, error))
            return false;
        f = static_cast<F>(bits);
        return true;
    }
    static void ToJson(const F& f, nlohmann::json& out) {
        if constexpr (std::is_signed_v<F>) {
            detail::WriteWholeNumber(static_cast<long long>(f), out);
        } else {
            detail::WriteWholeNumber(static_cast<unsigned long long>(f), out);
        }
    }
};

template <typename F>
struct FieldTraits<F, std::enable_if_t<std::is_floating_point_v<F>>> : detail::CopyByValue<F> {
    static constexpr FieldShape kShape = FieldShape::Value;
    static const TypeInfo* Type() { return &TypeOf<F>(); }
    static bool FromJson(F& f, const nlohmann::json& v, LoadContext&, std::string& error) {
        return detail::ReadNumber(v, f, error);
    }
    static void ToJson(const F& f, nlohmann::json& out) {
        detail::WriteNumber(static_cast<double>(f), out);
    }
};

template <>
struct FieldTraits<std::string> : detail::CopyByValue<std::string> {
    static constexpr FieldShape kShape = FieldShape::Value;
    static const TypeInfo* Type() { return &TypeOf<std::string>(); }
    static bool FromJson(std::string& f, const nlohmann::json& v, LoadContext&, std::string& error);
    static void ToJson(const std::string& f, nlohmann::json& out) { detail::WriteText(f, out); }
};

// ---- enumerations: by name or by number ----

template <typename F>
struct FieldTraits<F, std::enable_if_t<std::is_enum_v<F>>> : detail::CopyByValue<F> {
    static constexpr FieldShape kShape = FieldShape::Value;
    static const TypeInfo* Type() { return &TypeOf<F>(); }
    static bool FromJson(F& f, const nlohmann::json& v, LoadContext&, std::string& error) {
        long long value = 0;
        if (!detail::ReadEnum(v, TypeOf<F>(), value, error)) return false;
        f = static_cast<F>(value);
        return true;
    }
    static void ToJson(const F& f, nlohmann::json& out) {
        detail::WriteEnum(TypeOf<F>(), static_cast<long long>(f), out);
    }
};

// ---- math values: arrays of numbers ----

namespace detail {
bool ReadFloats(const nlohmann::json& v, float* out, std::size_t minCount, std::size_t maxCount,
                std::size_t& count, std::string& error);
}

#define LANTERN_FLOAT_ARRAY_TRAITS(T, N, ...)                                                   \
    template <>                                                                                 \
    struct FieldTraits<T> : detail::CopyByValue<T> {                                            \
        static constexpr FieldShape kShape = FieldShape::Value;                                 \
        static const TypeInfo* Type() { return &TypeOf<T>(); }                                  \
        static bool FromJson(T& f, const nlohmann::json& v, LoadContext&, std::string& error) { \
            float a[N] = {};                                                                    \
            std::size_t count = 0;                                                              \
            if (!detail::ReadFloats(v, a, N, N, count, error)) return false;                    \
            f = T(__VA_ARGS__);                                                                 \
            return true;                                                                        \
        }                                                                                       \
        static void ToJson(const T& f, nlohmann::json& out);                                    \
    };
LANTERN_FLOAT_ARRAY_TRAITS(Vector2, 2, a[0], a[1])
LANTERN_FLOAT_ARRAY_TRAITS(Vector3, 3, a[0], a[1], a[2])
LANTERN_FLOAT_ARRAY_TRAITS(Rect, 4, a[0], a[1], a[2], a[3])
#undef LANTERN_FLOAT_ARRAY_TRAITS

/// Rotations: [x, y, z] Euler degrees, or [x, y, z, w].
template <>
struct FieldTraits<Quaternion> : detail::CopyByValue<Quaternion> {
    static constexpr FieldShape kShape = FieldShape::Value;
    static const TypeInfo* Type() { return &TypeOf<Quaternion>(); }
    static bool FromJson(Quaternion& f, const nlohmann::json& v, LoadContext&, std::string& error);
    static void ToJson(const Quaternion& f, nlohmann::json& out);
};

/// Colours: [r, g, b], [r, g, b, a] (0..1) or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldTraits<Color> : detail::CopyByValue<Color> {
    static constexpr FieldShape kShape = FieldShape::Value;
    static const TypeInfo* Type() { return &TypeOf<Color>(); }
    static bool FromJson(Color& f, const nlohmann::json& v, LoadContext&, std::string& error);
    static void ToJson(const Color& f, nlohmann::json& out);
};

// ---- lists ----

template <typename E>
struct FieldTraits<std::vector<E>> {
    static constexpr FieldShape kShape = FieldShape::List;
    static const TypeInfo* Type() { return FieldTraits<E>::Type(); }
    static bool FromJson(std::vector<E>& f, const nlohmann::json& v, LoadContext& ctx,
                         std::string& error) {
        std::size_t count = 0;
        if (!detail::ReadList(v, count, error)) return false;
        f.clear();
        f.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            if (!FieldTraits<E>::FromJson(f[i], detail::ListItem(v, i), ctx, error)) {
                detail::PrefixListIndex(i, error);
                return false;
            }
        }
        return true;
    }
    static void Copy(std::vector<E>& dst, const std::vector<E>& src, CloneContext& ctx) {
        dst.clear();
        dst.resize(src.size());
        for (std::size_t i = 0; i < src.size(); ++i) FieldTraits<E>::Copy(dst[i], src[i], ctx);
    }
    static void ToJson(const std::vector<E>& f, nlohmann::json& out) {
        detail::SetEmptyList(out);
        for (const auto& e : f) FieldTraits<E>::ToJson(e, detail::AppendListItem(out));
    }
};

// ---- weak references to scene objects and components: an id, or null ----

template <typename T>
struct FieldTraits<Ref<T>> {
    static constexpr FieldShape kShape = FieldShape::Reference;
    static const TypeInfo* Type() { return &TypeOf<T>(); }
    static bool FromJson(Ref<T>& f, const nlohmann::json& v, LoadContext& ctx, std::string& error) {
        bool isNull = false;
        std::string id;
        if (!detail::ReadTextOrNull(v, "an object id", isNull, id, error)) return false;
        if (isNull) {
            f.Reset();
            return true;
        }
        Ref<T>* slot = &f;
        ctx.ResolveLater(id, TypeOf<T>(), [slot](Object* target) {
            T* typed = dynamic_cast<T*>(target);
            if (target && !typed) return false;
            slot->Reset(typed);
            return true;
        });
        return true;
    }
    static void Copy(Ref<T>& dst, const Ref<T>& src, CloneContext& ctx) {
        Object* mapped = ctx.Map(const_cast<T*>(src.Get()));
        dst.Reset(dynamic_cast<T*>(mapped));
    }
    /// Tools see a reference as the target's instance id (null when none).
    static void ToJson(const Ref<T>& f, nlohmann::json& out) {
        detail::WriteInstanceId(f ? static_cast<const Object*>(f.Get()) : nullptr, out);
    }
    static void* Deref(Ref<T>& f) { return f.Get(); }
};

// ---- data assets: a path ----

template <typename T>
struct FieldTraits<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<DataAsset, T>>> {
    static constexpr FieldShape kShape = FieldShape::Reference;
    static const TypeInfo* Type() { return &TypeOf<T>(); }
    static bool FromJson(std::shared_ptr<T>& f, const nlohmann::json& v, LoadContext& ctx,
                         std::string& error) {
        bool isNull = false;
        std::string path;
        if (!detail::ReadTextOrNull(v, "an asset path", isNull, path, error)) return false;
        if (isNull) {
            f.reset();
            return true;
        }
        auto asset = std::dynamic_pointer_cast<T>(ctx.LoadAsset(path, TypeOf<T>(), error));
        if (!asset) {
            if (error.empty()) {
                error = "asset " + detail::JsonQuoted(path) + " is not a " + TypeOf<T>().FullName();
            }
            return false;
        }
        f = std::move(asset);
        return true;
    }
    static void Copy(std::shared_ptr<T>& dst, const std::shared_ptr<T>& src, CloneContext&) {
        dst = src;
    }
    static void ToJson(const std::shared_ptr<T>& f, nlohmann::json& out) {
        if (f) {
            detail::WriteText(f->AssetPath(), out);
        } else {
            detail::SetNull(out);
        }
    }
    static void* Deref(std::shared_ptr<T>& f) { return f.get(); }
};

// ---- plain data rows: an object of their fields ----

namespace detail {
/// Reads the fields of a registered row or component from a JSON object; unknown keys are
/// errors. Keys listed in `skip` are left to the caller.
bool FieldsFromJson(const TypeInfo& type, void* self, const nlohmann::json& v, LoadContext& ctx,
                    std::string& error, std::initializer_list<std::string_view> skip = {});
void FieldsToJson(const TypeInfo& type, const void* self, nlohmann::json& out);
}  // namespace detail

template <typename F>
struct FieldTraits<
    F, std::enable_if_t<detail::KindOf<F>() == TypeKind::Struct && !std::is_base_of_v<Object, F>>> {
    static constexpr FieldShape kShape = FieldShape::Value;
    static const TypeInfo* Type() { return &TypeOf<F>(); }
    static bool FromJson(F& f, const nlohmann::json& v, LoadContext& ctx, std::string& error) {
        if (!detail::ExpectObject(v, error)) return false;
        return detail::FieldsFromJson(TypeOf<F>(), &f, v, ctx, error);
    }
    static void Copy(F& dst, const F& src, CloneContext& ctx) {
        TypeOf<F>().CopyFields(&dst, &src, ctx);
    }
    static void ToJson(const F& f, nlohmann::json& out) {
        detail::FieldsToJson(TypeOf<F>(), &f, out);
    }
};

}  // namespace lantern
