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
#include "game/ui/sensitivity_link.h"
#include "game/ui/set_image_blur.h"
#include "game/ui/version_text.h"

namespace Ferrowin {

void RegisterGameUi() {
    auto& registry = lantern::TypeRegistry::Instance();
    auto& lib = registry.OpenLibrary("Ferrowin.Game");
    auto add = [&](const lantern::TypeInfo& type) { registry.AddToLibrary(lib, type); };
    add(lantern::TypeOf<ManagerMenu>());
    add(lantern::TypeOf<GameTimer>());
    add(lantern::TypeOf<FPSDisplay>());
    add(lantern::TypeOf<VersionText>());
    add(lantern::TypeOf<LinkURL>());
    add(lantern::TypeOf<PlatformEvents>());
    add(lantern::TypeOf<ManualManagerData>());
    add(lantern::TypeOf<ManualManager>());
    add(lantern::TypeOf<ButtonSelect>());
    add(lantern::TypeOf<SetImageBlur>());
    add(lantern::TypeOf<AdjustWidthToImage>());
    add(lantern::TypeOf<MenuPanel>());
    add(lantern::TypeOf<MenuNavigator>());
    add(lantern::TypeOf<KeyBindingsMenu>());
    add(lantern::TypeOf<LanguageDropdown>());
    add(lantern::TypeOf<DropdownTranslator>());
    add(lantern::TypeOf<DropdownPreference>());
    add(lantern::TypeOf<ContinueGame>());
    add(lantern::TypeOf<EndGamePanels>());
    add(lantern::TypeOf<SensitivityLink>());
    add(lantern::TypeOf<Crosshair>());
}

}  // namespace Ferrowin
