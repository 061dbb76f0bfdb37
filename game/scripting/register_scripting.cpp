/*
 * Puts the scripting classes into the game's code library and hands out the list of their
 * component types. One compile-time list, Components, feeds both functions, so a component added
 * there is registered and also becomes known to the content check. Row structs are not components
 * and are registered by a separate call.
 */
#include "game/scripting/register_scripting.h"

#include <type_traits>
#include <vector>

#include "engine/core/type_registry.h"
#include "game/scripting/binoculars.h"
#include "game/scripting/code_lock.h"
#include "game/scripting/event_lists.h"
#include "game/scripting/event_moments.h"
#include "game/scripting/event_timers.h"
#include "game/scripting/event_triggers.h"
#include "game/scripting/generate_sprite_code.h"
#include "game/scripting/health.h"
#include "game/scripting/move_object_to.h"
#include "game/scripting/object_looks.h"
#include "game/scripting/object_motion.h"
#include "game/scripting/random_spawn_items.h"
#include "game/scripting/respawn.h"
#include "game/scripting/saved_layout.h"
#include "game/scripting/saved_sprite_code.h"
#include "game/scripting/spawn_and_lifetime.h"

namespace Ferrowin {

namespace {

// Carries a list of types and no data; an empty object of it lets a lambda deduce the pack T.
template <typename... T>
struct TypeList {};

/// The folder's components, in the order its library lists them.
using Components = TypeList<
    // Events.
    EventTimer, EventTimerUnscaled, EventList, EventMaganger, EventStart, OnceEvent, OnEnableEvent,
    KeyCodeEvent, RandomEvent, EventTriggerObject, EventTriggerTool, EventCollision,
    // Health and respawn.
    Health, HealthIcons, RespawnTo, RespawnTrigger,
    // Code lock, sprite code, binoculars.
    CodeLock, GenerateSpriteCode, WashBinoculars, CloseBinoculars,
    // Motion, spawning and lifetime.
    AddForce, BoardPlaceEnable, ChangeFieldOfView, ChangeLayerOnEnable, ChangeLayerOnStart,
    ChangeMaterial, CopyTransformTarget, DestroyMethod, DestroyStart, MoveObject, MoveObjectTo,
    MovingObject, RandomSpawnItems, SavedLayout, SavedSpriteCode, SpawnPrefab, TapObjectDisabler,
    TimelineController>;

}  // namespace

// The static_assert stops the build if a listed class does not derive from Component, as a row
// struct would. Elements of a braced list are evaluated from left to right, so the vector keeps
// the order of Components.
std::vector<const lantern::TypeInfo*> ScriptingComponentTypes() {
    return []<typename... T>(TypeList<T...>) {
        static_assert((std::is_base_of_v<lantern::Component, T> && ...));
        return std::vector<const lantern::TypeInfo*>{&lantern::TypeOf<T>()...};
    }(Components{});
}

void RegisterGameScripting() {
    auto& registry = lantern::TypeRegistry::Instance();
    // Unpacks the list into a single AddTypes call for the components.
    [&]<typename... T>(TypeList<T...>) { registry.AddTypes<T...>("Ferrowin.Game"); }(Components{});
    // The rows, which the components' fields name.
    registry
        .AddTypes<EventListData, EventsArrayEventsManager, HealthEventData, RandomSpawnItemsData>(
            "Ferrowin.Game");
}

}  // namespace Ferrowin
