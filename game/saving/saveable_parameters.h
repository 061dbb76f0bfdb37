#pragma once
// A scene object's pose and life state as one group of saveable values.

#include "game/saving/saveable_values.h"

#include "engine/core/type_of.h"

#include <string>

namespace Ferrowin::SavingSystem {

/// Part of a SaveableObject's scene data: the group's `Guid` (the object's identity, not a
/// key of its own in the save file) and six values, each with its own Guid. The scene data
/// holds the object's starting pose and flags.
struct SaveableParameters {
    LANTERN_STRUCT(SaveableParameters, void)
    std::string Guid;
    SaveableVector3 Position;      ///< world position
    SaveableQuaternion Rotation;   ///< world rotation
    SaveableBoolean IsActive;      ///< the scene object's own active flag
    SaveableBoolean IsEnabled;     ///< the SaveableObject component's enabled flag
    SaveableBoolean IsParented;    ///< whether the scene object has a parent
    SaveableBoolean WasDestroyed;  ///< whether the component has been destroyed
};

}  // namespace Ferrowin::SavingSystem
