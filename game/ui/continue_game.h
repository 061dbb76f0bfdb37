#pragma once
// The main menu's Continue: enabled only while a save file exists; pressed, it loads the save,
// and when the level has reloaded it goes straight into play (the reload would show the main
// menu again otherwise). The wish to continue is kept across the reload in this process only.

#include <filesystem>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace lantern {
class Button;
}
class ManagerMenu;

class ContinueGame : public lantern::Component {
    LANTERN_CLASS(ContinueGame, lantern::Component)
public:
    lantern::Ref<lantern::Button> continueButton;
    lantern::Ref<ManagerMenu> menu;

    /// Loads the save and asks the next start of the level to begin play (nothing, with one
    /// information line, without a save file or a save service).
    void Continue();
    /// Deletes the save file (the level's win: the next start has nothing to continue) and
    /// disables the button; one information line.
    void ClearSave();
    /// Whether the save file exists.
    bool HasSave() const;
    /// Forgets a pending Continue (tests).
    static void ResetPending() { s_pending = false; }

    void OnStart() override;
    void OnEnable() override;

private:
    std::filesystem::path SaveFile() const;
    void UpdateButton();

    static bool s_pending;
};
