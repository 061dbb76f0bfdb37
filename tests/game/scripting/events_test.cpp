// Event components: timers on game and real time, lists chosen by index, name and at random,
// once-only events, button presses, trigger volumes and collisions, and wiring faults met at
// run time.

#include <gmock/gmock.h>

#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "game/scripting/event_lists.h"
#include "game/scripting/event_moments.h"
#include "game/scripting/event_timers.h"
#include "scripting_fixture.h"

namespace stillhouse::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Plays small scenes in which event components call a reporter object, then compares the words it
// said, in order, with the expected list. Each test loads a scene from JSON, calls a component
// inside a frame or pushes input or lets bodies fall, and steps the world. Said() reads from the
// log, so log.Clear() starts a new list of words. Timer tests depend on exact sums of frame times,
// and those on physics use a shorter step than this one.
constexpr float kDt = 0.1f;

class EventsTest : public ScriptingFixture {};

// Starting this timer again leaves the earlier start pending, so two starts give two rings, each
// five seconds of game time after its own start.
TEST_F(EventsTest, GameTimeTimerFiresOncePerStartAndHoldsWhilePaused) {
    ASSERT_TRUE(Load(std::string("[") + kReporter + R"(,
      {"name": "Clock", "components": [{"type": "EventTimer", "Timer": 5, "onTimerEnd": [)" +
                     Say("ring") + R"(]}]}])"));
    auto& timer = Get<EventTimer>("Clock");
    InFrame([&] { timer.StartTimer(); }, kDt);  // at 0.1 s: rings at 5.1 s
    Run(1.0, kDt);
    InFrame([&] { timer.StartTimer(); }, kDt);  // at 1.2 s: rings at 6.2 s
    world->GetTime().SetTimeScale(0);
    // Ten real seconds at time scale 0 add nothing to game time, which stays at 1.2 s.
    Run(10.0, kDt);
    EXPECT_THAT(Said(), IsEmpty());
    world->GetTime().SetTimeScale(1);
    Run(4.0, kDt);  // game time 5.2
    EXPECT_THAT(Said(), ElementsAre("ring"));
    Run(1.1, kDt);  // 6.3
    EXPECT_THAT(Said(), ElementsAre("ring", "ring"));
}

// Unlike the game-time timer, a second start replaces the first one, and a time scale of 0 does
// not hold it back.
TEST_F(EventsTest, RealTimeTimerRestartDropsThePendingFiringAndRunsWhilePaused) {
    ASSERT_TRUE(Load(std::string("[") + kReporter + R"(,
      {"name": "Clock", "components": [{"type": "EventTimerUnscaled", "Timer": 5, "onTimerEnd": [)" +
                     Say("ring") + R"(]}]}])"));
    auto& timer = Get<EventTimerUnscaled>("Clock");
    world->GetTime().SetTimeScale(0);
    InFrame([&] { timer.StartTimer(); }, kDt);  // real time 0.1
    Run(2.0, kDt);
    InFrame([&] { timer.StartTimer(); }, kDt);  // 2.2: due at 7.2
    // The first start would have rung at 5.1 s. Silence at 7.1 s shows that the restart dropped
    // it.
    Run(4.9, kDt);                              // 7.1
    EXPECT_THAT(Said(), IsEmpty());
    EXPECT_TRUE(timer.IsRunning());
    Run(0.2, kDt);
    EXPECT_THAT(Said(), ElementsAre("ring"));
    EXPECT_FALSE(timer.IsRunning());
    // Goes on to 13.3 s, well over another full period, to show that the timer does not repeat.
    Run(6.0, kDt);
    EXPECT_THAT(Said(), ElementsAre("ring"));
}

// With two rows, -1 and 2 lie outside the list. Starting the event then says nothing and does not
// fall back to a row that exists.
TEST_F(EventsTest, EventListFiresOnlyARowThatExists) {
    ASSERT_TRUE(Load(std::string("[") + kReporter + R"(,
      {"name": "List", "components": [{"type": "EventList", "EventsArray": [
         {"events": [)" +
                     Say("row 0") + R"(]}, {"events": [)" + Say("row 1") + R"(]}]}]}])"));
    auto& list = Get<EventList>("List");
    // The good indices come last and in reverse order, so the result also shows that a bad index
    // does not block later calls and that the selection decides the row.
    for (int index : {-1, 2, 1, 0}) {
        InFrame([&] {
            list.ChangeSelectEvent(index);
            list.StartEvent();
        });
    }
    EXPECT_THAT(Said(), ElementsAre("row 1", "row 0"));
}

// The name is compared with its case, so "door" finds nothing. "Door" fires the first and third
// rows in list order and passes over the lamp between them.
TEST_F(EventsTest, EventManagerFiresEveryRowOfTheExactNameInOrder) {
    ASSERT_TRUE(Load(std::string("[") + kReporter + R"(,
      {"name": "Manager", "components": [{"type": "EventMaganger", "EventsArray": [
         {"nameList": "Door", "events": [)" +
                     Say("first door") + R"(]},
         {"nameList": "Lamp", "events": [)" +
                     Say("lamp") + R"(]},
         {"nameList": "Door", "events": [)" +
                     Say("second door") + R"(]}]}]}])"));
    auto& manager = Get<EventMaganger>("Manager");
    for (const char* name : {"Door", "door", "Window"}) InFrame([&] { manager.StartEvents(name); });
    EXPECT_THAT(Said(), ElementsAre("first door", "second door"));
}

TEST_F(EventsTest, StartOnceAndEnableEventsFireAtTheirMoments) {
    ASSERT_TRUE(Load(std::string("[") + kReporter + R"(,
      {"name": "Start", "components": [{"type": "EventStart", "onStartEvent": [)" +
                     Say("started") + R"(]}]},
      {"name": "Once", "components": [{"type": "OnceEvent", "myEvent": [)" +
                     Say("once") + R"(]}]},
      {"name": "Spent", "components": [{"type": "OnceEvent", "myEvent": [)" +
                     Say("never") + R"(]}]},
      {"name": "Lamp", "components": [{"type": "OnEnableEvent", "onEnable": [)" +
                     Say("enabled") + R"(]}]}])"));
    world->Step(kDt);
    // The enable event comes before the start event in the first step, although its object is the
    // last one in the scene.
    EXPECT_THAT(Said(), ElementsAre("enabled", "started"));
    // Drops the words of the first step, so that the next check sees just what the calls below
    // cause.
    log.Clear();
    InFrame([&] {
        Get<OnceEvent>("Once").StartEventOnce();
        Get<OnceEvent>("Once").StartEventOnce();
        // Switching the event off uses it up without firing it, so the start that follows stays
        // silent.
        Get<OnceEvent>("Spent").OffOnceEvent();
        Get<OnceEvent>("Spent").StartEventOnce();
        // Going off and on within the same frame is enough to fire the enable event again.
        Object("Lamp")->SetActive(false);
        Object("Lamp")->SetActive(true);
    });
    EXPECT_THAT(Said(), ElementsAre("once", "enabled"));
}

TEST_F(EventsTest, RandomEventChoosesFromTheSeededSourceAndAnEmptyListIsAnError) {
    ASSERT_TRUE(Load(std::string("[") + kReporter + R"(,
      {"name": "Dice", "components": [{"type": "RandomEvent", "ListEvents": [
         [)" + Say("0") +
                     "], [" + Say("1") + "], [" + Say("2") + R"(]]}]},
      {"name": "Empty", "components": [{"type": "RandomEvent"}]}])"));
    // Reseeding before the rolls makes the sequence depend on the seed alone. The log is cleared
    // as well, so each call returns only its own twelve faces.
    auto roll = [&](std::uint64_t seed) {
        world->GetRandom().SetSeed(seed);
        log.Clear();
        for (int i = 0; i < 12; ++i) InFrame([&] { Get<RandomEvent>("Dice").InvokeRandomEvent(); });
        return Said();
    };
    const auto first = roll(7);
    EXPECT_EQ(roll(7), first);
    EXPECT_NE(roll(8), first);
    // Twelve rolls miss a given face with a chance of (2/3)^12, about 0.8 percent. The seed is
    // fixed, so the outcome is too, but a change to the random source or to the number of rolls
    // may call for another seed.
    for (const char* face : {"0", "1", "2"}) EXPECT_THAT(first, ::testing::Contains(face));
    InFrame([&] { Get<RandomEvent>("Empty").InvokeRandomEvent(); });
    EXPECT_THAT(log.Errors(), ElementsAre(HasSubstr("'Empty' has no events")));
}

// Input is queued with Push and read by the next Step. One press of R held over two steps gives
// one event, and pressing E in the third step gives none.
TEST_F(EventsTest, KeyCodeEventFiresInTheFrameItsButtonWentDown) {
    ASSERT_TRUE(Load(std::string("[") + kReporter + R"(,
      {"name": "Bell", "components": [{"type": "KeyCodeEvent", "keyMapping": "Ring", "ButtonDown": [)" +
                     Say("ding") + R"(]}]}])"));
    auto* input = lantern::InputSystem::Of(*world);
    input->Push(lantern::InputEvent::KeyDown(lantern::Key::R));
    world->Step(kDt);
    world->Step(kDt);  // still held: no new press
    input->Push(lantern::InputEvent::KeyUp(lantern::Key::R));
    input->Push(lantern::InputEvent::KeyDown(lantern::Key::E));
    world->Step(kDt);
    EXPECT_THAT(Said(), ElementsAre("ding"));
}

// Both slabs fill the same space and both balls pass through both. The two balls' names differ
// only in case: "Doll" sets off the object trigger, while "doll" sets off the tag trigger through
// its tag.
TEST_F(EventsTest, TriggerVolumesFireForTheNamedObjectAndTheTaggedOne) {
    // Two balls fall through two thin trigger slabs.
    ASSERT_TRUE(Load(std::string("[") + kReporter + R"(,
      {"name": "By Name", "pos": [0, -2, 0], "components": [{"type": "Lantern.BoxCollider", "size": [20, 0.5, 20], "isTrigger": true},
        {"type": "EventTriggerObject", "onEnterEvent": [)" +
                     Say("doll in") + "], \"onExitEvent\": [" + Say("doll out") + R"(]}]},
      {"name": "By Tag", "pos": [0, -2, 0], "components": [{"type": "Lantern.BoxCollider", "size": [20, 0.5, 20], "isTrigger": true},
        {"type": "EventTriggerTool", "targetTag": "Metal", "onEnterEvent": [)" +
                     Say("metal in") + R"(]}]},
      {"name": "Doll", "pos": [-3, 0, 0], "components": [{"type": "Lantern.SphereCollider", "radius": 0.2}, {"type": "Lantern.RigidBody"}]},
      {"name": "doll", "tag": "Metal", "pos": [3, 0, 0], "components": [{"type": "Lantern.SphereCollider", "radius": 0.2}, {"type": "Lantern.RigidBody"}]}])"));
    // The slabs reach from y -2.25 to -1.75. A ball of radius 0.2 starts to touch at about -1.55
    // and is clear at about -2.45, so 1.5 s leaves time for both enter and exit.
    Run(1.5, 0.02f);
    EXPECT_THAT(Said(), ElementsAre("doll in", "metal in", "doll out"));
}

// The fields are pasted right after the closing bracket of the event list, so a text that is not
// empty must begin with a comma.
struct CollisionCase {
    const char* fields;  ///< of the floor's EventCollision
    int hits;            ///< of the two balls
};

class EventCollisionTest : public EventsTest,
                           public ::testing::WithParamInterface<CollisionCase> {};

// The run goes on for about a second after the impact, so the count also shows that lying on the
// floor adds no further events.
TEST_P(EventCollisionTest, FiresOncePerCollisionAboveTheSpeedOnTheListedTags) {
    // A tagged and an untagged ball hit the floor at about 4.4 m/s.
    ASSERT_TRUE(Load(std::string("[") + kReporter + R"(,
      {"name": "Floor", "pos": [0, -1.25, 0], "components": [{"type": "Lantern.BoxCollider", "size": [20, 0.5, 20]},
        {"type": "EventCollision", "onCollisionEvent": [)" +
                     Say("hit") + "]" + GetParam().fields + R"(}]},
      {"name": "Iron", "tag": "Metal", "pos": [-3, 0, 0], "components": [{"type": "Lantern.SphereCollider", "radius": 0.2}, {"type": "Lantern.RigidBody"}]},
      {"name": "Wood", "pos": [3, 0, 0], "components": [{"type": "Lantern.SphereCollider", "radius": 0.2}, {"type": "Lantern.RigidBody"}]}])"));
    Run(1.5, 0.02f);
    EXPECT_EQ(Said().size(), static_cast<std::size_t>(GetParam().hits)) << GetParam().fields;
}

// Without extra fields even the untagged ball counts. A limit of 20 is far above what such a short
// fall reaches. With a tag list, one matching entry is enough, so "Crate" and "Metal" let the iron
// ball through, while "Crate" alone lets neither through.
INSTANTIATE_TEST_SUITE_P(
    Cases, EventCollisionTest,
    ::testing::Values(CollisionCase{"", 2}, CollisionCase{R"(, "forceCollision": 20)", 0},
                      CollisionCase{R"(, "surfaceTags": ["Crate", "Metal"])", 1},
                      CollisionCase{R"(, "surfaceTags": ["Crate"])", 0}));

// The scene loads in spite of the missing argument, so the fault shows when the event fires. The
// failed call must not stop the ones after it.
TEST_F(EventsTest, ACallThatGetsNoArgumentIsSkippedWithOneErrorAndTheRestRuns) {
    // Health.ChangeHealthBy takes a whole number; an event timer fires without one.
    ASSERT_TRUE(Load(std::string("[") + kReporter + R"(,
      {"id": "hp", "name": "Player", "components": [{"type": "Health"}]},
      {"name": "Clock", "components": [{"type": "EventTimer", "Timer": 0, "onTimerEnd": [
         )" + Say("before") +
                     R"(, {"target": "hp", "component": "Health", "call": "ChangeHealthBy"},
         )" + Say("after") +
                     R"(]}]}])"));
    InFrame([&] { Get<EventTimer>("Clock").StartTimer(); });
    world->Step(kDt);
    EXPECT_THAT(Said(), ElementsAre("before", "after"));
    // Calls are numbered from 0, so the health call between the two reports is call 1.
    EXPECT_THAT(
        log.Errors(),
        ElementsAre(HasSubstr(
            "Call 1 skipped: Health.ChangeHealthBy on 'Player' takes a whole number, the event passed none")));
}

}  // namespace
}  // namespace stillhouse::test
