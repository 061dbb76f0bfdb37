#pragma once
// The type registry: what the engine knows of a class by name. One Bind function per class
// declares its full dotted name, fields (in declaration order, with declared types) and the
// operations that inspector events, delayed calls and scene wiring may call.

#include "engine/core/ref.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <variant>
#include <vector>

namespace lantern {

class TypeInfo;
class Object;
namespace detail {
void SetMoments(TypeInfo& info, unsigned moments);
void SetBase(TypeInfo& info, const TypeInfo& base, std::function<void*(void*)> toBase);
void SetFactory(TypeInfo& info, std::function<void*()> factory);
}  // namespace detail
class GameObject;
class LoadContext;
class CloneContext;

/// Visibility of a field, as the owning class declares it. The save walk takes a class's own
/// fields of any access and only the non-private ones of its bases.
enum class Access { Public, Protected, Private };

/// How a field holds its declared type.
enum class FieldShape {
    Value,      ///< the value is stored in the field (numbers, texts, vectors, plain data rows)
    Reference,  ///< a weak reference to an object or component (or a shared data asset)
    List,       ///< a sequence of elements of the declared type; walks never look inside
};

/// What a class is to the engine.
enum class TypeKind {
    Primitive,  ///< numbers, bool, text, vectors, colours: no fields of their own
    Enum,       ///< an enumeration
    Struct,     ///< a plain data row with its own fields
    Component,  ///< a component (derives from Component)
    Object,     ///< another Object (scene objects)
    Asset,      ///< a data asset (derives from DataAsset), loaded by path
    Interface,  ///< an abstract class known by name only
    Opaque,     ///< anything else the engine carries but does not look into (clips, events)
};

/// The argument of an operation call from designer data.
using Arg = std::variant<std::monostate, bool, int, float, std::string, Ref<Object>>;

/// Which argument an operation takes.
enum class ArgKind { None, Bool, Int, Float, String, Object };

/// Per-field-type behaviour, generated from the field's C++ type (see field_traits.h).
struct FieldCodec {
    /// Sets the storage from designer data; false with `error` filled on a wrong value.
    bool (*fromJson)(void* storage, const nlohmann::json& value, LoadContext& ctx,
                     std::string& error) = nullptr;
    /// Copies the storage of a template into a copy, remapping references inside the copy.
    void (*copy)(void* dst, const void* src, CloneContext& ctx) = nullptr;
    /// The storage as designer data (for tools and the debug overlay).
    void (*toJson)(const void* storage, nlohmann::json& out) = nullptr;
    /// For references: the target object, or null.
    void* (*deref)(void* storage) = nullptr;
};

/// One field of a registered class.
struct FieldInfo {
    std::string name;
    const TypeInfo* type = nullptr;  ///< declared type (for lists: the element type)
    FieldShape shape = FieldShape::Value;
    Access access = Access::Public;
    FieldCodec codec;
    /// Address of the field inside an instance of the declaring class (for components:
    /// start from dynamic_cast<void*>(component) and the most derived type, then ToBase).
    std::function<void*(void* owner)> address;

    /// The field's value object for walks: for Value fields the storage itself, for references
    /// the target (null when none), for lists null.
    void* ValuePointer(void* owner) const;
};

/// One callable operation of a registered class.
struct OperationInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    /// `self` is an Object* for objects and components, else a pointer to the class.
    std::function<void(void* self, const Arg& arg)> invoke;
    /// Calls the operation on an object or component.
    void Call(Object& target, const Arg& a = {}) const { invoke(&target, a); }
};

/// A named value of a registered enumeration.
struct EnumValue {
    std::string name;
    long long value;
};

/// Everything the registry knows of one class.
class TypeInfo {
public:
    TypeInfo(std::string fullName, std::type_index cppType, TypeKind kind)
        : m_fullName(std::move(fullName)), m_cppType(cppType), m_kind(kind) {}

    /// Dotted full name, e.g. "Ferrowin.SavingSystem.SaveSystem".
    const std::string& FullName() const { return m_fullName; }
    /// The last segment of the full name.
    std::string_view ShortName() const;
    TypeKind Kind() const { return m_kind; }
    std::type_index CppType() const { return m_cppType; }
    /// The code library the class was registered in; empty for engine built-ins.
    const std::string& Library() const { return m_library; }

    /// The registered base class, or null.
    const TypeInfo* Base() const { return m_base; }
    /// Converts a pointer to this class into a pointer to its base (null-safe).
    void* ToBase(void* self) const { return self && m_toBase ? m_toBase(self) : self; }
    /// True when this is `other` or derives from it (registered bases and interfaces).
    bool IsA(const TypeInfo& other) const;

    /// Fields declared by this class itself, in declaration order.
    const std::vector<FieldInfo>& OwnFields() const { return m_fields; }
    /// A field declared here or inherited; null if none.
    const FieldInfo* FindField(std::string_view name) const;
    /// True when this class or a base declares a public field with that name.
    bool HasPublicField(std::string_view name) const;

    /// Operations declared here or inherited, searched from the most derived class.
    const OperationInfo* FindOperation(std::string_view name) const;
    const std::vector<OperationInfo>& OwnOperations() const { return m_operations; }

    /// Named values (enumerations only).
    const std::vector<EnumValue>& EnumValues() const { return m_enumValues; }

    /// Interfaces (registered abstract classes) this class implements, with casts.
    struct InterfaceEntry {
        const TypeInfo* type;
        std::function<void*(void*)> cast;
    };
    const std::vector<InterfaceEntry>& Interfaces() const { return m_interfaces; }

    /// Class markers, such as a default implementation of a service interface.
    struct Marker {
        std::string name;
        const TypeInfo* type;
    };
    /// The marker of that name on this class or the nearest base carrying it; null if none.
    const Marker* FindMarker(std::string_view name) const;

    /// Creates a default instance; null for types without a factory.
    using Factory = std::function<void*()>;
    bool CanCreate() const { return static_cast<bool>(m_factory); }
    /// A new instance owned by the caller: a Component* for components, a DataAsset* for data
    /// assets, else a pointer to the class itself.
    void* CreateRaw() const { return m_factory ? m_factory() : nullptr; }

    /// Per-frame moments a component class overrides (MomentFlags); all for other classes.
    enum MomentFlags : unsigned { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4, kAllMoments = 7 };
    unsigned Moments() const { return m_moments; }

    /// Copies every field (own and inherited) from one instance to another.
    void CopyFields(void* dst, const void* src, CloneContext& ctx) const;

private:
    template <typename T>
    friend class TypeBuilder;
    friend class TypeRegistry;
    friend void detail::SetBase(TypeInfo&, const TypeInfo&, std::function<void*(void*)>);
    friend void detail::SetFactory(TypeInfo&, std::function<void*()>);
    friend void detail::SetMoments(TypeInfo&, unsigned);

    std::string m_fullName;
    std::type_index m_cppType;
    TypeKind m_kind;
    std::string m_library;
    const TypeInfo* m_base = nullptr;
    std::function<void*(void*)> m_toBase;
    std::vector<FieldInfo> m_fields;
    std::vector<OperationInfo> m_operations;
    std::vector<EnumValue> m_enumValues;
    std::vector<InterfaceEntry> m_interfaces;
    std::vector<Marker> m_markers;
    Factory m_factory;
    unsigned m_moments = kAllMoments;
};

}  // namespace lantern
