#pragma once
// One override row of the bootstrapper's configuration.

#include "engine/core/type_of.h"

#include <string>

namespace Halvory::ServiceLocator {

/// Registers the class named `m_Implementation` for the interface named `m_Interface`, both
/// full dotted names (e.g. "Ferrowin.FileSystem.IFileManager" and
/// "Ferrowin.FileSystem.StandaloneFileManager"). Designer data.
struct BSConfigEntry {
    LANTERN_STRUCT(BSConfigEntry, void)
    std::string m_Interface;
    std::string m_Implementation;
};

}  // namespace Halvory::ServiceLocator
