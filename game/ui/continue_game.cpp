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

bool ContinueGame::s_pending = false;

void ContinueGame::Bind(lantern::TypeBuilder<ContinueGame>& type) {
    type.Name("ContinueGame");
    type.Field("continueButton", &ContinueGame::continueButton);
    type.Field("menu", &ContinueGame::menu);
    type.Operation("Continue", &ContinueGame::Continue);
}

// The save system's file, in this world's persistent data folder.
bool ContinueGame::HasSave() const {
    lantern::AppServices* services = lantern::AppServices::Of(GetWorld());
    if (!services) return false;
    std::error_code error;
    return std::filesystem::is_regular_file(
        services->App().PersistentDataPath() / "SomeData" / "d.snap", error);
}

void ContinueGame::UpdateButton() {
    if (lantern::Button* button = continueButton.Get()) button->SetInteractable(HasSave());
}

void ContinueGame::OnEnable() { UpdateButton(); }

// After the menu's own first frame (it comes earlier on the same object): play begins at once.
void ContinueGame::OnStart() {
    UpdateButton();
    if (!s_pending) return;
    s_pending = false;
    if (ManagerMenu* manager = menu.Get()) {
        manager->StartGame();
        manager->DisableCursor();
    }
}

void ContinueGame::Continue() {
    using Ferrowin::SavingSystem::ISaveSystem;
    if (!HasSave()) {
        lantern::Log::Info("[ContinueGame.Continue] There is no save to continue");
        return;
    }
    ISaveSystem* save = Halvory::ServiceLocator::ServiceLocator::Get<ISaveSystem>();
    if (!save) {
        lantern::Log::Info("[ContinueGame.Continue] No save service is running");
        return;
    }
    s_pending = true;
    save->Load();
}
