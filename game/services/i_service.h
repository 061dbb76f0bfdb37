#pragma once
// The contract of a service held by the ServiceLocator.

#include "engine/core/type_of.h"

namespace Halvory::ServiceLocator {

/// A plain (non-component) service reached through the ServiceLocator by its interface type.
/// The registry owns every instance for the whole run.
class IService {
    LANTERN_STRUCT(IService, void)
    virtual ~IService() = default;

    /// Looks up the other services this one needs. Runs for every service before any Start.
    virtual void InitDeps() = 0;
    /// Begins work; every service's InitDeps has run.
    virtual void Start() = 0;
    /// Drops per-scene state; runs at every scene unload.
    virtual void Clean() = 0;
};

}  // namespace Halvory::ServiceLocator
