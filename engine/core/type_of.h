#pragma once
// TypeOf<T>(): the registered type of a C++ class, registering it on first use.
//
// A class takes part in the registry by declaring LANTERN_CLASS (objects and components) or
// LANTERN_STRUCT (plain data rows, interfaces) and defining one static Bind function:
//
//     class Door : public lantern::Component {
//         LANTERN_CLASS(Door, lantern::Component)
//     public:
//         float speed = 1;
//         void Open();
//     };
//     void Door::Bind(lantern::TypeBuilder<Door>& t) {
//         t.Field("speed", &Door::speed);
//         t.Operation("Open", &Door::Open);
//     }
//
// The full name defaults to the C++ qualified name with "::" written as "." and can be set with
// t.Name(...). Code libraries list their classes once, in declaration order (each module's
// TypeRegistry::AddTypes<...> call), so that name lookups and the service bootstrapper find them.
// The rules of binding (every field, the order, stored names, multiple inheritance) are in
// engine/core/README.md.

#include "engine/core/type_registry.h"

#include <string>
#include <type_traits>
#include <typeindex>

namespace lantern {

template <typename T>
class TypeBuilder;
class Component;
class DataAsset;

namespace detail {
std::string DemangledDottedName(const std::type_info& type);

template <typename T>
concept HasBind = requires(TypeBuilder<T>& b) {
    typename T::LanternSelf;
    requires std::is_same_v<typename T::LanternSelf, T>;
    T::Bind(b);
};

template <typename T>
concept HasEnumValues = std::is_enum_v<T> && requires(T* p) {
    {LanternEnumValues(p)};
};

template <typename T>
constexpr TypeKind KindOf() {
    if constexpr (std::is_enum_v<T>) {
        return TypeKind::Enum;
    } else if constexpr (std::is_base_of_v<Component, T>) {
        return TypeKind::Component;
    } else if constexpr (std::is_base_of_v<DataAsset, T>) {
        return TypeKind::Asset;
    } else if constexpr (std::is_base_of_v<Object, T>) {
        return TypeKind::Object;
    } else if constexpr (std::is_abstract_v<T>) {
        return TypeKind::Interface;
    } else if constexpr (HasBind<T>) {
        return TypeKind::Struct;
    } else {
        return TypeKind::Opaque;
    }
}

/// Names of the built-in value types; primary template: not built in.
template <typename T>
struct BuiltinName {
    static constexpr const char* value = nullptr;
};
#define LANTERN_BUILTIN(T, N)                   \
    template <>                                 \
    struct BuiltinName<T> {                     \
        static constexpr const char* value = N; \
    };
LANTERN_BUILTIN(bool, "System.Boolean")
LANTERN_BUILTIN(char, "System.Char")
LANTERN_BUILTIN(short, "System.Int16")
LANTERN_BUILTIN(int, "System.Int32")
LANTERN_BUILTIN(long long, "System.Int64")
LANTERN_BUILTIN(long, "System.Int64")
LANTERN_BUILTIN(unsigned int, "System.UInt32")
LANTERN_BUILTIN(unsigned long long, "System.UInt64")
LANTERN_BUILTIN(unsigned long, "System.UInt64")
LANTERN_BUILTIN(float, "System.Single")
LANTERN_BUILTIN(double, "System.Double")
LANTERN_BUILTIN(std::string, "System.String")
#undef LANTERN_BUILTIN

template <typename T>
void Register(TypeInfo& info);
}  // namespace detail

/// The registered type of T (registered on first call).
template <typename T>
const TypeInfo& TypeOf() {
    using U = std::remove_cv_t<T>;
    static const TypeInfo* cached = nullptr;
    if (cached) return *cached;
    TypeRegistry& registry = TypeRegistry::Instance();
    if (TypeInfo* found = registry.FindMutable(typeid(U))) {
        cached = found;
        return *found;
    }
    constexpr TypeKind kind =
        detail::BuiltinName<U>::value ? TypeKind::Primitive : detail::KindOf<U>();
    std::string name = detail::BuiltinName<U>::value ? std::string(detail::BuiltinName<U>::value)
                                                     : detail::DemangledDottedName(typeid(U));
    TypeInfo& info = registry.Insert(std::make_unique<TypeInfo>(name, typeid(U), kind));
    cached = &info;
    detail::Register<U>(info);
    return info;
}

}  // namespace lantern

/// Declares a registered object or component class. Put it first in the class body; then
/// define `static void Bind(lantern::TypeBuilder<T>&)` in the source file.
#define LANTERN_CLASS(T, BaseT)                                                                 \
public:                                                                                         \
    using LanternSelf = T;                                                                      \
    using Super = BaseT;                                                                        \
    static void Bind(::lantern::TypeBuilder<T>& type);                                          \
    const ::lantern::TypeInfo* GetTypeInfo() const override { return &::lantern::TypeOf<T>(); } \
                                                                                                \
private:

/// Declares a registered plain data row or interface (no Object base). BaseT may be void.
#define LANTERN_STRUCT(T, BaseT)                       \
public:                                                \
    using LanternSelf = T;                             \
    using Super = BaseT;                               \
    static void Bind(::lantern::TypeBuilder<T>& type); \
                                                       \
public:

// The builder and the field decoders complete the registry; every user of TypeOf needs them.
#include "engine/core/field_traits.h"
#include "engine/core/type_builder.h"
