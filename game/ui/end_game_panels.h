#pragma once
// The win and game-over panels: shown by the level's events, they stop the play-time clock,
// pause the game without the pause menu and free the cursor; the win panel shows the play time.
// Their buttons (scene data) go back to the main menu.

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace lantern {
class GameObject;
class StyledText;
}  // namespace lantern
class GameTimer;
class ManagerMenu;

class EndGamePanels : public lantern::Component {
    LANTERN_CLASS(EndGamePanels, lantern::Component)
public:
    lantern::Ref<lantern::GameObject> winPanel;
    lantern::Ref<lantern::GameObject> gameOverPanel;
    /// Shows the play time on the win panel.
    lantern::Ref<lantern::StyledText> playTimeText;
    lantern::Ref<GameTimer> clock;
    lantern::Ref<ManagerMenu> menu;

    void ShowWin();
    void ShowGameOver();

private:
    void Show(lantern::GameObject* panel);
};
