/*
 * Carries a request to continue across a reload of the level. Continue checks for the save file,
 * sets s_pending and asks the save service to load; the OnStart that runs next finds the flag,
 * clears it and starts play through the menu. The button's state is read from the disk each time,
 * on enabling, on start and after ClearSave.
 */
#include "game/ui/continue_game.h"

#include <filesystem>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/runtime/app_services.h"
#include "engine/ui/button.h"
#include "game/saving/i_save_system.h"
#include "game/services/service_locator.h"
#include "game/ui/manager_menu.h"

// Static because the component that sets it does not survive the reload; the new instance reads it
// in OnStart.
bool ContinueGame::s_pending = false;

void ContinueGame::Bind(lantern::TypeBuilder<ContinueGame>& type) {
    type.Name("ContinueGame");
    type.Field("continueButton", &ContinueGame::continueButton);
    type.Field("menu", &ContinueGame::menu);
    type.Operation("Continue", &ContinueGame::Continue);
    type.Operation("ClearSave", &ContinueGame::ClearSave);
}

// The save system's file, in this world's persistent data folder (empty without app services).
std::filesystem::path ContinueGame::SaveFile() const {
    lantern::AppServices* services = lantern::AppServices::Of(GetWorld());
    if (!services) return {};
    // The button follows this path while loading goes through ISaveSystem, so both must mean the
    // same file. If they differ, Continue is offered or refused wrongly.
    return services->App().PersistentDataPath() / "SomeData" / "d.snap";
}

bool ContinueGame::HasSave() const {
    const std::filesystem::path file = SaveFile();
    std::error_code error;
    return !file.empty() && std::filesystem::is_regular_file(file, error);
}

void ContinueGame::ClearSave() {
    const std::filesystem::path file = SaveFile();
    std::error_code error;
    // Removing a missing file returns false without an error, so neither branch logs when there
    // was nothing to delete.
    if (!file.empty() && std::filesystem::remove(file, error)) {
        lantern::Log::Info("[ContinueGame.ClearSave] The save is cleared");
    } else if (error) {
        lantern::Log::Error(
            "[ContinueGame.ClearSave] The save file '{0}' could not be deleted: {1}", file.string(),
            error.message());
    }
    // The button is set from the disk again, so it stays enabled if the deletion failed.
    UpdateButton();
}

void ContinueGame::UpdateButton() {
    if (lantern::Button* button = continueButton.Get()) button->SetInteractable(HasSave());
}

void ContinueGame::OnEnable() { UpdateButton(); }

// After the menu's own first frame (it comes earlier on the same object): play begins at once.
void ContinueGame::OnStart() {
    UpdateButton();
    if (!s_pending) return;
    // Cleared before the menu is checked, so one request starts play at most once, even when no
    // menu is set.
    s_pending = false;
    if (ManagerMenu* manager = menu.Get()) {
        manager->StartGame();
        manager->DisableCursor();
    }
}

void ContinueGame::Continue() {
    using Ferrowin::SavingSystem::ISaveSystem;
    // Checked again here because Continue is also a bound operation and can be called without the
    // button.
    if (!HasSave()) {
        lantern::Log::Info("[ContinueGame.Continue] There is no save to continue");
        return;
    }
    ISaveSystem* save = Halvory::ServiceLocator::ServiceLocator::Get<ISaveSystem>();
    if (!save) {
        lantern::Log::Info("[ContinueGame.Continue] No save service is running");
        return;
    }
    // Set before Load, so that the flag is already in place if the reload happens within the call.
    s_pending = true;
    save->Load();
}
