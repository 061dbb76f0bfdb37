#pragma once
// The builder a class's Bind function fills: name, base, interfaces, markers, fields and
// operations. Include this in the source file that defines Bind.

#include "engine/core/field_traits_fwd.h"
#include "engine/core/type_registry.h"

#include <string>
#include <type_traits>
#include <utility>

namespace lantern {

class GameObject;

namespace detail {
template <typename A>
constexpr ArgKind ArgKindOf() {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<D, bool>) return ArgKind::Bool;
    else if constexpr (std::is_integral_v<D>) return ArgKind::Int;
    else if constexpr (std::is_floating_point_v<D>) return ArgKind::Float;
    else if constexpr (std::is_same_v<D, std::string>) return ArgKind::String;
    else if constexpr (std::is_pointer_v<D> && std::is_base_of_v<Object, std::remove_pointer_t<D>>)
        return ArgKind::Object;
    else
        static_assert(sizeof(A) == 0,
                      "operation argument must be bool, int, float, text or an object pointer");
}

template <typename A>
std::remove_cvref_t<A> ArgAs(const Arg& arg) {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<D, bool>) {
        if (auto* b = std::get_if<bool>(&arg)) return *b;
        return false;
    } else if constexpr (std::is_integral_v<D>) {
        if (auto* i = std::get_if<int>(&arg)) return static_cast<D>(*i);
        if (auto* f = std::get_if<float>(&arg)) return static_cast<D>(*f);
        return D{};
    } else if constexpr (std::is_floating_point_v<D>) {
        if (auto* f = std::get_if<float>(&arg)) return static_cast<D>(*f);
        if (auto* i = std::get_if<int>(&arg)) return static_cast<D>(*i);
        return D{};
    } else if constexpr (std::is_same_v<D, std::string>) {
        if (auto* s = std::get_if<std::string>(&arg)) return *s;
        return std::string();
    } else {
        if (auto* r = std::get_if<Ref<Object>>(&arg)) {
            return dynamic_cast<D>(r->Get());
        }
        return nullptr;
    }
}
}  // namespace detail

/// Filled by T::Bind; see type_of.h.
template <typename T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : m_info(info) {}

    /// Sets the full dotted name (default: the C++ qualified name with "." for "::").
    TypeBuilder& Name(const std::string& fullName) {
        TypeRegistry::Instance().Rename(m_info, fullName);
        return *this;
    }

    /// Declares a field. Declare fields in the class's declaration order.
    template <typename C, typename F>
    TypeBuilder& Field(std::string name, F C::*member, Access access = Access::Public) {
        static_assert(std::is_base_of_v<C, T> || std::is_same_v<C, T>);
        using Traits = FieldTraits<F>;
        FieldInfo field;
        field.name = std::move(name);
        field.type = Traits::Type();
        field.shape = Traits::kShape;
        field.access = access;
        field.codec.fromJson = [](void* s, const nlohmann::json& v, LoadContext& ctx,
                                  std::string& error) {
            return Traits::FromJson(*static_cast<F*>(s), v, ctx, error);
        };
        field.codec.copy = [](void* d, const void* s, CloneContext& ctx) {
            Traits::Copy(*static_cast<F*>(d), *static_cast<const F*>(s), ctx);
        };
        field.codec.toJson = [](const void* s, nlohmann::json& out) {
            Traits::ToJson(*static_cast<const F*>(s), out);
        };
        if constexpr (Traits::kShape == FieldShape::Reference) {
            field.codec.deref = [](void* s) { return Traits::Deref(*static_cast<F*>(s)); };
        }
        field.address = [member](void* owner) -> void* {
            return &(static_cast<T*>(owner)->*member);
        };
        m_info.m_fields.push_back(std::move(field));
        return *this;
    }

    /// Declares a callable operation (no argument, or one bool, int, float, text or object).
    template <typename R, typename C, typename... A>
    TypeBuilder& Operation(std::string name, R (C::*method)(A...)) {
        return AddOperation<R, C, A...>(std::move(name), method);
    }
    template <typename R, typename C, typename... A>
    TypeBuilder& Operation(std::string name, R (C::*method)(A...) const) {
        return AddOperation<R, C, A...>(std::move(name), method);
    }

    /// Declares an interface the class implements (a registered abstract class).
    template <typename I>
    TypeBuilder& Implements() {
        static_assert(std::is_base_of_v<I, T>);
        m_info.m_interfaces.push_back({&TypeOf<I>(), [](void* self) -> void* {
                                           return static_cast<I*>(static_cast<T*>(self));
                                       }});
        return *this;
    }

    /// Puts a named marker carrying a type on the class (inherited by subclasses).
    TypeBuilder& Marker(std::string name, const TypeInfo& type) {
        m_info.m_markers.push_back({std::move(name), &type});
        return *this;
    }

    /// Names of an enumeration's values.
    TypeBuilder& Value(std::string name, T value) requires std::is_enum_v<T> {
        m_info.m_enumValues.push_back({std::move(name), static_cast<long long>(value)});
        return *this;
    }

private:
    template <typename R, typename C, typename... A, typename M>
    TypeBuilder& AddOperation(std::string name, M method) {
        static_assert(sizeof...(A) <= 1, "operations take at most one argument");
        static_assert(std::is_base_of_v<C, T>);
        OperationInfo op;
        op.name = std::move(name);
        if constexpr (sizeof...(A) == 0) {
            op.arg = ArgKind::None;
            op.invoke = [method](void* self, const Arg&) { (Self(self)->*method)(); };
        } else {
            op.arg = detail::ArgKindOf<A...>();
            op.invoke = [method](void* self, const Arg& arg) {
                (Self(self)->*method)(detail::ArgAs<A...>(arg));
            };
        }
        m_info.m_operations.push_back(std::move(op));
        return *this;
    }

    /// Operations of objects and components receive an Object*; others a T*.
    static T* Self(void* self) {
        if constexpr (std::is_base_of_v<Object, T>) {
            return static_cast<T*>(static_cast<Object*>(self));
        } else {
            return static_cast<T*>(self);
        }
    }

    TypeInfo& m_info;
};

namespace detail {
template <typename T>
void Register(TypeInfo& info) {
    if constexpr (std::is_enum_v<T>) {
        // Enumerations name their values in a free function found by argument-dependent
        // lookup:  void LanternBindEnum(lantern::TypeBuilder<LanguageType>& type) {
        //              type.Name("Ferrowin.Language.LanguageType").Value("ru", LanguageType::ru); }
        if constexpr (requires(TypeBuilder<T> & b) { LanternBindEnum(b); }) {
            TypeBuilder<T> builder(info);
            LanternBindEnum(builder);
        }
    } else if constexpr (HasBind<T>) {
        if constexpr (std::is_base_of_v<Component, T>) {
            // A class that does not override a per-frame moment names the base's member, whose
            // type is a member of Component: the world then never calls it for this class.
            unsigned moments = 0;
            if (!std::is_same_v<decltype(&T::OnFixedUpdate), void (Component::*)()>)
                moments |= TypeInfo::kFixedUpdate;
            if (!std::is_same_v<decltype(&T::OnUpdate), void (Component::*)()>)
                moments |= TypeInfo::kUpdate;
            if (!std::is_same_v<decltype(&T::OnLateUpdate), void (Component::*)()>)
                moments |= TypeInfo::kLateUpdate;
            SetMoments(info, moments);
        }
        using B = typename T::Super;
        if constexpr (!std::is_void_v<B>) {
            SetBase(info, TypeOf<B>(),
                    [](void* self) -> void* { return static_cast<B*>(static_cast<T*>(self)); });
        }
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
            // Components and data assets are created as their base class, so that callers can
            // take ownership through that base whatever the layout of T.
            if constexpr (std::is_base_of_v<Component, T>) {
                SetFactory(info, []() -> void* { return static_cast<Component*>(new T()); });
            } else if constexpr (std::is_base_of_v<DataAsset, T>) {
                SetFactory(info, []() -> void* { return static_cast<DataAsset*>(new T()); });
            } else {
                SetFactory(info, []() -> void* { return new T(); });
            }
        }
        TypeBuilder<T> builder(info);
        T::Bind(builder);
    }
}
}  // namespace detail

}  // namespace lantern
