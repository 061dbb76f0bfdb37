/*
 * Puts AutoplayAction and AutoplayNote into the process-wide TypeRegistry in one call, filed under
 * kGameLibrary.
 */
#include "game/autoplay/register_autoplay.h"

#include "game/autoplay/autoplay_note.h"
#include "game/services/register_services.h"

namespace Ferrowin {

void RegisterGameAutoplay() {
    lantern::TypeRegistry::Instance().AddTypes<Autoplay::AutoplayAction, Autoplay::AutoplayNote>(
        kGameLibrary);
}

}  // namespace Ferrowin
