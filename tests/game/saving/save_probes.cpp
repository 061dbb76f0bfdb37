/*
 * Describes the probe types to the type system and sets up a small world in which they can be
 * saved and loaded. The Bind functions give fields the names and access levels that reflection
 * sees, and NameGuids gives the saveable values predictable Guids. Constructing a SavingWorld
 * registers the types, the scene source and the services; Start must follow to load the level and
 * initialise those services.
 */
#include "save_probes.h"

#include "game/saving/register_saving.h"
#include "game/services/register_services.h"
#include "game/services/service_locator.h"
#include "game/services/standalone_file_manager.h"

#include "engine/core/host_world.h"
#include "engine/runtime/app_services.h"
#include "engine/runtime/register_engine.h"

namespace probe {

using Halvory::ServiceLocator::ServiceLocator;

void PlainRow::Bind(lantern::TypeBuilder<PlainRow>& type) {
    type.Name("Probe.PlainRow");
    type.Field("counter", &PlainRow::counter);
}
void Nest3::Bind(lantern::TypeBuilder<Nest3>& type) { type.Field("value", &Nest3::value); }
void Nest2::Bind(lantern::TypeBuilder<Nest2>& type) {
    type.Field("value", &Nest2::value);
    type.Field("next", &Nest2::next);
}
// Nest1 and Nest0 bind no value of their own; they only add depth, so that the saveable values lie
// at depths 3 and 4.
void Nest1::Bind(lantern::TypeBuilder<Nest1>& type) { type.Field("next", &Nest1::next); }
void Nest0::Bind(lantern::TypeBuilder<Nest0>& type) { type.Field("next", &Nest0::next); }

void Probe::Bind(lantern::TypeBuilder<Probe>& type) {
    type.Name("Probe.Probe");
    type.Field("number", &Probe::number);
    type.Field("flag", &Probe::flag);
    type.Field("floats", &Probe::floats);
    type.Field("listed", &Probe::listed);
    type.Field("row", &Probe::row);
    type.Field("deep", &Probe::deep);
    type.Field("partner", &Probe::partner);
    // Access is stated for the two non-public members, since the walks decide by it whether to
    // visit a field. The load counters are not bound at all, so they stay invisible to reflection.
    type.Field("guarded", &Probe::guarded, lantern::Access::Protected);
    type.Field("secret", &Probe::secret, lantern::Access::Private);
}

void DerivedProbe::Bind(lantern::TypeBuilder<DerivedProbe>& type) {
    type.Name("Probe.DerivedProbe");
    type.Field("extra", &DerivedProbe::extra);
}

void Probe::NameGuids(const std::string& prefix) {
    number.Guid = prefix + ".number";
    flag.Guid = prefix + ".flag";
    floats.Guid = prefix + ".floats";
    // The list starts empty, so it needs an element before one can be named; a longer list is cut
    // to one.
    listed.resize(1);
    listed[0].Guid = prefix + ".listed";
    row.counter.Guid = prefix + ".row.counter";
    deep.next.next.value.Guid = prefix + ".depth3";
    deep.next.next.next.value.Guid = prefix + ".depth4";
    guarded.Guid = prefix + ".guarded";
    secret.Guid = prefix + ".secret";
    // NameGuids is not virtual, so the cast is what reaches the member that only DerivedProbe has.
    if (auto* derived = dynamic_cast<DerivedProbe*>(this)) derived->extra.Guid = prefix + ".extra";
}

void Probe::SubscribeForSaving(ISaveSystem& saveSystem) {
    saveSystem.OnDataLoaded.Add([this] { ++levelLoaded; });
    number.OnDataLoaded.Add([this](const std::int32_t&) { ++numberLoads; });
    // The base call does the regular subscription; the handlers above only add counting.
    SaveableComponent::SubscribeForSaving(saveSystem);
}

void RegisterProbeTypes() {
    lantern::RegisterEngine();
    Ferrowin::RegisterGameServices();
    Ferrowin::RegisterGameSaving();
    auto& registry = lantern::TypeRegistry::Instance();
    auto& lib = registry.OpenLibrary("Probe");
    registry.AddToLibrary(lib, lantern::TypeOf<Probe>());
    registry.AddToLibrary(lib, lantern::TypeOf<DerivedProbe>());
}

SavingWorld::SavingWorld(Builder build) {
    RegisterProbeTypes();
    // Drops services left by an earlier world, so that each test starts with its own.
    ServiceLocator::Dispose();
    app.SetPersistentDataPath(dir.Path());
    world.AddSystem(std::make_unique<lantern::AppServices>(app));
    world.SetBuildList({"Level"});
    world.SetSceneSource(
        [this, build = std::move(build)](lantern::World& w, lantern::Scene& scene) {
            if (failLoads) return false;
            build(w, scene);
            return true;
        });
    lantern::HostWorld::Anchor(world);
    ServiceLocator::Add(lantern::TypeOf<Ferrowin::FileSystem::IFileManager>(),
                        std::make_unique<Ferrowin::FileSystem::StandaloneFileManager>(), false);
    ServiceLocator::Add(lantern::TypeOf<ISaveSystem>(), std::make_unique<SaveSystem>(), false);
}

// The body runs before the members are destroyed, so the services are disposed while the world,
// the application and the temporary folder still exist.
SavingWorld::~SavingWorld() { ServiceLocator::Dispose(); }

void SavingWorld::Start() {
    // The scene is loaded first, so its objects already exist when the services initialise.
    world.LoadSceneNow("Level");
    ServiceLocator::Init();
}

SaveSystem& SavingWorld::Saver() {
    // The service is registered under its interface; the cast relies on the constructor having
    // added a SaveSystem.
    return *dynamic_cast<SaveSystem*>(ServiceLocator::Get<ISaveSystem>());
}

}  // namespace probe
