/*
 * Adds the seven demo component types to the shared type registry in a single call, under one
 * library name; a new demo component has to join that list too.
 */
#include "engine/demo/register_demo.h"

#include "engine/core/type_of.h"
#include "engine/core/type_registry.h"
#include "engine/demo/debug_components.h"
#include "engine/demo/debug_watch.h"
#include "engine/demo/launch_on_start.h"
#include "engine/demo/physics_report_logger.h"
#include "engine/demo/pointer_event_log.h"
#include "engine/demo/route_walker.h"

namespace lantern {

void RegisterEngineDemo() {
    TypeRegistry::Instance()
        .AddTypes<DebugLog, RunCounter, RouteWalker, LaunchOnStart, PhysicsReportLogger,
                  PointerEventLog, DebugWatch>("Lantern");
}

}  // namespace lantern
