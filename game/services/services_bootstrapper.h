#pragma once
// The persistent scene component that fills, starts, cleans and empties the service registry.

#include "game/services/bootstrapper_config.h"

#include "engine/core/component.h"
#include "engine/core/data_asset.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"

#include <string>

namespace lantern {
struct CodeLibrary;
class Scene;
}  // namespace lantern

namespace Halvory::ServiceLocator {

/// Placed in the first scene. On creation the first one becomes the owner: its object is made
/// a root kept across scene loads, the registry is filled (the configured rows, then every
/// class marked with DefaultImplementationAttribute) and every service initialised and
/// started; each scene unload then cleans the services. A later bootstrapper (a scene loaded
/// again) destroys its own object at once and never touches the registry. The owner empties
/// the registry when it is destroyed, or when its world goes away.
class ServicesBootstrapper final : public lantern::Component {
    LANTERN_CLASS(ServicesBootstrapper, lantern::Component)
public:
    /// The configuration rows; designer data ("m_Config": "data/BootstrapperConfig").
    lantern::AssetRef<BootstrapperConfig> m_Config;

    /// The bootstrapper that owns the registry; null until the first one starts, and once it
    /// is destroyed.
    static ServicesBootstrapper* Instance() { return m_Instance.Get(); }
    /// False on a duplicate that removes itself (it leaves the registry alone when destroyed).
    bool IsDisposing() const { return m_IsDisposing; }

    void OnCreate() override;
    void OnDestroy() override;

private:
    /// Fills the registry and initialises it; false with `error` set when a row does not
    /// resolve or a class cannot be created (nothing is initialised then).
    bool Bootstrap(std::string& error);
    bool Create(const lantern::TypeInfo& interfaceType, const lantern::TypeInfo& implementationType,
                bool replace, std::string& error);
    bool AddCustomImplementations(std::string& error);
    bool AddDefaultImplementations(std::string& error);
    /// The last loaded code library that defines a type of this full name; null if none does.
    static const lantern::CodeLibrary* ByName(const std::string& name);
    void OnSceneUnloaded(lantern::Scene& scene);

    static lantern::Ref<ServicesBootstrapper> m_Instance;
    bool m_IsDisposing = true;
    lantern::Subscription m_unloadSubscription = 0;
};

}  // namespace Halvory::ServiceLocator
