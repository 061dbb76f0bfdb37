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

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace lantern {

// The primary template is not defined: a field of an unsupported type does not compile.

namespace detail {
const char* JsonKindName(const nlohmann::json& value);
std::string Quoted(std::string_view text);

/// Plain copy for value types.
template <typename F>
struct CopyByValue {
    static void Copy(F& dst, const F& src, CloneContext&) { dst = src; }
};
}  // namespace detail

// ---- bool, integers, floats, text ----

template <>
struct FieldTraits<bool> : detail::CopyByValue<bool> {
    static constexpr FieldShape kShape = FieldShape::Value;
    static const TypeInfo* Type() { return &TypeOf<bool>(); }
    static bool FromJson(bool& f, const nlohmann::json& v, LoadContext&, std::string& error) {
        if (!v.is_boolean()) {
            error = std::string("expected true or false, found ") + detail::JsonKindName(v);
            return false;
        }
        f = v.get<bool>();
        return true;
    }
    static void ToJson(const bool& f, nlohmann::json& out) { out = f; }
};

template <typename F>
struct FieldTraits<F, std::enable_if_t<std::is_integral_v<F> && !std::is_same_v<F, bool>>>
    : detail::CopyByValue<F> {
    static constexpr FieldShape kShape = FieldShape::Value;
    static const TypeInfo* Type() { return &TypeOf<F>(); }
    static bool FromJson(F& f, const nlohmann::json& v, LoadContext&, std::string& error) {
        if (v.is_number_unsigned()) {
            auto u = v.get<unsigned long long>();
            if (u <= static_cast<unsigned long long>(std::numeric_limits<F>::max())) {
                f = static_cast<F>(u);
                return true;
            }
        } else if (v.is_number_integer()) {
            auto i = v.get<long long>();
            if (std::numeric_limits<F>::is_signed
                    ? (i >= static_cast<long long>(std::numeric_limits<F>::min()) &&
                       i <= static_cast<long long>(std::numeric_limits<F>::max()))
                    : (i >= 0 && static_cast<unsigned long long>(i) <=
                                     static_cast<unsigned long long>(std::numeric_limits<F>::max()))) {
                f = static_cast<F>(i);
                return true;
            }
        } else {
            error = std::string("expected a whole number, found ") + detail::JsonKindName(v);
            return false;
        }
        error = "number " + v.dump() + " is out of range";
        return false;
    }
    static void ToJson(const F& f, nlohmann::json& out) { out = f; }
};

template <typename F>
struct FieldTraits<F, std::enable_if_t<std::is_floating_point_v<F>>> : detail::CopyByValue<F> {
    static constexpr FieldShape kShape = FieldShape::Value;
    static const TypeInfo* Type() { return &TypeOf<F>(); }
    static bool FromJson(F& f, const nlohmann::json& v, LoadContext&, std::string& error) {
        if (!v.is_number()) {
            error = std::string("expected a number, found ") + detail::JsonKindName(v);
            return false;
        }
        f = v.get<F>();
        return true;
    }
    static void ToJson(const F& f, nlohmann::json& out) { out = f; }
};

template <>
struct FieldTraits<std::string> : detail::CopyByValue<std::string> {
    static constexpr FieldShape kShape = FieldShape::Value;
    static const TypeInfo* Type() { return &TypeOf<std::string>(); }
    static bool FromJson(std::string& f, const nlohmann::json& v, LoadContext&, std::string& error) {
        if (!v.is_string()) {
            error = std::string("expected a text, found ") + detail::JsonKindName(v);
            return false;
        }
        f = v.get<std::string>();
        return true;
    }
    static void ToJson(const std::string& f, nlohmann::json& out) { out = f; }
};

// ---- enumerations: by name or by number ----

template <typename F>
struct FieldTraits<F, std::enable_if_t<std::is_enum_v<F>>> : detail::CopyByValue<F> {
    static constexpr FieldShape kShape = FieldShape::Value;
    static const TypeInfo* Type() { return &TypeOf<F>(); }
    static bool FromJson(F& f, const nlohmann::json& v, LoadContext&, std::string& error) {
        const auto& values = TypeOf<F>().EnumValues();
        if (v.is_number_integer()) {
            f = static_cast<F>(v.get<long long>());
            return true;
        }
        if (v.is_string()) {
            for (const auto& e : values) {
                if (e.name == v.get<std::string>()) {
                    f = static_cast<F>(e.value);
                    return true;
                }
            }
            error = "unknown value " + v.dump() + " of " + TypeOf<F>().FullName();
            return false;
        }
        error = std::string("expected a name or number, found ") + detail::JsonKindName(v);
        return false;
    }
    static void ToJson(const F& f, nlohmann::json& out) {
        for (const auto& e : TypeOf<F>().EnumValues()) {
            if (e.value == static_cast<long long>(f)) {
                out = e.name;
                return;
            }
        }
        out = static_cast<long long>(f);
    }
};

// ---- math values: arrays of numbers ----

namespace detail {
bool ReadFloats(const nlohmann::json& v, float* out, std::size_t minCount, std::size_t maxCount,
                std::size_t& count, std::string& error);
}

#define LANTERN_FLOAT_ARRAY_TRAITS(T, N, ...)                                                   \
    template <>                                                                                \
    struct FieldTraits<T> : detail::CopyByValue<T> {                                            \
        static constexpr FieldShape kShape = FieldShape::Value;                                \
        static const TypeInfo* Type() { return &TypeOf<T>(); }                                  \
        static bool FromJson(T& f, const nlohmann::json& v, LoadContext&, std::string& error) { \
            float a[N] = {};                                                                   \
            std::size_t count = 0;                                                             \
            if (!detail::ReadFloats(v, a, N, N, count, error)) return false;                   \
            f = T(__VA_ARGS__);                                                                \
            return true;                                                                       \
        }                                                                                      \
        static void ToJson(const T& f, nlohmann::json& out);                                   \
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
        if (!v.is_array()) {
            error = std::string("expected a list, found ") + detail::JsonKindName(v);
            return false;
        }
        f.clear();
        f.resize(v.size());
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (!FieldTraits<E>::FromJson(f[i], v[i], ctx, error)) {
                error = "[" + std::to_string(i) + "]: " + error;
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
        out = nlohmann::json::array();
        for (const auto& e : f) {
            nlohmann::json item;
            FieldTraits<E>::ToJson(e, item);
            out.push_back(std::move(item));
        }
    }
};

// ---- weak references to scene objects and components: an id, or null ----

template <typename T>
struct FieldTraits<Ref<T>> {
    static constexpr FieldShape kShape = FieldShape::Reference;
    static const TypeInfo* Type() { return &TypeOf<T>(); }
    static bool FromJson(Ref<T>& f, const nlohmann::json& v, LoadContext& ctx, std::string& error) {
        if (v.is_null()) {
            f.Reset();
            return true;
        }
        if (!v.is_string()) {
            error = std::string("expected an object id, found ") + detail::JsonKindName(v);
            return false;
        }
        Ref<T>* slot = &f;
        ctx.ResolveLater(v.get<std::string>(), TypeOf<T>(), [slot](Object* target) {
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
        out = f ? nlohmann::json(static_cast<const Object*>(f.Get())->InstanceId())
                : nlohmann::json(nullptr);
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
        if (v.is_null()) {
            f.reset();
            return true;
        }
        if (!v.is_string()) {
            error = std::string("expected an asset path, found ") + detail::JsonKindName(v);
            return false;
        }
        auto asset = std::dynamic_pointer_cast<T>(ctx.LoadAsset(v.get<std::string>(), TypeOf<T>(), error));
        if (!asset) {
            if (error.empty()) error = "asset " + v.dump() + " is not a " + TypeOf<T>().FullName();
            return false;
        }
        f = std::move(asset);
        return true;
    }
    static void Copy(std::shared_ptr<T>& dst, const std::shared_ptr<T>& src, CloneContext&) {
        dst = src;
    }
    static void ToJson(const std::shared_ptr<T>& f, nlohmann::json& out) {
        out = f ? nlohmann::json(f->AssetPath()) : nlohmann::json(nullptr);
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
struct FieldTraits<F, std::enable_if_t<detail::KindOf<F>() == TypeKind::Struct &&
                                       !std::is_base_of_v<Object, F>>> {
    static constexpr FieldShape kShape = FieldShape::Value;
    static const TypeInfo* Type() { return &TypeOf<F>(); }
    static bool FromJson(F& f, const nlohmann::json& v, LoadContext& ctx, std::string& error) {
        if (!v.is_object()) {
            error = std::string("expected an object, found ") + detail::JsonKindName(v);
            return false;
        }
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
