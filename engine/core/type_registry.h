#pragma once
// The process-wide registry of types: lookup by C++ type and by full name, code libraries in
// load order, and the builder that each class's Bind function fills.

#include "engine/core/type_info.h"

#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace lantern {

template <typename T>
const TypeInfo& TypeOf();  // engine/core/type_of.h

/// A code library: a named list of types in declaration order.
struct CodeLibrary {
    std::string name;
    std::vector<const TypeInfo*> types;
};

/// All registered types. Filled at start-up, read-only afterwards.
class TypeRegistry {
public:
    static TypeRegistry& Instance();

    /// The type for a C++ type, or null if it was never registered.
    const TypeInfo* Find(std::type_index type) const;
    /// By full dotted name; if none matches, by a short name that only one type has.
    const TypeInfo* FindByName(std::string_view name) const;
    /// By exact full dotted name only.
    const TypeInfo* FindByFullName(std::string_view fullName) const;

    /// Opens (or reopens) a code library; types added with AddToLibrary go there in order.
    /// Libraries keep the order of their first opening (their load order).
    CodeLibrary& OpenLibrary(const std::string& name);
    /// Libraries in load order.
    const std::vector<std::unique_ptr<CodeLibrary>>& Libraries() const { return m_libraries; }
    /// Adds an already registered type to a library (once).
    void AddToLibrary(CodeLibrary& library, const TypeInfo& type);
    /// Opens the library and adds TypeOf<T>() of each T to it, in the order given (a type it
    /// already lists keeps its place). A module's registration is one such call:
    ///     TypeRegistry::Instance().AddTypes<Door, DoorState, Lock>("Ferrowin.Game");
    /// The caller includes engine/core/type_of.h (every bound class's header does).
    template <typename... T>
    CodeLibrary& AddTypes(const std::string& library) {
        CodeLibrary& lib = OpenLibrary(library);
        (AddToLibrary(lib, TypeOf<T>()), ...);
        return lib;
    }

    /// Registration internals, used by TypeOf<T>().
    TypeInfo* FindMutable(std::type_index type);
    TypeInfo& Insert(std::unique_ptr<TypeInfo> info);
    void Rename(TypeInfo& info, const std::string& fullName);

private:
    TypeRegistry();
    std::unordered_map<std::type_index, std::unique_ptr<TypeInfo>> m_byType;
    std::map<std::string, TypeInfo*, std::less<>> m_byName;
    std::vector<std::unique_ptr<CodeLibrary>> m_libraries;
};

}  // namespace lantern
