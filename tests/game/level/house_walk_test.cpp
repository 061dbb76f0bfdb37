// The house's navigation mesh joins every room, floor and the garden: an agent from the hall
// reaches each of them (content/scenes/HouseWalk.json), so the pursuer can walk the whole level.

#include "support/process.h"
#include "support/temp_dir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

TEST(HouseWalk, AnAgentFromTheHallReachesEveryRoomFloorAndTheGarden) {
    lantern::test::TempDir data;
    const auto run = lantern::test::RunHeadless(
        {.scene = "HouseWalk", .seconds = "40", .dt = "0.05", .dataDir = data.Path()});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.errors, "") << run.output;
    for (const char* room :
         {"Bedroom", "WestSpare", "EastSpare", "UpperBath", "Corridor", "Basement", "Garden",
          "WinterGarden", "Kitchen", "Living", "Dining", "Study", "GroundBath", "FrontYard"}) {
        EXPECT_THAT(run.output,
                    testing::HasSubstr(std::string("'To ") + room + "' arrived at '" + room + "'"))
            << run.output;
    }
}

}  // namespace
