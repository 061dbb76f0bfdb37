#pragma once
// Save triggers for designers, and the two debug components that do the same.

#include "game/saving/saveable_component.h"
#include "game/saving/saveable_values.h"

#include "engine/core/component.h"

namespace Ferrowin::SavingSystem {

/// Bound to inspector events (buttons, timers): Save() and Load() call the registered
/// ISaveSystem's. With no save system registered they do nothing.
class SaveEvent final : public lantern::Component {
    LANTERN_CLASS(SaveEvent, lantern::Component)
public:
    void Save();
    void Load();
};

/// A debug trigger with the same two operations.
class SaveDebugger final : public lantern::Component {
    LANTERN_CLASS(SaveDebugger, lantern::Component)
public:
    void Save();
    void Load();
};

/// A debug saveable component with one private value of each kind; its Save and Load
/// operations (for scene wiring) forward to the save system as SaveEvent does.
class SaveTest final : public SaveableComponent {
    LANTERN_CLASS(SaveTest, SaveableComponent)
private:
    void Save();
    void Load();

    SaveableFloat floatValue;
    SaveableDouble doubleValue;
    SaveableInt intValue;
    SaveableUInt uintValue;
    SaveableLong longValue;
    SaveableULong uLongValue;
    SaveableBoolean boolValue;
    SaveableChar charValue;
    SaveableVector3 vec3Value;
};

}  // namespace Ferrowin::SavingSystem
