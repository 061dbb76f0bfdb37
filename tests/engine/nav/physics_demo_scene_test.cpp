// The demo scene in content/ loads from its file and shows the modules at work.

#include "engine/core/register_core.h"
#include "engine/data/resources.h"
#include "engine/demo/register_demo.h"
#include "nav_test_world.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace lantern::test {
namespace {

// Plays a scene from the source tree's content folder for 720 steps of 1/60 s, 12 seconds in all,
// and judges it by what was logged. The log capture is created first so that it also sees the
// load, and the registrations come before the load that relies on them. Without the environment
// variable that names the source tree, the test is skipped.
TEST(PhysicsDemoScene, LogsTheAgentArrivingAndTheCollisionAndTriggerReports) {
    const char* source = std::getenv("STILLHOUSE_SOURCE_DIR");
    if (!source) GTEST_SKIP() << "STILLHOUSE_SOURCE_DIR names the source tree under CTest";
    LogCapture log;
    RegisterEngineCore();
    RegisterEngineDemo();  // the scene's walker and report loggers
    NavTestWorld w;
    auto* resources = w.world.AddSystem(
        std::make_unique<Resources>(w.world, std::filesystem::path(source) / "content"));
    ASSERT_TRUE(resources->Install());
    ASSERT_TRUE(w.world.LoadSceneNow("PhysicsDemo"));
    for (int i = 0; i < 720; ++i) w.world.Step(1.0f / 60.0f);

    // front() on an empty list would be undefined, but the message is evaluated only when the
    // expectation fails, and then the list holds at least one error.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    const std::vector<std::string> lines = log.Infos();
    auto has = [&](const std::string& part) {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(part) != std::string::npos; });
    };
    EXPECT_TRUE(has("[NavMesh] Baked 'PhysicsDemo'"));
    EXPECT_TRUE(has("'Crate' collision with 'Ball': relative velocity"));
    EXPECT_TRUE(has("'Ball' collision with 'Crate'"));
    EXPECT_TRUE(has("'Doorway' trigger enter: 'Walker'"));
    EXPECT_TRUE(has("'Doorway' trigger exit: 'Walker'"));
    EXPECT_TRUE(has("'Doorway' trigger enter: 'Agent'"));
    EXPECT_TRUE(has("[RouteWalker] 'Walker' reached point 2"));
    EXPECT_TRUE(has("[AgentGoal] 'Agent' arrived at 'Goal'"));
}

}  // namespace
}  // namespace lantern::test
