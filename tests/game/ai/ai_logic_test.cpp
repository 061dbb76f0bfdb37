// The pursuer's state machine on a real navigation mesh: patrol and pauses, noise checks, the
// chase with its music, lost sight, the last-place search, the catch, the watchdog, and the
// scene data it refuses. Perception is set by hand (the sight component stopped) unless a test
// is about sight.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ai_fixture.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace stillhouse::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using Mode = AILogic::Mode;

// Adds nothing to the fixture; it gives these tests their own suite name and a base for the
// parameterized suites below.
class AILogicTest : public AIFixture {};

/// The log of one stretch of a test.
struct LogCaptureFor {
    // Capturing begins when the struct is constructed, so where a test declares it decides which
    // messages count. Anything logged earlier, such as during loading, is left out.
    lantern::test::LogCapture log;
};

TEST_F(AILogicTest, StartsWithAPauseAtTheSpawnPointThenPatrolsAndPausesAtTheWaypoint) {
    // The pursuer begins away from the spawn point, so that finding him at the origin after the
    // start proves that he was moved there.
    HostJson()["pos"] = {3, 0, -3};
    Start();
    PerceiveByHand(false);
    Logic().StartAILogic();
    EXPECT_EQ(Logic().CurrentMode(), Mode::LookAround);
    // The pause is ended by this delayed call and not by a timer the test could read.
    EXPECT_TRUE(Logic().IsInvoking("SetNextWaypoint"));
    EXPECT_LT(lantern::Vector3::Distance(HostTransform().Position(), {0, 0, 0}), 0.05f);

    // The checks at 2.9 s and 3.1 s bracket a pause of about 3 s without depending on the exact
    // frame in which it ends.
    Run(2.9, kDt);
    EXPECT_EQ(Logic().CurrentMode(), Mode::LookAround);
    Run(0.2, kDt);
    ASSERT_EQ(Logic().CurrentMode(), Mode::Patrol);
    // The test reads which waypoint was chosen instead of assuming one, so either of the two may
    // come first.
    const lantern::Vector3 waypoint =
        Logic().wayPoints[static_cast<std::size_t>(Logic().currentWaypointIndex)]->Position();
    EXPECT_EQ(Agent().Destination(), waypoint);
    EXPECT_FLOAT_EQ(Agent().Speed(), 1.6f);  // "Medium" from the menu at start; the first such row
    EXPECT_FALSE(Agent().IsStopped());

    // The longer route leads round the wall to the north waypoint, roughly 10.5 m. At 1.6 m/s that
    // takes about 6.6 s, so 9 s leave room for either choice.
    ASSERT_TRUE(RunUntil([&] { return Logic().CurrentMode() == Mode::LookAround; }, 9));
    // The 0.3 is the agent's stoppingDistance in the fixture's scene; change both together.
    EXPECT_LE(lantern::Vector3::Distance(HostTransform().Position(), waypoint),
              0.3f + AILogic::kArrivalSlack);
    EXPECT_TRUE(Agent().IsStopped());
}

TEST_F(AILogicTest, ChaseLostSightSearchAndGivingUpSwitchTheMusicOnceAndPauseAtTheEnd) {
    Start();
    // The obstacles argument stays at its default of true, so the close ray counts as blocked and
    // no catch can cut the chase short.
    PerceiveByHand(false);
    Logic().StartAILogic();
    Run(0.5, kDt);

    PlayerTransform().SetPosition({4, 0.9, 4});
    // Detection is set by hand and takes effect within one frame, even in the middle of the
    // opening pause.
    Sight().detect = true;
    world->Step(kDt);
    EXPECT_EQ(Logic().CurrentMode(), Mode::Chase);
    EXPECT_TRUE(Logic().isStartSuspenseMusic);
    EXPECT_TRUE(Logic().IsInvoking("RunningPhrase"));
    EXPECT_FLOAT_EQ(Agent().Speed(), 3.0f);
    // The destination is the player's position as it stands, with its height of 0.9 m, and is not
    // moved down to the mesh.
    EXPECT_EQ(Agent().Destination(), lantern::Vector3(4, 0.9f, 4));

    // Lost: the pursuer keeps homing on the player's true place while the timer runs.
    Sight().detect = false;
    world->Step(kDt);
    EXPECT_EQ(Logic().CurrentMode(), Mode::LostSight);
    PlayerTransform().SetPosition({-4, 0.9, 4});
    world->Step(kDt);
    EXPECT_EQ(Agent().Destination(), lantern::Vector3(-4, 0.9f, 4));
    // Seen again for a frame: the timer starts over, and no second "Detect" or music start.
    Run(2.0, kDt);
    // 2 s of the lost-sight time are used up here. Had the timer gone on instead of starting over,
    // the 2.9 s below would bring it to 4.9 s, well past the limit of about 3 s.
    Sight().detect = true;
    world->Step(kDt);
    EXPECT_EQ(Logic().CurrentMode(), Mode::Chase);
    Sight().detect = false;
    world->Step(kDt);
    Run(2.9, kDt);
    EXPECT_EQ(Logic().CurrentMode(), Mode::LostSight);
    // The player moves just before the time runs out. The search must head for where he is when
    // the timer ends, not for where he was last seen.
    PlayerTransform().SetPosition({-6, 0.9, -6});
    ASSERT_TRUE(RunUntil([&] { return Logic().CurrentMode() == Mode::LastPlaceSearch; }, 0.2));
    // The repeated phrase belongs to the chase and stops with it, while the suspense music plays
    // on through the search until the next pause.
    EXPECT_FALSE(Logic().IsInvoking("RunningPhrase"));
    EXPECT_EQ(Agent().Destination(), lantern::Vector3(-6, 0.9f, -6));
    PlayerTransform().SetPosition({8, 0.9, -8});  // the search does not follow him
    world->Step(kDt);
    EXPECT_EQ(Agent().Destination(), lantern::Vector3(-6, 0.9f, -6));
    EXPECT_TRUE(Logic().isStartSuspenseMusic);

    // The search ends at the next pause (here the watchdog's, as the route's waypoint is far).
    ASSERT_TRUE(RunUntil([&] { return Logic().CurrentMode() == Mode::LookAround; }, 25));
    // The pause clears both flags, so a later chase can start the music again.
    EXPECT_FALSE(Logic().isStartSuspenseMusic);
    EXPECT_FALSE(Logic().isCheckLastPointPlayer);
}

TEST_F(AILogicTest, TheLostSightTimerCountsOnlyConsecutiveFramesWithoutThePlayer) {
    Start();
    PerceiveByHand(true);
    Logic().StartAILogic();
    world->Step(kDt);
    Sight().detect = false;
    world->Step(kDt);  // lost sight; the timer starts with the next frame
    Run(2.9, kDt);
    EXPECT_EQ(Logic().CurrentMode(), Mode::LostSight);
    // The tolerance of 0.02 s is a little more than one frame of 1/60 s, enough for the frame in
    // which counting starts.
    EXPECT_NEAR(Logic().timer, 2.9f, 0.02f);
    ASSERT_TRUE(RunUntil([&] { return Logic().CurrentMode() == Mode::LastPlaceSearch; }, 0.2));
    // The timer is not cleared when the search begins, so its value shows when the switch came: in
    // the first frame at or past the limit, less than one and a half frames (0.025 s) late.
    EXPECT_GE(Logic().timer, Logic().chaseStopTimer);
    EXPECT_LT(Logic().timer, Logic().chaseStopTimer + kDt * 1.5f);
}

// One row of the catch table. The name becomes part of the test's name, so it must be unique and
// made of letters and digits.
struct CatchCase {
    const char* name;
    // An offset that is added to the pursuer's position, not a place in the world.
    lantern::Vector3 player;  // the pursuer stands at the origin
    // Stands for the result of the close ray: true means that something blocks it.
    bool obstacles;
    bool caught;
};

// The parameter interface is added beside the fixture, so these cases run on the same scene and
// helpers as the plain tests.
class AILogicCatch : public AILogicTest, public ::testing::WithParamInterface<CatchCase> {};

TEST_P(AILogicCatch, NeedsTheDistanceAndAClearCloseRayInTheSameFrameAsTheDetection) {
    Start();
    PerceiveByHand(false);
    Logic().StartAILogic();
    world->Step(kDt);
    int fired = 0;
    Logic().eventCatch.AddListener([&] { ++fired; });
    LogCaptureFor capture;
    // Read after the start, which has already moved the pursuer to his spawn point. An offset from
    // an earlier position would give wrong distances.
    const lantern::Vector3 host = HostTransform().Position();
    PlayerTransform().SetPosition(host + GetParam().player);
    // Detection and the ray's result are set together and followed by exactly one frame, so a
    // catch that needed a frame of chasing first would fail the test.
    PerceiveByHand(true, GetParam().obstacles);
    world->Step(kDt);
    EXPECT_EQ(fired, GetParam().caught ? 1 : 0);
    // A catch also switches the state machine off; without one it keeps running.
    EXPECT_EQ(Logic().isStartAILogic, !GetParam().caught);
    if (GetParam().caught) {
        EXPECT_THAT(capture.log.Infos(), Contains("Catch!"));
        EXPECT_EQ(Logic().CurrentMode(), Mode::Off);
        EXPECT_TRUE(Agent().IsStopped());
        // Facing the player horizontally.
        const lantern::Vector3 f = HostTransform().Forward();
        EXPECT_NEAR(f.y, 0.0f, 1e-4f);
        // The height is dropped before normalizing. For the offset (0.6, 0.9, 0.6) the expected
        // direction is about (0.71, 0, 0.71), so the pursuer turns towards the player without
        // tilting up.
        const lantern::Vector3 flat =
            lantern::Vector3(GetParam().player.x, 0, GetParam().player.z).Normalized();
        EXPECT_NEAR(lantern::Vector3::Dot(f, flat), 1.0f, 1e-3f);
    }
}

// The limit is 1.3 m and is itself a catch, while 1.31 m is not. The raised case is sqrt(0.36 +
// 0.81 + 0.36), about 1.24 m away, so it stays inside even with the height counted. The last case
// is near enough at 1 m and fails on the ray alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, AILogicCatch,
    ::testing::Values(CatchCase{"ExactlyAtTheDistance", {1.3f, 0, 0}, false, true},
                      CatchCase{"CloseAndAbove", {0.6f, 0.9f, 0.6f}, false, true},
                      CatchCase{"JustBeyond", {1.31f, 0, 0}, false, false},
                      CatchCase{"CloseButRayBlocked", {1.0f, 0, 0}, true, false}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(AILogicTest, GhostPatrolsAndHearsButNeverChasesOrCatches) {
    Start();
    // This has to follow Start(), because the menu selects "Medium" in its first frame and would
    // overwrite an earlier choice.
    Get<AIMovementSpeed>("Host").SetSpeedsByName("Ghost");
    PerceiveByHand(true, false);
    int fired = 0;
    Logic().eventCatch.AddListener([&] { ++fired; });
    // About 1.03 m from the spawn point, so with detection on and the ray clear, another
    // difficulty would catch him at once.
    PlayerTransform().SetPosition({0.5f, 0.9f, 0});
    Logic().StartAILogic();
    // Longer than the opening pause of about 3 s, so the pursuer gets as far as patrolling
    // although the player counts as seen throughout.
    Run(3.5, kDt);
    EXPECT_EQ(Logic().CurrentMode(), Mode::Patrol);
    EXPECT_FLOAT_EQ(Agent().Speed(), 1.0f);
    // The noise target is static and shared by every AILogic. The fixture's constructor resets it,
    // so that no test starts with a transform from an earlier world.
    AILogic::_targetNoise = &Object("Noise Point")->GetTransform();
    Logic().CheckNoise();
    EXPECT_EQ(Logic().CurrentMode(), Mode::NoiseCheck);
    Run(5, kDt);
    EXPECT_EQ(fired, 0);
    EXPECT_FALSE(Logic().isChasingPlayer);
}

TEST_F(AILogicTest, NoiseIsIgnoredBeforeTheStartAndDuringAChaseAndEndsInAPauseOnArrival) {
    Start();
    PerceiveByHand(false);
    // The target is set before the first call, so it is the state machine being off, not a missing
    // target, that makes CheckNoise do nothing.
    AILogic::_targetNoise = &Object("Noise Point")->GetTransform();
    {
        LogCaptureFor capture;
        Logic().CheckNoise();
        EXPECT_FALSE(Logic().isCheckNoise);
        EXPECT_THAT(capture.log.Infos(), Not(Contains(HasSubstr("CheckNoise"))));
    }
    Logic().StartAILogic();
    Run(0.5, kDt);
    Logic().CheckNoise();
    EXPECT_EQ(Logic().CurrentMode(), Mode::NoiseCheck);
    // A noise is approached at the chasing speed, 3, and not at the walking speed of 1.6.
    EXPECT_FLOAT_EQ(Agent().Speed(), 3.0f);
    EXPECT_EQ(Agent().Destination(), lantern::Vector3(-9, 0, 6));
    // The pause's pending "SetNextWaypoint" finds the noise check and does nothing.
    Run(3, kDt);
    // By now 3.5 s have passed since the start, so the pause's delayed call has come due. The
    // noise point is about 10.8 m away, or 3.6 s at 3 m/s, so he is still on his way.
    EXPECT_EQ(Logic().CurrentMode(), Mode::NoiseCheck);
    ASSERT_TRUE(RunUntil([&] { return Logic().CurrentMode() == Mode::LookAround; }, 5));
    EXPECT_LE(lantern::Vector3::Distance(HostTransform().Position(), {-9, 0, 6}),
              0.3f + AILogic::kArrivalSlack);

    Sight().detect = true;
    world->Step(kDt);
    ASSERT_EQ(Logic().CurrentMode(), Mode::Chase);
    // The noise target is still set here, so the chase alone is what makes this call do nothing.
    Logic().CheckNoise();
    EXPECT_EQ(Logic().CurrentMode(), Mode::Chase);
    EXPECT_FALSE(Logic().isCheckNoise);
}

TEST_F(AILogicTest, TheWatchdogAddsUpStandstillsAndRunsWhileOff) {
    Start();
    PerceiveByHand(false);
    {
        LogCaptureFor capture;
        Run(0.5, kDt);
        EXPECT_THAT(capture.log.Infos(), Contains("Object is not moving"));
        EXPECT_EQ(Logic().CurrentMode(), Mode::Off);  // its LookAround does nothing while off
    }
    Logic().StartAILogic();
    // The watchdog was already counting before the start, so the test measures from the current
    // value instead of assuming 0.
    const float before = Logic().nextPointTimer;
    Run(2.0, kDt);  // standing in the pause
    EXPECT_NEAR(Logic().nextPointTimer, before + 2.0f, 0.05f);
    // Walking does not reset it; it fires once 10 s have added up, and then starts from 0.
    Logic().isLookAround = true;
    // The timer already stands at 2 s or more, so it can be below 1 only after it has fired and
    // begun again. The lower bound skips the exact moment of the reset. The limit is 30 s because
    // time spent walking does not count towards the 10 s.
    bool fired =
        RunUntil([&] { return Logic().nextPointTimer < 1.0f && Logic().nextPointTimer > 0; }, 30);
    EXPECT_TRUE(fired);
    EXPECT_EQ(Logic().CurrentMode(), Mode::LookAround);
}

TEST_F(AILogicTest, AddWayPointAppendsKnownGroupsEachTimeAndIgnoresUnknownNames) {
    // Two groups share a name on purpose. The first one is used, so "WP East" must not appear a
    // second time in the result.
    HostComponent("AILogic")["AddWayPoints"] = nlohmann::json::parse(
        R"([{"name": "Cellar", "wayPointsArray": ["noise", "spawn"]}, {"name": "Cellar", "wayPointsArray": ["wpEast"]}])");
    Start();
    Logic().AddWayPoint("Attic");
    // Checked before the known group is added, so an entry from the unknown name would be noticed
    // here.
    ASSERT_EQ(Logic().wayPoints.size(), 2u);
    Logic().AddWayPoint("Cellar");
    Logic().AddWayPoint("Cellar");
    std::vector<std::string> names;
    for (const auto& point : Logic().wayPoints) names.push_back(point->GetGameObject().Name());
    EXPECT_THAT(names,
                ElementsAre("WP North", "WP East", "Noise Point", "Spawn", "Noise Point", "Spawn"));
}

TEST_F(AILogicTest, AStopCancelsEveryDelayedCallAndARestartMovesToASpawnPointWithAPause) {
    Start();
    PerceiveByHand(true);
    Logic().StartAILogic();
    world->Step(kDt);
    // Makes sure that a delayed call is really pending; otherwise the checks after the stop would
    // prove nothing.
    ASSERT_TRUE(Logic().IsInvoking("RunningPhrase"));
    Logic().StopAILogic();
    EXPECT_FALSE(Logic().IsInvoking("RunningPhrase"));
    EXPECT_FALSE(Logic().IsInvoking("SetNextWaypoint"));
    EXPECT_EQ(Logic().CurrentMode(), Mode::Off);
    EXPECT_TRUE(Logic().isChasingPlayer);  // flags keep their values until the next start

    Sight().detect = false;
    // Moved off the spawn point so that the restart has to bring him back.
    HostTransform().SetPosition({5, 0, 5});
    Logic().StartAILogic();
    EXPECT_EQ(Logic().CurrentMode(), Mode::LookAround);
    EXPECT_FALSE(Logic().isStartSuspenseMusic);
    EXPECT_LT(lantern::Vector3::Distance(HostTransform().Position(), {0, 0, 0}), 0.05f);
}

TEST_F(AILogicTest, ATrapIsDroppedAtItsPlaceUnlessAChaseBeganMeanwhile) {
    // The template must be on disk before the trap is spawned, since the scene names it by path.
    WriteFile("templates/Snare.json", R"({"template": {"name": "Snare"}})");
    HostComponent("AILogic")["TrapPrefab"] = "templates/Snare";
    HostComponent("AILogic")["TrapPosition"] = "head";
    Start();
    PerceiveByHand(true);
    Logic().StartAILogic();
    world->Step(kDt);
    Logic().SpawnTrapPrefab();
    world->Step(kDt);
    // The step gives a spawned object time to appear, so its absence is not just a delay.
    EXPECT_EQ(Object("Snare"), nullptr);  // chasing

    Logic().StopAILogic();
    // Stopping leaves the chase flag set, and the flag would still hold the trap back, so it is
    // cleared by hand.
    Logic().isChasingPlayer = false;
    Logic().SpawnTrapPrefab();
    // Looked up without another step: outside a chase the trap exists as soon as the call returns.
    lantern::GameObject* snare = Object("Snare");
    ASSERT_NE(snare, nullptr);
    EXPECT_TRUE(snare->ActiveInHierarchy());
    EXPECT_EQ(snare->GetTransform().Position(), Object("Head")->GetTransform().Position());
}

struct BadScene {
    const char* name;
    // The first argument is the pursuer's AILogic component entry, not the whole object; the
    // second is the scene's array. Both are references into the JSON, so the edits reach the scene
    // that is loaded.
    std::function<void(nlohmann::json& host, nlohmann::json& scene)> spoil;
    const char* error;
};

class AILogicBadScene : public AILogicTest, public ::testing::WithParamInterface<BadScene> {};

TEST_P(AILogicBadScene, RefusesToStartWithOneErrorLineAndStandsStill) {
    // The scene must be spoiled before Start(), which turns the JSON into the loaded world.
    GetParam().spoil(HostComponent("AILogic"), scene);
    // Away from the spawn point, so that the last check also catches a refusal that comes after he
    // has been moved.
    HostJson()["pos"] = {3, 0, -3};
    Start();
    LogCaptureFor capture;
    Logic().StartAILogic();
    // 4 s outlast the opening pause of about 3 s, so a pursuer that had started after all would
    // have begun to walk.
    Run(4, kDt);
    // An assertion, because the lines below read the first entry and must not run on an empty
    // list.
    ASSERT_EQ(capture.log.Errors().size(), 1u) << ::testing::PrintToString(capture.log.Errors());
    EXPECT_THAT(capture.log.Errors()[0], HasSubstr(GetParam().error));
    EXPECT_THAT(capture.log.Errors()[0], HasSubstr("the pursuer stands still"));
    EXPECT_FALSE(Logic().isStartAILogic);
    EXPECT_LT(lantern::Vector3::Distance(HostTransform().Position(), {3, 0, -3}), 0.1f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AILogicBadScene,
    ::testing::Values(
        BadScene{"NoWaypoints",
                 [](auto& host, auto&) { host["wayPoints"] = nlohmann::json::array(); },
                 "has no wayPoints"},
        BadScene{"WaypointOffTheMesh",
                 [](auto&, auto& s) {
                     // Entry 4 of the scene's array is "WP North". The floor reaches 10 m from the
                     // origin, so z = 30 lies far outside the mesh. Cases address objects by
                     // index, so reordering the fixture's scene breaks them.
                     s[4]["pos"] = {0, 0, 30};
                 },
                 "wayPoints[0] 'WP North' at (0.00, 0.00, 30.00) off the navigation mesh"},
        BadScene{"NoSpawnPoint",
                 [](auto& host, auto&) { host["spawnPoints"] = nlohmann::json::array(); },
                 "has no spawnPoints"},
        BadScene{"NoPlayer",
                 [](auto& host, auto& s) {
                     // Both edits are needed: with the reference alone removed, the object tagged
                     // "Player" (entry 7) would be taken instead and the start would succeed.
                     host.erase("playerTarget");
                     s[7]["tag"] = "Untagged";
                 },
                 "has no playerTarget and no object is tagged \"Player\""}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(AILogicTest, APlayerTaggedInTheSceneStandsInForAnUnsetPlayerTarget) {
    HostComponent("AILogic").erase("playerTarget");
    Start();
    // The reference is filled in during loading or the first frame, before StartAILogic is called.
    EXPECT_EQ(Logic().playerTarget.Get(), &PlayerTransform());
}

}  // namespace
}  // namespace stillhouse::test
