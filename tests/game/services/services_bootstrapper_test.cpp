// Start-up of the registry from the first scene's bootstrapper: configured rows, marked
// defaults, duplicates in later scenes, clean-up on scene unloads, disposal.

#include "game/services/services_bootstrapper.h"
#include "game/services/bootstrapper_config.h"
#include "game/services/register_services.h"
#include "game/services/service_locator.h"

#include "engine/core/game_object.h"
#include "engine/core/host_world.h"
#include "engine/core/world.h"
#include "engine/runtime/register_engine.h"
#include "probe_services.h"
#include "support/log_capture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

namespace {

using Halvory::ServiceLocator::BootstrapperConfig;
using Halvory::ServiceLocator::BSConfigEntry;
using Halvory::ServiceLocator::ServiceLocator;
using Halvory::ServiceLocator::ServicesBootstrapper;
using testing::ElementsAre;

/// A world whose scenes "First" and "Second" each hold one bootstrapper with `rows`.
class BootstrapperTest : public testing::Test {
protected:
    // Registration, the registry, the journal and the constructed counter are process-wide, so
    // they are reset here and not by making a new fixture. The types are registered before any
    // scene loads, because the bootstrapper finds its rows by type name. The table tests also call
    // this by hand, once per case.
    void SetUp() override {
        lantern::RegisterEngine();
        Ferrowin::RegisterGameServices();
        probe::RegisterProbeTypes();
        // Emptying the registry comes before clearing the journal, so anything an old service
        // writes while it is dropped is wiped as well.
        ServiceLocator::Dispose();
        probe::Journal().clear();
        probe::ProbeDefault::constructed = 0;
        world = std::make_unique<lantern::World>();
        world->SetBuildList({"First", "Second"});
        // The source reads `config` when a scene loads, not when it is installed. That is why a
        // test can call Configure after SetUp, and why both scenes get the same config object.
        world->SetSceneSource([this](lantern::World& w, lantern::Scene& scene) {
            auto& go = w.CreateObject("Services", &scene);
            auto* bootstrapper = go.AddComponent<ServicesBootstrapper>();
            bootstrapper->m_Config = config;
            // A plain object beside the bootstrapper shows that a scene really loaded, even when
            // its bootstrapper's own object is removed as a duplicate.
            w.CreateObject("Prop " + scene.Name(), &scene);
            return true;
        });
    }
    // The world goes first, so its bootstrapper ends while the registry is still filled; Dispose
    // then clears whatever is left. A second call finds an empty pointer, so calling this by hand
    // inside a test does no harm.
    void TearDown() override {
        world.reset();
        ServiceLocator::Dispose();
    }

    // Must run before LoadSceneNow, since a bootstrapper takes the pointer at load. SetUp leaves
    // `config` alone, so a table case that skipped this call would keep the rows of the case
    // before it.
    void Configure(std::vector<BSConfigEntry> rows) {
        config = std::make_shared<BootstrapperConfig>();
        config->Entries = std::move(rows);
    }

    // Gives one "interface=implementation" text per entry in registry order, so comparing the
    // lists checks the order too. A service of another type, or a null one, comes out as "?".
    std::vector<std::string> Registered() const {
        std::vector<std::string> out;
        for (const auto& entry : ServiceLocator::Services()) {
            out.push_back(
                entry.interfaceType->FullName() + "=" +
                (dynamic_cast<probe::ProbeA*>(entry.service.get())         ? "ProbeA"
                 : dynamic_cast<probe::ProbeC*>(entry.service.get())       ? "ProbeC"
                 : dynamic_cast<probe::ProbeDefault*>(entry.service.get()) ? "ProbeDefault"
                 : dynamic_cast<probe::OtherDefault*>(entry.service.get()) ? "OtherDefault"
                                                                           : "?"));
        }
        return out;
    }

    std::shared_ptr<BootstrapperConfig> config;
    std::unique_ptr<lantern::World> world;
};

TEST_F(BootstrapperTest, RowsWinOverMarkedDefaultsAndLaterRowsOverEarlierOnes) {
    // `registered` is the whole registry in order and `infos` is every info line of the load, so
    // an extra entry or an extra line fails the case.
    struct Case {
        const char* what;
        std::vector<BSConfigEntry> rows;
        std::vector<std::string> registered;
        std::vector<std::string> infos;
    };
    // With two rows, ProbeA goes in first and ProbeC takes its place, still ahead of OtherDefault.
    // The single info line is the same as in the one-row case, so a later row replaces an earlier
    // one without a line of its own.
    const Case cases[] = {
        {"no rows: the marked defaults alone",
         {},
         {"Test.IProbe=ProbeDefault", "Test.IOther=OtherDefault"},
         {}},
        {"a row for a defaulted interface",
         {{"Test.IProbe", "Test.ProbeA"}},
         {"Test.IProbe=ProbeA", "Test.IOther=OtherDefault"},
         {"[ServiceLocator.Add] Test.IProbe is already created"}},
        {"two rows for one interface",
         {{"Test.IProbe", "Test.ProbeA"}, {"Test.IProbe", "Test.ProbeC"}},
         {"Test.IProbe=ProbeC", "Test.IOther=OtherDefault"},
         {"[ServiceLocator.Add] Test.IProbe is already created"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The framework runs SetUp and TearDown once per test, not per case; without this pair a
        // case would start with the registry and counter of the one before.
        TearDown();
        SetUp();
        Configure(c.rows);
        // Capturing starts after the set-up, because the whole list of info lines is compared and
        // lines from registration would break the match.
        lantern::test::LogCapture log;
        ASSERT_TRUE(world->LoadSceneNow("First"));
        EXPECT_EQ(Registered(), c.registered);
        EXPECT_EQ(log.Infos(), c.infos);
        // The default is built even when its interface is taken, then dropped.
        EXPECT_EQ(probe::ProbeDefault::constructed, 1);
        // The owner's object has moved from "First" to the kept scene, which is what lets it
        // outlive the next scene load.
        EXPECT_EQ(ServicesBootstrapper::Instance()->GetGameObject().GetScene(),
                  &world->KeptScene());
    }
}

// The start-up runs in two passes: InitDeps for each service, then Start for each. No service
// starts before the others have had InitDeps. Within a pass the configured row comes before the
// marked default.
TEST_F(BootstrapperTest, ServicesStartOnceAndCleanOncePerSceneUnload) {
    Configure({{"Test.IProbe", "Test.ProbeA"}});
    ASSERT_TRUE(world->LoadSceneNow("First"));
    EXPECT_THAT(probe::Journal(), ElementsAre("ProbeA.InitDeps", "OtherDefault.InitDeps",
                                              "ProbeA.Start", "OtherDefault.Start"));
    // The raw pointers are kept only to compare identity after the next load: equal addresses mean
    // the service and its owner were kept and not rebuilt.
    probe::IProbe* service = ServiceLocator::Get<probe::IProbe>();
    ServicesBootstrapper* owner = ServicesBootstrapper::Instance();
    // Cleared so that the next check sees only what the second load writes. One Clean each and
    // nothing more then proves that no service was initialised or started again.
    probe::Journal().clear();

    // The next scene brings its own bootstrapper: it removes its object and changes nothing.
    ASSERT_TRUE(world->LoadSceneNow("Second"));
    // A full frame runs before the bootstrappers are counted, so a removal put off to the end of
    // the frame has taken place by then.
    world->Step(0.02f);
    EXPECT_THAT(probe::Journal(), ElementsAre("ProbeA.Clean", "OtherDefault.Clean"));
    EXPECT_EQ(ServiceLocator::Get<probe::IProbe>(), service);
    EXPECT_EQ(ServicesBootstrapper::Instance(), owner);
    EXPECT_EQ(world->FindObjectsOfType<ServicesBootstrapper>(true).size(), 1u);
    EXPECT_NE(world->Find("Prop Second"), nullptr);
}

TEST_F(BootstrapperTest, AnUnresolvedRowStopsBootstrappingBeforeAnythingStarts) {
    struct Case {
        std::vector<BSConfigEntry> rows;
        const char* error;
    };
    // The rows fail in three ways: an unknown interface, an unknown implementation, and a type
    // that exists but is not a service. The second message names one library while the first
    // speaks of all, so the text tells which half of the row was wrong.
    const Case cases[] = {
        {{{"Test.IMissing", "Test.ProbeA"}},
         "[ServicesBootstrapper.Bootstrap] No code library defines a type named 'Test.IMissing'"},
        {{{"Test.IProbe", "Test.ProbeMissing"}},
         "[ServicesBootstrapper.Bootstrap] Code library 'Test.Services' defines no type named 'Test.ProbeMissing'"},
        {{{"Test.IProbe", "Test.NotAService"}},
         "[ServicesBootstrapper.Bootstrap] Test.NotAService is not a Halvory.ServiceLocator.IService"},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        Configure(c.rows);
        lantern::test::LogCapture log;
        // The scene itself still loads. A bad row shows up only as one error line and an empty
        // journal, not as a failed load.
        ASSERT_TRUE(world->LoadSceneNow("First"));
        EXPECT_THAT(log.Errors(), ElementsAre(c.error));
        EXPECT_TRUE(probe::Journal().empty());
        // Zero here, against one in the table test above, shows that the rows are resolved before
        // the marked defaults are built.
        EXPECT_EQ(probe::ProbeDefault::constructed, 0);
        // No scene-unloaded subscription was made: an unload cleans nothing.
        ASSERT_TRUE(world->LoadSceneNow("Second"));
        EXPECT_TRUE(probe::Journal().empty());
    }
}

TEST_F(BootstrapperTest, TheOwnerEmptiesTheRegistryWhenDestroyedOrWhenItsWorldGoes) {
    Configure({});
    ASSERT_TRUE(world->LoadSceneNow("First"));
    ASSERT_FALSE(ServiceLocator::Services().empty());
    // Destroy only asks for the removal; FlushDestroyed carries it out at once, without stepping a
    // frame.
    world->Destroy(&ServicesBootstrapper::Instance()->GetGameObject());
    world->FlushDestroyed();
    EXPECT_TRUE(ServiceLocator::Services().empty());
    // Instance has to be null again, or the bootstrapper of the next scene would take itself for a
    // duplicate and leave the registry empty.
    EXPECT_EQ(ServicesBootstrapper::Instance(), nullptr);

    // A new owner fills the registry again; tearing the world down ends the run.
    ASSERT_TRUE(world->LoadSceneNow("Second"));
    ASSERT_FALSE(ServiceLocator::Services().empty());
    EXPECT_EQ(lantern::HostWorld::Get(), world.get());
    // Nothing calls Dispose between this reset and the check, so it is the end of the world itself
    // that empties the registry.
    world.reset();
    EXPECT_TRUE(ServiceLocator::Services().empty());
    EXPECT_EQ(lantern::HostWorld::Get(), nullptr);
}

}  // namespace
