#pragma once
// The interfaces of saveable values.

#include "game/saving/save_data.h"

#include "engine/core/event.h"
#include "engine/core/type_of.h"

#include <string>

namespace Ferrowin::SavingSystem {

template <typename T = void>
class ISaveable;

/// A value the save system stores under its Guid: ISaveable<> (the plain interface).
template <>
class ISaveable<void> {
    LANTERN_STRUCT(ISaveable, void)
    virtual ~ISaveable() = default;

    /// True once the save system has loaded the value in the current scene.
    virtual bool GetIsLoaded() const = 0;
    virtual void SetIsLoaded(bool loaded) = 0;
    /// The value as a stored datum.
    virtual Datum Save() = 0;
    /// Takes the value from a stored datum; false with `error` set (and the value unchanged)
    /// when the datum is of the wrong kind.
    virtual bool Load(const Datum& datum, std::string& error) = 0;
};

/// A saveable value of type T, with the events raised around saving.
template <typename T>
class ISaveable : public ISaveable<> {
public:
    /// Raised by Save before the datum is made (owners refresh the value from live state).
    lantern::Event<> OnBeforeDataSaved;
    /// Raised by Save after the datum is made.
    lantern::Event<> OnAfterDataSaved;
};

}  // namespace Ferrowin::SavingSystem
