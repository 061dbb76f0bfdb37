#pragma once
// The menu's difficulty drop-down: entries Ghost, Easy, Medium, Hard, Extreme, in that order.

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"

namespace lantern {
class Dropdown;
}
class AIMovementSpeed;

/// At its first frame subscribes to the drop-down and selects "Medium", whatever entry the
/// drop-down shows (the choice is not stored). A later choice selects the set of its name.
class DropDownDifficult : public lantern::Component {
    LANTERN_CLASS(DropDownDifficult, lantern::Component)
public:
    /// The set names by drop-down entry.
    static constexpr const char* kNames[] = {"Ghost", "Easy", "Medium", "Hard", "Extreme"};

    void OnStart() override;
    void OnDestroy() override;
    /// Selects the set of entry `choice` (0..4) and logs its name; any other value logs
    /// "Invalid choice" and changes nothing.
    void OnDifficultyChanged(int choice);

    AIMovementSpeed* MovementSpeed() const { return scriptAIMovementSpeed.Get(); }

private:
    lantern::Ref<lantern::Dropdown> difficultDropDown;
    lantern::Ref<AIMovementSpeed> scriptAIMovementSpeed;
    lantern::Subscription m_subscription = 0;
};
