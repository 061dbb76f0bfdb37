#pragma once
// Probe components and rows for the save walk tests, and a world with the save services.

#include "game/saving/save_system.h"
#include "game/saving/saveable_component.h"
#include "game/saving/saveable_values.h"

#include "engine/core/ref.h"
#include "engine/core/world.h"
#include "engine/runtime/application.h"
#include "support/temp_dir.h"

#include <functional>
#include <memory>

namespace probe {

using namespace Ferrowin::SavingSystem;

/// A plain data row holding a saveable value (not a member kind the save walk visits).
struct PlainRow {
    LANTERN_STRUCT(PlainRow, void)
    SaveableInt counter;
};

// Nested rows: component.deep (depth 0) .next (1) .next (2) .value (3) / .next (3) .value (4).
struct Nest3 {
    LANTERN_STRUCT(Nest3, void)
    SaveableInt value;
};
struct Nest2 {
    LANTERN_STRUCT(Nest2, void)
    SaveableInt value;
    Nest3 next;
};
struct Nest1 {
    LANTERN_STRUCT(Nest1, void)
    Nest2 next;
};
struct Nest0 {
    LANTERN_STRUCT(Nest0, void)
    Nest1 next;
};

/// A saveable component with one member of each kind the walks tell apart.
class Probe : public SaveableComponent {
    LANTERN_CLASS(Probe, SaveableComponent)
public:
    SaveableInt number;
    SaveableBoolean flag;
    SaveableArray<float> floats;
    std::vector<SaveableInt> listed;
    PlainRow row;
    Nest0 deep;
    lantern::Ref<Probe> partner;

    int objectLoaded = 0;  ///< OnObjectLoaded calls
    int levelLoaded = 0;   ///< OnDataLoaded raises seen
    int numberLoads = 0;   ///< number.OnDataLoaded raises

    /// Gives every value a Guid "<prefix>.<member>" (the partner's too, through its own call).
    void NameGuids(const std::string& prefix);
    void OnObjectLoaded() override { ++objectLoaded; }
    void SubscribeForSaving(ISaveSystem& saveSystem) override;

protected:
    SaveableInt guarded;

private:
    SaveableInt secret;
};

/// Inherits Probe's members: its non-private ones are walked, `secret` is not.
class DerivedProbe final : public Probe {
    LANTERN_CLASS(DerivedProbe, Probe)
public:
    SaveableInt extra;
};

void RegisterProbeTypes();

/// A world with app services (data in a temporary folder), a one-scene build list built by
/// `build`, and the file manager and save system registered in its service registry.
class SavingWorld {
public:
    using Builder = std::function<void(lantern::World&, lantern::Scene&)>;
    explicit SavingWorld(Builder build);
    ~SavingWorld();

    /// Loads the scene and starts the services.
    void Start();
    /// Runs one frame (a requested Load happens at its end).
    void Frame() { world.Step(0.02f); }
    SaveSystem& Saver();
    /// The components of type T in the scene, in hierarchy order.
    template <typename T>
    std::vector<T*> All() {
        return world.FindObjectsOfType<T>(true);
    }

    /// While true, loading the level fails (its scene source reports failure).
    bool failLoads = false;
    lantern::test::TempDir dir;
    lantern::Application app;
    lantern::World world;
};

}  // namespace probe
