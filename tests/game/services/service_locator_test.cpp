// The registry rule, the two start passes, clean-up and disposal, creation by type.

#include "game/services/service_locator.h"
#include "game/services/register_services.h"

#include "engine/runtime/register_engine.h"
#include "probe_services.h"
#include "support/log_capture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using Halvory::ServiceLocator::ServiceLocator;
using lantern::TypeOf;
using testing::ElementsAre;

// The registry and the journal are static and shared by all tests in the process, so each test
// starts and ends with a disposal.
class ServiceLocatorTest : public testing::Test {
protected:
    void SetUp() override {
        lantern::RegisterEngine();
        Ferrowin::RegisterGameServices();
        // Comes after the game's services because the probe library is meant to be opened after
        // the game's.
        probe::RegisterProbeTypes();
        ServiceLocator::Dispose();
        // Cleared after the disposal, so anything that step might record is gone too.
        probe::Journal().clear();
    }
    void TearDown() override { ServiceLocator::Dispose(); }
};

TEST_F(ServiceLocatorTest, AddInsertsReplacesOrKeepsTheFirstWithOneLine) {
    struct Case {
        bool replace;
        const char* expectedWho;
        std::vector<std::string> infos;
    };
    // Two adds under one interface: with replace the second instance is served and nothing is
    // logged; without it the first stays and one line says so.
    const Case cases[] = {
        {true, "second", {}},
        {false, "first", {"[ServiceLocator.Add] Test.IProbe is already created"}},
    };
    for (const Case& c : cases) {
        // The registry outlives a loop pass; without this the second case would start with the
        // first case's entry.
        ServiceLocator::Dispose();
        lantern::test::LogCapture log;
        auto first = std::make_unique<probe::Recorder>("first");
        auto second = std::make_unique<probe::Recorder>("second");
        // Taken before the moves below empty the owners. They serve only for comparing addresses,
        // since the instance that is not kept may already be gone.
        probe::Recorder* firstRaw = first.get();
        probe::Recorder* secondRaw = second.get();
        ServiceLocator::Add(TypeOf<probe::IProbe>(), std::move(first), false);
        ServiceLocator::Add(TypeOf<probe::IProbe>(), std::move(second), c.replace);
        auto* got = ServiceLocator::Get<probe::IProbe>();
        EXPECT_EQ(got, std::string(c.expectedWho) == "first"
                           ? static_cast<probe::IProbe*>(firstRaw)
                           : static_cast<probe::IProbe*>(secondRaw));
        EXPECT_EQ(ServiceLocator::Services().size(), 1u);
        EXPECT_EQ(log.Infos(), c.infos) << "replace " << c.replace;
    }
}

TEST_F(ServiceLocatorTest, InitRunsEveryInitDepsBeforeAnyStartInRegistrationOrder) {
    ServiceLocator::Add(TypeOf<probe::IProbe>(), std::make_unique<probe::Recorder>("one"), false);
    // A Recorder is not an IOther, but the start and clean passes need only the IService calls, so
    // the mismatch does not matter here.
    ServiceLocator::Add(TypeOf<probe::IOther>(), std::make_unique<probe::Recorder>("two"), false);
    ServiceLocator::Init();
    // Had each service been started straight after its own InitDeps, one.Start would come second.
    // The two passes let a Start rely on every service having taken its dependencies.
    EXPECT_THAT(probe::Journal(),
                ElementsAre("one.InitDeps", "two.InitDeps", "one.Start", "two.Start"));
    probe::Journal().clear();
    ServiceLocator::CleanUp();
    // Cleaning follows registration order as well, not the reverse.
    EXPECT_THAT(probe::Journal(), ElementsAre("one.Clean", "two.Clean"));
}

TEST_F(ServiceLocatorTest, RemoveAndDisposeLeaveNoneAndGetOfAnUnregisteredInterfaceIsNone) {
    EXPECT_EQ(ServiceLocator::Get<probe::IProbe>(), nullptr);
    ServiceLocator::Remove(TypeOf<probe::IProbe>());  // absent: nothing happens
    ServiceLocator::Add(TypeOf<probe::IProbe>(), std::make_unique<probe::Recorder>("one"), false);
    ServiceLocator::Add(TypeOf<probe::IOther>(), std::make_unique<probe::Recorder>("two"), false);
    ServiceLocator::Remove(TypeOf<probe::IOther>());
    // Only the IProbe entry is left; removing one interface does not touch another.
    EXPECT_EQ(ServiceLocator::Services().size(), 1u);
    ServiceLocator::Dispose();
    EXPECT_TRUE(ServiceLocator::Services().empty());
    EXPECT_EQ(ServiceLocator::Get<probe::IProbe>(), nullptr);
}

TEST_F(ServiceLocatorTest, AReplacedOrRemovedInstanceLivesUntilDisposeForThoseHoldingIt) {
    // Services keep the raw pointers they took in InitDeps: replacing or removing an entry
    // must not free what they hold.
    std::vector<std::string> destroyed;
    struct Tracked final : probe::Recorder {
        // The base is initialised first and copies the name, so moving it afterwards is fine.
        // Tracked keeps its own copy because Recorder's is private.
        Tracked(std::string who, std::vector<std::string>& log)
            : Recorder(who), name(std::move(who)), destroyed(log) {}
        ~Tracked() override { destroyed.push_back(name); }
        std::string name;
        std::vector<std::string>& destroyed;
    };
    ServiceLocator::Add(TypeOf<probe::IProbe>(), std::make_unique<Tracked>("first", destroyed),
                        false);
    ServiceLocator::Add(TypeOf<probe::IOther>(), std::make_unique<Tracked>("other", destroyed),
                        false);
    // Takes over the IProbe entry; "first" is no longer served but must stay alive, as must
    // "other" after the removal below.
    ServiceLocator::Add(TypeOf<probe::IProbe>(), std::make_unique<Tracked>("second", destroyed),
                        true);
    ServiceLocator::Remove(TypeOf<probe::IOther>());
    EXPECT_TRUE(destroyed.empty());
    EXPECT_EQ(ServiceLocator::Services().size(), 1u);
    // Has to happen inside the test: the destructors write to the local list, which no longer
    // exists when TearDown runs.
    ServiceLocator::Dispose();
    // The adds were first, other, second, and the instances are destroyed in the reverse order.
    EXPECT_THAT(destroyed, ElementsAre("second", "other", "first"));
}

TEST_F(ServiceLocatorTest, AnInstanceOfTheWrongTypeIsAConfigurationErrorOnGet) {
    lantern::test::LogCapture log;
    // A Recorder is an IProbe, not an IOther.
    ServiceLocator::Add(TypeOf<probe::IOther>(), std::make_unique<probe::Recorder>("wrong"), false);
    EXPECT_EQ(ServiceLocator::Get<probe::IOther>(), nullptr);
    EXPECT_THAT(
        log.Errors(),
        ElementsAre(
            "[ServiceLocator.Get] The service registered for Test.IOther is not a Test.IOther"));
}

TEST_F(ServiceLocatorTest, AddByTypeCreatesAnInstanceOrRefusesClassesThatCannotServe) {
    std::string error;
    ASSERT_TRUE(ServiceLocator::Add(TypeOf<probe::IProbe>(), TypeOf<probe::ProbeA>(), false, error))
        << error;
    // Checks the concrete class, since any other IProbe, such as the marked default, would also
    // make Get return something.
    EXPECT_NE(dynamic_cast<probe::ProbeA*>(ServiceLocator::Get<probe::IProbe>()), nullptr);

    struct Case {
        const lantern::TypeInfo* type;
        const char* error;
    };
    // One class is registered but does not derive from IService; the other does, but is an
    // interface that cannot be constructed.
    const Case refused[] = {
        {&TypeOf<probe::NotAService>(),
         "Test.NotAService is not a Halvory.ServiceLocator.IService"},
        {&TypeOf<probe::IOther>(), "Test.IOther has no parameterless constructor"},
    };
    for (const Case& c : refused) {
        // Emptied so that a message left from the previous case cannot satisfy the comparison.
        error.clear();
        EXPECT_FALSE(ServiceLocator::Add(TypeOf<probe::IOther>(), *c.type, true, error));
        EXPECT_EQ(error, c.error);
    }
    // Only the ProbeA entry from the start remains: a refused class leaves nothing behind under
    // IOther.
    EXPECT_EQ(ServiceLocator::Services().size(), 1u);
}

}  // namespace
