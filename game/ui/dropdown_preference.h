#pragma once
// Keeps a drop-down's choice across runs under a preferences key (an int). The stored choice is
// applied in the first frame's update, after every first-frame step, and announced through the
// drop-down's value-changed event even when the drop-down already shows it, so whatever listens
// (the difficulty) follows.

#include <string>

#include "engine/core/component.h"
#include "engine/core/inspector_event.h"
#include "engine/core/ref.h"

namespace lantern {
class Dropdown;
}

class DropdownPreference : public lantern::Component {
    LANTERN_CLASS(DropdownPreference, lantern::Component)
public:
    lantern::Ref<lantern::Dropdown> dropdown;
    std::string preferenceKey;

    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    bool m_applied = false;
    lantern::Subscription m_choice = 0;
};
