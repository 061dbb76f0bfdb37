#pragma once
// The message line under the inventory bar.

#include <string>

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/saving/saveable_component.h"

class Translator;
namespace lantern {
class StyledText;
}

namespace Ferrowin::InventorySystem {

/// Shows one message at a time on `itemInfoMessage`, translated by `scriptTranslator` (the
/// same label is the translator's info line), for a number of seconds of game time. A new
/// message replaces the old one and its full duration counts from the new call; an empty
/// message clears the line. Reachable as `InventoryMessageController::Instance`.
class InventoryMessageController : public SavingSystem::SaveableComponent {
    LANTERN_CLASS(InventoryMessageController, SavingSystem::SaveableComponent)
public:
    /// The controller created last; none once it is destroyed.
    static lantern::Ref<InventoryMessageController> Instance;

    /// Shows `message` (a phrase key) for `duration` seconds of game time.
    void DisplayMessage(const std::string& message, float duration);

    void OnCreate() override;
    void OnDestroy() override;

private:
    lantern::Routine ShowMessage(std::string message, float duration);

    lantern::Ref<lantern::StyledText> itemInfoMessage;
    lantern::RoutineId _coroutineMesasge = 0;
    lantern::Ref<Translator> scriptTranslator;
};

}  // namespace Ferrowin::InventorySystem
