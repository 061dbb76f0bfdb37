/*
 * Ends a round by stopping the clock, opening the win or game-over panel, and then pausing the
 * game and freeing the cursor through the menu. ShowWin also writes the elapsed time into its
 * label. Both paths meet in Show, and the references to clock, label and menu are optional.
 */
#include "game/ui/end_game_panels.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/styled_text.h"
#include "game/ui/game_timer.h"
#include "game/ui/manager_menu.h"

void EndGamePanels::Bind(lantern::TypeBuilder<EndGamePanels>& type) {
    type.Name("EndGamePanels");
    type.Field("winPanel", &EndGamePanels::winPanel);
    type.Field("gameOverPanel", &EndGamePanels::gameOverPanel);
    type.Field("playTimeText", &EndGamePanels::playTimeText);
    type.Field("clock", &EndGamePanels::clock);
    type.Field("menu", &EndGamePanels::menu);
    type.Operation("ShowWin", &EndGamePanels::ShowWin);
    type.Operation("ShowGameOver", &EndGamePanels::ShowGameOver);
}

void EndGamePanels::ShowWin() {
    if (GameTimer* timer = clock.Get()) {
        // The clock stops before it is read, so the label shows the final time. Without a clock
        // the label keeps its text.
        timer->StopTime();
        if (lantern::StyledText* label = playTimeText.Get()) {
            label->text = GameTimer::Format(timer->ElapsedSeconds());
        }
    }
    Show(winPanel.Get());
    lantern::Log::Info("[EndGamePanels.ShowWin] Escaped");
}

void EndGamePanels::ShowGameOver() {
    if (GameTimer* timer = clock.Get()) timer->StopTime();
    Show(gameOverPanel.Get());
    lantern::Log::Info("[EndGamePanels.ShowGameOver] Caught");
}

void EndGamePanels::Show(lantern::GameObject* panel) {
    if (!panel) {
        lantern::Log::Error("[EndGamePanels] '{0}': the panel is not set", GetGameObject().Name());
        // Returning here leaves the game unpaused, so the player is not stuck in a paused game
        // with no panel to use.
        return;
    }
    panel->SetActive(true);
    // Without a menu the panel still opens, but nothing is paused here and the cursor is left
    // alone.
    if (ManagerMenu* manager = menu.Get()) {
        manager->PauseGame();
        manager->EnableCursor();
    }
}
