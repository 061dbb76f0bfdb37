/*
 * Passes the menu and screen-utility component classes to the engine's type registry in a single
 * call. The classes are template arguments, so the list is fixed at build time, and a class
 * missing from it is not registered here even if its header is included.
 */
#include "game/ui/register_ui.h"

#include "engine/core/type_registry.h"
#include "game/ui/adjust_width_to_image.h"
#include "game/ui/button_select.h"
#include "game/ui/continue_game.h"
#include "game/ui/crosshair.h"
#include "game/ui/dropdown_preference.h"
#include "game/ui/dropdown_translator.h"
#include "game/ui/end_game_panels.h"
#include "game/ui/fps_display.h"
#include "game/ui/game_timer.h"
#include "game/ui/key_bindings_menu.h"
#include "game/ui/language_dropdown.h"
#include "game/ui/link_url.h"
#include "game/ui/manager_menu.h"
#include "game/ui/manual_manager.h"
#include "game/ui/menu_navigator.h"
#include "game/ui/platform_events.h"
#include "game/ui/render_quality.h"
#include "game/ui/sensitivity_link.h"
#include "game/ui/set_image_blur.h"
#include "game/ui/version_text.h"

namespace Ferrowin {

void RegisterGameUi() {
    // Every class in the pack goes into the one library named by the string argument. A new class
    // needs both its header above and an entry in this pack.
    lantern::TypeRegistry::Instance()
        .AddTypes<ManagerMenu, GameTimer, FPSDisplay, VersionText, LinkURL, PlatformEvents,
                  ManualManagerData, ManualManager, ButtonSelect, SetImageBlur, AdjustWidthToImage,
                  MenuPanel, MenuNavigator, KeyBindingsMenu, LanguageDropdown, DropdownTranslator,
                  DropdownPreference, ContinueGame, EndGamePanels, SensitivityLink, Crosshair,
                  RenderQuality>("Ferrowin.Game");
}

}  // namespace Ferrowin
