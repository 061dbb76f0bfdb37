#pragma once
// The save service's interface.

#include "game/services/i_service.h"

#include "engine/core/event.h"
#include "engine/core/type_of.h"

namespace Ferrowin::SavingSystem {

class SaveableComponent;

/// Captures the saveable components of the running scenes into one table, writes it to the
/// save file, and reloads the level with the stored state.
class ISaveSystem : public Halvory::ServiceLocator::IService {
    LANTERN_STRUCT(ISaveSystem, Halvory::ServiceLocator::IService)
    /// Raised after each Save.
    lantern::Event<> OnDataSaved;
    /// Raised once after each completed load; every handler is dropped at the next Load.
    lantern::Event<> OnDataLoaded;

    /// Captures every saveable component, writes the file, raises OnDataSaved.
    virtual void Save() = 0;
    /// Reloads the first scene at the end of the frame and applies the file's state to it.
    virtual void Load() = 0;
    /// Captures one component into the table without writing the file.
    virtual void SaveObject(SaveableComponent& target) = 0;
    /// Applies the table to one component, then calls its OnObjectLoaded.
    virtual void LoadObject(SaveableComponent& target) = 0;
};

}  // namespace Ferrowin::SavingSystem
