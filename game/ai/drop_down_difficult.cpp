/*
 * Passes the drop-down's choice on to the movement speed component as a set name. Start subscribes
 * and applies the default, each later change goes through `OnDifficultyChanged`, and destruction
 * unsubscribes with the id kept from the start.
 */
#include "game/ai/drop_down_difficult.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/dropdown.h"
#include "game/ai/ai_movement_speed.h"

void DropDownDifficult::Bind(lantern::TypeBuilder<DropDownDifficult>& type) {
    using lantern::Access;
    type.Name("DropDownDifficult");
    type.Field("difficultDropDown", &DropDownDifficult::difficultDropDown, Access::Private);
    type.Field("scriptAIMovementSpeed", &DropDownDifficult::scriptAIMovementSpeed, Access::Private);
    type.Operation("OnDifficultyChanged", &DropDownDifficult::OnDifficultyChanged);
}

void DropDownDifficult::OnStart() {
    if (lantern::Dropdown* dropDown = difficultDropDown.Get()) {
        // The listener captures `this`, so it must be removed before this object goes away;
        // `OnDestroy` does that. A value that does not hold an int is ignored.
        m_subscription = dropDown->onValueChanged.AddListener([this](const lantern::Arg& value) {
            if (const int* choice = std::get_if<int>(&value)) OnDifficultyChanged(*choice);
        });
    }
    if (AIMovementSpeed* speed = scriptAIMovementSpeed.Get()) {
        // Calls the speed component directly, so the default set is not logged as a choice.
        speed->SetSpeedsByName("Medium");
    } else {
        lantern::Log::Error("[DropDownDifficult.Start] '{0}' has no scriptAIMovementSpeed",
                            GetGameObject().Name());
    }
}

void DropDownDifficult::OnDestroy() {
    if (lantern::Dropdown* dropDown = difficultDropDown.Get())
        dropDown->onValueChanged.RemoveListener(m_subscription);
}

void DropDownDifficult::OnDifficultyChanged(int choice) {
    // The bound follows `kNames`: with five entries, 4 is the last index accepted, and -1 or 5 is
    // turned away before the array is read.
    if (choice < 0 || choice >= static_cast<int>(std::size(kNames))) {
        lantern::Log::Info("Invalid choice");
        return;
    }
    const char* name = kNames[choice];
    if (AIMovementSpeed* speed = scriptAIMovementSpeed.Get()) speed->SetSpeedsByName(name);
    lantern::Log::Info(name);
}
