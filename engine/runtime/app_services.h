#pragma once
// The application services a running world offers its components: the application (quit,
// links, data folder, language, version, frame-rate cap) and the preferences store.

#include "engine/core/system.h"
#include "engine/data/preferences.h"
#include "engine/runtime/application.h"

#include <memory>

namespace lantern {

class World;

class AppServices final : public System {
public:
    /// The preferences live in <persistent data folder>/prefs.json.
    explicit AppServices(Application& application);
    ~AppServices() override;

    /// The services of a world; null if the world runs without an app (some tests).
    static AppServices* Of(World& world);

    Application& App() { return m_application; }
    Preferences& Prefs() { return *m_preferences; }

    /// Writes changed preferences at the end of every frame.
    void EndFrame(World&) override;

private:
    Application& m_application;
    std::unique_ptr<Preferences> m_preferences;
};

}  // namespace lantern
