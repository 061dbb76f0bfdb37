/*
 * Supplies what the registry tests share: one journal of calls, and the type descriptions that let
 * services be found and created by type. Each Bind sets the name that appears in the registry's
 * log and error lines, and the two defaults also carry a marker. RegisterProbeTypes then files the
 * types in their library, which has to happen before a test creates a service by type.
 */
#include "probe_services.h"

#include "game/services/default_implementation_attribute.h"

namespace probe {

using Halvory::ServiceLocator::DefaultImplementationAttribute;

std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

void IProbe::Bind(lantern::TypeBuilder<IProbe>& type) { type.Name("Test.IProbe"); }
void IOther::Bind(lantern::TypeBuilder<IOther>& type) { type.Name("Test.IOther"); }
void ProbeA::Bind(lantern::TypeBuilder<ProbeA>& type) { type.Name("Test.ProbeA"); }
void ProbeC::Bind(lantern::TypeBuilder<ProbeC>& type) { type.Name("Test.ProbeC"); }
void ProbeDefault::Bind(lantern::TypeBuilder<ProbeDefault>& type) {
    type.Name("Test.ProbeDefault");
    // The marker's value is the interface this class is the default for, not the class itself.
    type.Marker(DefaultImplementationAttribute::kMarkerName, lantern::TypeOf<IProbe>());
}
void OtherDefault::Bind(lantern::TypeBuilder<OtherDefault>& type) {
    type.Name("Test.OtherDefault");
    type.Marker(DefaultImplementationAttribute::kMarkerName, lantern::TypeOf<IOther>());
}
void NotAService::Bind(lantern::TypeBuilder<NotAService>& type) { type.Name("Test.NotAService"); }

void RegisterProbeTypes() {
    auto& registry = lantern::TypeRegistry::Instance();
    auto& lib = registry.OpenLibrary("Test.Services");
    registry.AddToLibrary(lib, lantern::TypeOf<IProbe>());
    registry.AddToLibrary(lib, lantern::TypeOf<IOther>());
    registry.AddToLibrary(lib, lantern::TypeOf<ProbeA>());
    registry.AddToLibrary(lib, lantern::TypeOf<ProbeC>());
    registry.AddToLibrary(lib, lantern::TypeOf<ProbeDefault>());
    registry.AddToLibrary(lib, lantern::TypeOf<OtherDefault>());
    // Included so that creation by type can be refused for a registered class.
    registry.AddToLibrary(lib, lantern::TypeOf<NotAService>());
}

}  // namespace probe
