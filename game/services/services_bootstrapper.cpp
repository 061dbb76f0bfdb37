/*
 * Fills the ServiceLocator from the first bootstrapper created and empties it when that owner
 * goes. Configured rows are registered first, then marked classes for the interfaces still free,
 * and only then does Init start the services. After a successful start, each scene unload leads to
 * CleanUp. The registry is emptied either by the owner's OnDestroy or by ServiceHost at world
 * teardown; RegistryWorld tells the host whether that is still to be done.
 */
#include "game/services/services_bootstrapper.h"

#include "game/services/default_implementation_attribute.h"
#include "game/services/service_locator.h"

#include "engine/core/game_object.h"
#include "engine/core/host_world.h"
#include "engine/core/log.h"
#include "engine/core/system.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace Halvory::ServiceLocator {

namespace {

/// The world whose bootstrapper filled the registry (null once it was emptied by the owner).
lantern::World*& RegistryWorld() {
    static lantern::World* world = nullptr;
    return world;
}

/// Ends the run for the registry when the hosting world is torn down (which runs no
/// OnDestroy): the services go while the world's other systems still exist.
class ServiceHost final : public lantern::System {
public:
    explicit ServiceHost(lantern::World& world) : m_world(world) {}
    ~ServiceHost() override {
        // Does nothing when OnDestroy has already emptied the registry or when another world
        // filled it.
        if (RegistryWorld() != &m_world) return;
        RegistryWorld() = nullptr;
        ServiceLocator::Dispose();
    }

private:
    lantern::World& m_world;
};

// Compares the full dotted name exactly; null when the library has no such type.
const lantern::TypeInfo* FirstNamed(const lantern::CodeLibrary& library, const std::string& name) {
    for (const lantern::TypeInfo* type : library.types) {
        if (type->FullName() == name) return type;
    }
    return nullptr;
}

}  // namespace

lantern::Ref<ServicesBootstrapper> ServicesBootstrapper::m_Instance;

void ServicesBootstrapper::Bind(lantern::TypeBuilder<ServicesBootstrapper>& type) {
    type.Name("Halvory.ServiceLocator.ServicesBootstrapper");
    type.Field("m_Config", &ServicesBootstrapper::m_Config);
}

void ServicesBootstrapper::OnCreate() {
    lantern::World& world = GetWorld();
    if (m_Instance) {
        // Keeps the duplicate's OnDestroy from disposing the services that the first instance
        // still owns.
        m_IsDisposing = false;
        world.Destroy(&GetGameObject());
        return;
    }
    m_Instance = this;
    // The services must outlive the scene that holds this object, since destroying the owner
    // disposes them.
    world.KeepAcrossLoads(GetGameObject());
    if (!world.GetSystem<ServiceHost>()) world.AddSystem(std::make_unique<ServiceHost>(world));
    lantern::HostWorld::Anchor(*this);
    // Set before Bootstrap, so that services registered ahead of a failing row are still disposed
    // at teardown.
    RegistryWorld() = &world;

    std::string error;
    if (!Bootstrap(error)) {
        lantern::Log::Error("[ServicesBootstrapper.Bootstrap] {0}", error);
        return;
    }
    // After bootstrapping, so that no clean-up can run during it.
    m_unloadSubscription =
        world.sceneUnloaded.Add([this](lantern::Scene& scene) { OnSceneUnloaded(scene); });
}

void ServicesBootstrapper::OnDestroy() {
    // Zero means no subscription, as for a duplicate or after a failed bootstrap.
    if (m_unloadSubscription != 0) {
        GetWorld().sceneUnloaded.Remove(m_unloadSubscription);
        m_unloadSubscription = 0;
    }
    if (m_IsDisposing) {
        RegistryWorld() = nullptr;
        ServiceLocator::Dispose();
    }
}

bool ServicesBootstrapper::Bootstrap(std::string& error) {
    // A failing row stops registration: the marked defaults are not added and nothing starts.
    if (!AddCustomImplementations(error)) return false;
    if (!AddDefaultImplementations(error)) return false;
    // Runs after both registration steps, so InitDeps can look up any service whatever its place
    // in the order.
    ServiceLocator::Init();
    return true;
}

bool ServicesBootstrapper::Create(const lantern::TypeInfo& interfaceType,
                                  const lantern::TypeInfo& implementationType, bool replace,
                                  std::string& error) {
    return ServiceLocator::Add(interfaceType, implementationType, replace, error);
}

bool ServicesBootstrapper::AddCustomImplementations(std::string& error) {
    // No configuration or no rows counts as success; the marked defaults alone then fill the
    // registry.
    if (!m_Config || m_Config->Entries.empty()) return true;
    const auto& entries = m_Config->Entries;
    // Every row resolves against the library that defines the first row's interface.
    const lantern::CodeLibrary* library = ByName(entries.front().m_Interface);
    if (!library) {
        error = "No code library defines a type named '" + entries.front().m_Interface + "'";
        return false;
    }
    for (const BSConfigEntry& entry : entries) {
        // Only the chosen library is searched: if the first interface is found in "Ferrowin.Game",
        // a row naming a class defined only in "Lantern" fails.
        const lantern::TypeInfo* interfaceType = FirstNamed(*library, entry.m_Interface);
        const lantern::TypeInfo* implementationType = FirstNamed(*library, entry.m_Implementation);
        if (!interfaceType || !implementationType) {
            error = "Code library '" + library->name + "' defines no type named '" +
                    (interfaceType ? entry.m_Implementation : entry.m_Interface) + "'";
            return false;
        }
        // Replacing lets a later row win; rows applied before a failing one stay registered.
        if (!Create(*interfaceType, *implementationType, true, error)) return false;
    }
    return true;
}

bool ServicesBootstrapper::AddDefaultImplementations(std::string& error) {
    const auto& libraries = lantern::TypeRegistry::Instance().Libraries();
    // Last library first: with "Lantern" opened before "Ferrowin.Game", the game's default is
    // added first and the engine's default for the same interface is then dropped.
    for (auto lib = libraries.rbegin(); lib != libraries.rend(); ++lib) {
        for (const lantern::TypeInfo* type : (*lib)->types) {
            auto attribute = DefaultImplementationAttribute::Of(*type);
            if (!attribute) continue;
            // Without replacement, configured rows and earlier defaults stand. Add creates the
            // instance before it checks the interface, so the constructor runs even for a class
            // that is then dropped.
            if (!Create(attribute->InterfaceType(), *type, false, error)) return false;
        }
    }
    return true;
}

// Searches from the last library back, so a name defined in two libraries resolves to the later
// one.
const lantern::CodeLibrary* ServicesBootstrapper::ByName(const std::string& name) {
    const auto& libraries = lantern::TypeRegistry::Instance().Libraries();
    for (auto lib = libraries.rbegin(); lib != libraries.rend(); ++lib) {
        if (FirstNamed(**lib, name)) return lib->get();
    }
    return nullptr;
}

// Which scene went is not passed on, so Clean has to suit the unloading of any scene.
void ServicesBootstrapper::OnSceneUnloaded(lantern::Scene&) { ServiceLocator::CleanUp(); }

}  // namespace Halvory::ServiceLocator
