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
    auto& registry = TypeRegistry::Instance();
    auto& lib = registry.OpenLibrary("Lantern");
    registry.AddToLibrary(lib, TypeOf<DebugLog>());
    registry.AddToLibrary(lib, TypeOf<RunCounter>());
    registry.AddToLibrary(lib, TypeOf<RouteWalker>());
    registry.AddToLibrary(lib, TypeOf<LaunchOnStart>());
    registry.AddToLibrary(lib, TypeOf<PhysicsReportLogger>());
    registry.AddToLibrary(lib, TypeOf<PointerEventLog>());
    registry.AddToLibrary(lib, TypeOf<DebugWatch>());
}

}  // namespace lantern
