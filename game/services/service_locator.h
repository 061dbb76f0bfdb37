#pragma once
// The static service registry: one instance per service interface type, in insertion order.

#include "game/services/i_service.h"

#include "engine/core/type_of.h"

#include <memory>
#include <string>
#include <vector>

namespace lantern {
class World;
}

namespace Halvory::ServiceLocator {

/// One registered service: the interface it stands for and the instance (owned).
struct ServiceEntry {
    const lantern::TypeInfo* interfaceType = nullptr;
    std::unique_ptr<IService> service;
};

/// The registered services in insertion order; at most one entry per interface type.
using ServiceMap = std::vector<ServiceEntry>;

/// Process-wide registry of services keyed by interface type (the type registry's TypeInfo).
/// Main thread only; no lock.
class ServiceLocator {
public:
    ServiceLocator() = delete;

    /// The service registered for interface T, or null when none is. A registered instance
    /// that is not a T is a configuration error: one error line, and null.
    template <typename T>
    static T* Get() {
        IService* service = Find(lantern::TypeOf<T>());
        if (!service) return nullptr;
        T* typed = dynamic_cast<T*>(service);
        if (!typed) ReportWrongType(lantern::TypeOf<T>());
        return typed;
    }

    /// Creates one instance of `implementationType` with its parameterless constructor and
    /// registers it by the rule below. False (with `error` set, nothing created) when the class
    /// cannot be created that way or is not an IService.
    static bool Add(const lantern::TypeInfo& interfaceType,
                    const lantern::TypeInfo& implementationType, bool replace, std::string& error);
    /// Registers `implementation` for `interfaceType`: inserted when absent, overwritten when
    /// `replace`, else dropped with the information line "[ServiceLocator.Add] {0} is already
    /// created". An overwritten instance leaves the registry but lives until Dispose: services
    /// that took it in InitDeps still hold it.
    static void Add(const lantern::TypeInfo& interfaceType,
                    std::unique_ptr<IService> implementation, bool replace);
    /// Removes the entry if present; its instance lives until Dispose, as with a replacement.
    static void Remove(const lantern::TypeInfo& interfaceType);

    /// InitDeps on every service, then Start on every service, in registration order.
    static void Init();
    /// Clean on every service registered when the call began.
    static void CleanUp();
    /// Empties the registry and destroys its instances (latest first) and then those replaced
    /// or removed before.
    static void Dispose();

    /// The registered services, in insertion order.
    static const ServiceMap& Services();

private:
    static IService* Find(const lantern::TypeInfo& interfaceType);
    static void ReportWrongType(const lantern::TypeInfo& interfaceType);
};

}  // namespace Halvory::ServiceLocator
