/*
 * Ties the preferences file to a world's life: its path comes from the application's data folder,
 * and it is saved after each frame and on destruction.
 */
#include "engine/runtime/app_services.h"

#include "engine/core/world.h"

namespace lantern {

AppServices::AppServices(Application& application)
    : m_application(application),
      m_preferences(
          std::make_unique<Preferences>(application.PersistentDataPath() / "prefs.json")) {}

AppServices::~AppServices() { m_preferences->Save(); }

AppServices* AppServices::Of(World& world) { return world.GetSystem<AppServices>(); }

void AppServices::EndFrame(World&) { m_preferences->Save(); }

}  // namespace lantern
