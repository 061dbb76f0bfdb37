#pragma once
// The class marker that names the service interface a class implements by default.

#include "engine/core/type_info.h"

#include <optional>

namespace Halvory::ServiceLocator {

/// Put on a service class in its Bind:
///     type.Marker(DefaultImplementationAttribute::kMarkerName, TypeOf<ISaveSystem>());
/// (the marker's name is "DefaultImplementation"). Subclasses inherit it; the bootstrapper
/// registers every marked class of the code libraries unless its interface is taken.
class DefaultImplementationAttribute {
public:
    static constexpr const char* kMarkerName = "DefaultImplementation";

    explicit DefaultImplementationAttribute(const lantern::TypeInfo& interfaceType)
        : m_interfaceType(&interfaceType) {}

    /// The service interface the marked class implements by default.
    const lantern::TypeInfo& InterfaceType() const { return *m_interfaceType; }

    /// The marker of a class or of its nearest marked base; none when unmarked.
    static std::optional<DefaultImplementationAttribute> Of(const lantern::TypeInfo& type);

private:
    const lantern::TypeInfo* m_interfaceType;
};

}  // namespace Halvory::ServiceLocator
