/*
 * Looks types up by C++ type or dotted name, and answers questions about a type by walking from it
 * up its chain of bases. TypeOf inserts a bare TypeInfo here first and has it filled afterwards,
 * so a type can already be found while its own registration runs. The registry owns each TypeInfo
 * through the by-type map; the name map and the libraries hold plain pointers to the same objects.
 */
#include "engine/core/type_registry.h"

#include "engine/core/log.h"
#include "engine/core/type_of.h"

#include <cxxabi.h>

#include <cstdlib>

namespace lantern {

// ---- TypeInfo ----

std::string_view TypeInfo::ShortName() const {
    std::string_view name = m_fullName;
    auto dot = name.rfind('.');
    return dot == std::string_view::npos ? name : name.substr(dot + 1);
}

// Compares addresses, which works because a C++ type has one TypeInfo. Interfaces are searched at
// each level of the base chain, and recursively, so an interface of a base or of another interface
// counts too. A type is also itself.
bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->m_base) {
        if (t == &other) return true;
        for (const auto& i : t->m_interfaces) {
            if (i.type->IsA(other)) return true;
        }
    }
    return false;
}

// The most derived class is searched first, so its field hides a base field of the same name.
const FieldInfo* TypeInfo::FindField(std::string_view name) const {
    for (const TypeInfo* t = this; t; t = t->m_base) {
        for (const auto& f : t->m_fields) {
            if (f.name == name) return &f;
        }
    }
    return nullptr;
}

// Only the nearest match counts: a non-public field in a derived class hides a public one of that
// name in a base.
bool TypeInfo::HasPublicField(std::string_view name) const {
    const FieldInfo* f = FindField(name);
    return f && f->access == Access::Public;
}

const OperationInfo* TypeInfo::FindOperation(std::string_view name) const {
    for (const TypeInfo* t = this; t; t = t->m_base) {
        for (const auto& op : t->m_operations) {
            if (op.name == name) return &op;
        }
    }
    return nullptr;
}

const TypeInfo::Marker* TypeInfo::FindMarker(std::string_view name) const {
    for (const TypeInfo* t = this; t; t = t->m_base) {
        for (const auto& m : t->m_markers) {
            if (m.name == name) return &m;
        }
    }
    return nullptr;
}

void TypeInfo::CopyFields(void* dst, const void* src, CloneContext& ctx) const {
    for (const TypeInfo* t = this; t; t = t->m_base) {
        for (const auto& f : t->m_fields) {
            f.codec.copy(f.address(dst), f.address(const_cast<void*>(src)), ctx);
        }
        // Field addresses are relative to the class that declares them, so both pointers move to
        // the base part only after this level's fields are copied.
        if (t->m_base) {
            dst = t->ToBase(dst);
            src = t->ToBase(const_cast<void*>(src));
        }
    }
}

void* FieldInfo::ValuePointer(void* owner) const {
    void* storage = address(owner);
    switch (shape) {
        case FieldShape::Value:
            return storage;
        case FieldShape::Reference:
            return codec.deref ? codec.deref(storage) : nullptr;
        case FieldShape::List:
            return nullptr;
    }
    return nullptr;
}

// ---- TypeRegistry ----

TypeRegistry::TypeRegistry() = default;

TypeRegistry& TypeRegistry::Instance() {
    static TypeRegistry registry;
    return registry;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    auto it = m_byType.find(type);
    return it == m_byType.end() ? nullptr : it->second.get();
}

TypeInfo* TypeRegistry::FindMutable(std::type_index type) {
    auto it = m_byType.find(type);
    return it == m_byType.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::FindByFullName(std::string_view fullName) const {
    auto it = m_byName.find(fullName);
    return it == m_byName.end() ? nullptr : it->second;
}

// With "A.Door" and "B.Door" registered, "Door" gives null, but a type whose full name is just
// "Door" wins at once.
const TypeInfo* TypeRegistry::FindByName(std::string_view name) const {
    if (const TypeInfo* exact = FindByFullName(name)) return exact;
    const TypeInfo* found = nullptr;
    for (const auto& [fullName, info] : m_byName) {
        if (info->ShortName() == name) {
            if (found) return nullptr;  // ambiguous: the full name is needed
            found = info;
        }
    }
    return found;
}

TypeInfo& TypeRegistry::Insert(std::unique_ptr<TypeInfo> info) {
    TypeInfo& ref = *info;
    // A later type takes over a name already present, as when long and long long both register as
    // "System.Int64"; lookup by C++ type still tells them apart.
    m_byName[ref.FullName()] = &ref;
    m_byType.emplace(ref.CppType(), std::move(info));
    return ref;
}

void TypeRegistry::Rename(TypeInfo& info, const std::string& fullName) {
    // Two classes under one name would make scene files and save data mean one class in one
    // build and the other in the next: the first keeps the name.
    if (auto taken = m_byName.find(fullName); taken != m_byName.end() && taken->second != &info) {
        Log::Error("[TypeRegistry] '{0}' already names another type; '{1}' keeps its name",
                   fullName, info.m_fullName);
        return;
    }
    // The old name may by now belong to another type through Insert, so the entry is erased only
    // if it still points here.
    auto it = m_byName.find(info.m_fullName);
    if (it != m_byName.end() && it->second == &info) m_byName.erase(it);
    info.m_fullName = fullName;
    m_byName[fullName] = &info;
}

CodeLibrary& TypeRegistry::OpenLibrary(const std::string& name) {
    for (auto& lib : m_libraries) {
        if (lib->name == name) return *lib;
    }
    // Held by pointer, so references returned earlier stay valid when the vector grows.
    m_libraries.push_back(std::make_unique<CodeLibrary>(CodeLibrary{name, {}}));
    return *m_libraries.back();
}

void TypeRegistry::AddToLibrary(CodeLibrary& library, const TypeInfo& type) {
    for (const TypeInfo* t : library.types) {
        if (t == &type) return;
    }
    library.types.push_back(&type);
    // A type added to two libraries is listed in both, but remembers only the latest.
    const_cast<TypeInfo&>(type).m_library = library.name;
}

// ---- registration helpers ----

namespace detail {

std::string DemangledDottedName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    // If demangling fails, the raw type name is used; otherwise "lantern::Door" becomes
    // "lantern.Door".
    std::string name = (status == 0 && demangled) ? demangled : type.name();
    std::free(demangled);
    std::string dotted;
    dotted.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            dotted += '.';
            ++i;
        } else {
            dotted += name[i];
        }
    }
    return dotted;
}

void SetBase(TypeInfo& info, const TypeInfo& base, std::function<void*(void*)> toBase) {
    info.m_base = &base;
    info.m_toBase = std::move(toBase);
}

void SetFactory(TypeInfo& info, TypeInfo::Factory factory) { info.m_factory = std::move(factory); }

// World::AddToMomentLists reads this mask: a component whose update bit is unset never joins that
// list.
void SetMoments(TypeInfo& info, unsigned moments) { info.m_moments = moments; }

}  // namespace detail

}  // namespace lantern
