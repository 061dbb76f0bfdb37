#include "game/autoplay/register_autoplay.h"

#include "game/autoplay/autoplay_note.h"
#include "game/services/register_services.h"

namespace Ferrowin {

void RegisterGameAutoplay() {
    auto& registry = lantern::TypeRegistry::Instance();
    auto& lib = registry.OpenLibrary(kGameLibrary);
    registry.AddToLibrary(lib, lantern::TypeOf<Autoplay::AutoplayAction>());
    registry.AddToLibrary(lib, lantern::TypeOf<Autoplay::AutoplayNote>());
}

}  // namespace Ferrowin
