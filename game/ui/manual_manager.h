#pragma once
// One-time tutorials: each row shows its panel (through its event) the first time its name is
// asked for on a device it is meant for, and remembers that across runs under a preferences key
// named by the row itself.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/inspector_event.h"

namespace lantern {
class Preferences;
}

/// One tutorial panel.
class ManualManagerData {
    LANTERN_STRUCT(ManualManagerData, void)
public:
    /// The row's name, also its preferences key (int 1 once shown).
    std::string nameList;
    /// Shows the panel.
    lantern::InspectorEvent events;
    bool hasBeenShown = false;
    /// Meant for touch devices / desktops.
    bool showMobile = false;
    bool showPC = false;

    /// Marks the row shown and stores 1 under `nameList` (when there is a store).
    void SetHasBeenShown(lantern::Preferences* prefs);
    /// Whether it was shown, in this run or (the store holding int 1 under `nameList`) before.
    bool GetHasBeenShown(const lantern::Preferences* prefs);
};

class ManualManager : public lantern::Component {
    LANTERN_CLASS(ManualManager, lantern::Component)
public:
    std::vector<ManualManagerData> EventsArray;

    /// Shows every row named `name` exactly that has not been shown and is meant for this
    /// device. Before this component's first frame the device counts as a desktop.
    void ShowManual(const std::string& name);

    void OnStart() override;

private:
    lantern::Preferences* Prefs() const;

    bool isMobile = false;
};
