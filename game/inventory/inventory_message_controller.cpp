/*
 * Puts a message on a label and clears it again from a timed routine. DisplayMessage owns the
 * timing: it keeps the id of the running routine, so at most one ShowMessage is waiting to clear
 * the label.
 */
#include "game/inventory/inventory_message_controller.h"

#include "engine/ui/styled_text.h"
#include "game/language/translator.h"

namespace Ferrowin::InventorySystem {

lantern::Ref<InventoryMessageController> InventoryMessageController::Instance;

void InventoryMessageController::Bind(lantern::TypeBuilder<InventoryMessageController>& type) {
    using lantern::Access;
    type.Name("Ferrowin.InventorySystem.InventoryMessageController");
    type.Field("itemInfoMessage", &InventoryMessageController::itemInfoMessage, Access::Private);
    type.Field("scriptTranslator", &InventoryMessageController::scriptTranslator, Access::Private);
}

void InventoryMessageController::OnCreate() { Instance = this; }

void InventoryMessageController::OnDestroy() {
    if (Instance == this) Instance.Reset();
}

void InventoryMessageController::DisplayMessage(const std::string& message, float duration) {
    // Without this stop, a 2 s message shown at 0 s would, at 2 s, wipe a second one shown at 1.5
    // s.
    if (_coroutineMesasge != 0) StopRoutine(_coroutineMesasge);
    _coroutineMesasge = StartRoutine(ShowMessage(message, duration));
    if (Translator* translator = scriptTranslator.Get()) translator->TranslateInfoMessege();
}

// `message` is taken by value because the routine outlives the call that started it.
lantern::Routine InventoryMessageController::ShowMessage(std::string message, float duration) {
    if (lantern::StyledText* label = itemInfoMessage.Get()) label->text = message;
    co_await lantern::WaitSeconds(duration);
    // The label is fetched again because it may have been destroyed during the wait.
    if (lantern::StyledText* label = itemInfoMessage.Get()) label->text.clear();
    // Zero tells DisplayMessage that no routine is left to stop.
    _coroutineMesasge = 0;
}

}  // namespace Ferrowin::InventorySystem
