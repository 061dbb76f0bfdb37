#include "game/services/service_locator.h"

#include "engine/core/log.h"

#include <algorithm>

namespace Halvory::ServiceLocator {

namespace {

ServiceMap& Map() {
    static ServiceMap services;
    return services;
}

/// Instances replaced or removed before Dispose. Services keep the raw pointers they took in
/// InitDeps, so an instance taken out of the registry stays alive until Dispose.
std::vector<std::unique_ptr<IService>>& Retired() {
    static std::vector<std::unique_ptr<IService>> retired;
    return retired;
}

/// Converts a pointer to an instance of `from` into a pointer to its `target` part (a base or
/// an implemented interface); null when `from` is not a `target`.
void* Upcast(const lantern::TypeInfo& from, void* self, const lantern::TypeInfo& target) {
    if (&from == &target) return self;
    for (const auto& entry : from.Interfaces()) {
        if (void* found = Upcast(*entry.type, entry.cast(self), target)) return found;
    }
    if (const lantern::TypeInfo* base = from.Base())
        return Upcast(*base, from.ToBase(self), target);
    return nullptr;
}

}  // namespace

IService* ServiceLocator::Find(const lantern::TypeInfo& interfaceType) {
    for (auto& entry : Map()) {
        if (entry.interfaceType == &interfaceType) return entry.service.get();
    }
    return nullptr;
}

void ServiceLocator::ReportWrongType(const lantern::TypeInfo& interfaceType) {
    lantern::Log::Error("[ServiceLocator.Get] The service registered for {0} is not a {0}",
                        interfaceType.FullName());
}

bool ServiceLocator::Add(const lantern::TypeInfo& interfaceType,
                         const lantern::TypeInfo& implementationType, bool replace,
                         std::string& error) {
    const lantern::TypeInfo& serviceType = lantern::TypeOf<IService>();
    // Checked before creating: an instance of a class that is not an IService could not even
    // be deleted through a known type.
    if (!implementationType.IsA(serviceType)) {
        error = implementationType.FullName() + " is not a " + serviceType.FullName();
        return false;
    }
    if (!implementationType.CanCreate() ||
        implementationType.Kind() == lantern::TypeKind::Component ||
        implementationType.Kind() == lantern::TypeKind::Asset) {
        error = implementationType.FullName() + " has no parameterless constructor";
        return false;
    }
    void* raw = implementationType.CreateRaw();
    auto* service = static_cast<IService*>(Upcast(implementationType, raw, serviceType));
    Add(interfaceType, std::unique_ptr<IService>(service), replace);
    return true;
}

void ServiceLocator::Add(const lantern::TypeInfo& interfaceType,
                         std::unique_ptr<IService> implementation, bool replace) {
    for (auto& entry : Map()) {
        if (entry.interfaceType != &interfaceType) continue;
        if (replace) {
            Retired().push_back(std::move(entry.service));
            entry.service = std::move(implementation);
        } else {
            lantern::Log::Info("[ServiceLocator.Add] {0} is already created",
                               interfaceType.FullName());
        }
        return;
    }
    Map().push_back({&interfaceType, std::move(implementation)});
}

void ServiceLocator::Remove(const lantern::TypeInfo& interfaceType) {
    ServiceMap& map = Map();
    for (auto it = map.begin(); it != map.end(); ++it) {
        if (it->interfaceType != &interfaceType) continue;
        Retired().push_back(std::move(it->service));
        map.erase(it);
        return;
    }
}

void ServiceLocator::Init() {
    // Two passes by index: no service starts before every service has its dependencies.
    ServiceMap& map = Map();
    for (std::size_t i = 0; i < map.size(); ++i) map[i].service->InitDeps();
    for (std::size_t i = 0; i < map.size(); ++i) map[i].service->Start();
}

void ServiceLocator::CleanUp() {
    std::vector<IService*> snapshot;
    for (auto& entry : Map()) snapshot.push_back(entry.service.get());
    for (IService* service : snapshot) service->Clean();
}

void ServiceLocator::Dispose() {
    // Moved out first: a service's destructor that looks services up finds none.
    ServiceMap doomed;
    doomed.swap(Map());
    std::vector<std::unique_ptr<IService>> retired;
    retired.swap(Retired());
    // Later registrations are destroyed first, as they may hold references to earlier ones;
    // then the instances taken out before, which registered services may still point at.
    while (!doomed.empty()) doomed.pop_back();
    while (!retired.empty()) retired.pop_back();
}

const ServiceMap& ServiceLocator::Services() { return Map(); }

}  // namespace Halvory::ServiceLocator
