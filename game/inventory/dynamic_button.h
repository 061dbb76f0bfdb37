#pragma once
// Per-item use buttons for the selected item.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/inspector_event.h"
#include "engine/core/ref.h"

namespace Ferrowin::InventorySystem {

class InventoryUI;

/// One item's use button: shown (on touch) while the item `nameItem` is selected.
struct DynamicButtonData {
    LANTERN_STRUCT(DynamicButtonData, void)
    std::string nameItem;
    lantern::Ref<lantern::GameObject> buttonPC;
    lantern::Ref<lantern::GameObject> buttonMobile;
    lantern::InspectorEvent OnUse;
};

/// Fires `OnUse` of every row naming the selected item when "OpenItem" goes down, and shows
/// the rows' mobile buttons for the selected item (EnableButtons, called by the bar).
class DynamicButton : public lantern::Component {
    LANTERN_CLASS(DynamicButton, lantern::Component)
public:
    /// Activates `buttonMobile` of the rows naming the selected item; deactivates both
    /// buttons of every other row. `buttonPC` is never activated here.
    void EnableButtons();

    void OnUpdate() override;

private:
    lantern::Ref<InventoryUI> scriptInventoryUI;
    std::vector<DynamicButtonData> dynamicButton;
};

}  // namespace Ferrowin::InventorySystem
