#include "game/scripting/register_scripting.h"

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

std::vector<const lantern::TypeInfo*> ScriptingComponentTypes() {
    std::vector<const lantern::TypeInfo*> all;
    auto add = [&](const lantern::TypeInfo& type) {
        if (type.Kind() == lantern::TypeKind::Component) all.push_back(&type);
    };
    // Events.
    add(lantern::TypeOf<EventTimer>());
    add(lantern::TypeOf<EventTimerUnscaled>());
    add(lantern::TypeOf<EventListData>());
    add(lantern::TypeOf<EventList>());
    add(lantern::TypeOf<EventsArrayEventsManager>());
    add(lantern::TypeOf<EventMaganger>());
    add(lantern::TypeOf<EventStart>());
    add(lantern::TypeOf<OnceEvent>());
    add(lantern::TypeOf<OnEnableEvent>());
    add(lantern::TypeOf<KeyCodeEvent>());
    add(lantern::TypeOf<RandomEvent>());
    add(lantern::TypeOf<EventTriggerObject>());
    add(lantern::TypeOf<EventTriggerTool>());
    add(lantern::TypeOf<EventCollision>());
    // Health and respawn.
    add(lantern::TypeOf<HealthEventData>());
    add(lantern::TypeOf<Health>());
    add(lantern::TypeOf<HealthIcons>());
    add(lantern::TypeOf<RespawnTo>());
    add(lantern::TypeOf<RespawnTrigger>());
    // Code lock, sprite code, binoculars.
    add(lantern::TypeOf<CodeLock>());
    add(lantern::TypeOf<GenerateSpriteCode>());
    add(lantern::TypeOf<WashBinoculars>());
    add(lantern::TypeOf<CloseBinoculars>());
    // Motion, spawning and lifetime.
    add(lantern::TypeOf<AddForce>());
    add(lantern::TypeOf<BoardPlaceEnable>());
    add(lantern::TypeOf<ChangeFieldOfView>());
    add(lantern::TypeOf<ChangeLayerOnEnable>());
    add(lantern::TypeOf<ChangeLayerOnStart>());
    add(lantern::TypeOf<ChangeMaterial>());
    add(lantern::TypeOf<CopyTransformTarget>());
    add(lantern::TypeOf<DestroyMethod>());
    add(lantern::TypeOf<DestroyStart>());
    add(lantern::TypeOf<MoveObject>());
    add(lantern::TypeOf<MoveObjectTo>());
    add(lantern::TypeOf<MovingObject>());
    add(lantern::TypeOf<RandomSpawnItemsData>());
    add(lantern::TypeOf<RandomSpawnItems>());
    add(lantern::TypeOf<SavedLayout>());
    add(lantern::TypeOf<SavedSpriteCode>());
    add(lantern::TypeOf<SpawnPrefab>());
    add(lantern::TypeOf<TapObjectDisabler>());
    add(lantern::TypeOf<TimelineController>());
    return all;
}

void RegisterGameScripting() {
    auto& registry = lantern::TypeRegistry::Instance();
    auto& lib = registry.OpenLibrary("Ferrowin.Game");
    for (const lantern::TypeInfo* type : ScriptingComponentTypes())
        registry.AddToLibrary(lib, *type);
    // The rows, which the components' fields name.
    registry.AddToLibrary(lib, lantern::TypeOf<EventListData>());
    registry.AddToLibrary(lib, lantern::TypeOf<EventsArrayEventsManager>());
    registry.AddToLibrary(lib, lantern::TypeOf<HealthEventData>());
    registry.AddToLibrary(lib, lantern::TypeOf<RandomSpawnItemsData>());
}

}  // namespace Ferrowin
