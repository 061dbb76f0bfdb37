#pragma once
// The base of every component that owns saveable values.

#include "engine/core/component.h"

namespace Ferrowin::SavingSystem {

class ISaveSystem;

/// Every SaveableComponent of the loaded scenes (active or not, enabled or not) takes part in
/// every save and load: the save system walks its registered fields for saveable values and
/// parameter groups. Overrides of SubscribeForSaving subscribe what they need (OnDataLoaded,
/// their values' OnBeforeDataSaved) and call the base.
class SaveableComponent : public lantern::Component {
    LANTERN_CLASS(SaveableComponent, lantern::Component)
public:
    /// Right after this component's values were loaded (later components are not loaded yet).
    virtual void OnObjectLoaded() {}
    /// Called by the save system once per component and scene, before any data is read.
    virtual void SubscribeForSaving(ISaveSystem& saveSystem);

protected:
    SaveableComponent() = default;
};

}  // namespace Ferrowin::SavingSystem
