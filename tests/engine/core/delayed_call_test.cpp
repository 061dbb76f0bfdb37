// Delayed calls: a component's own operations by registered name, once or repeating, on game
// time; cancelling; refused names; calls ending with their component.

#include <gmock/gmock.h>

#include <functional>

#include "probe.h"
#include "support/log_capture.h"

namespace lantern::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class DelayedCalls : public WorldTest {
protected:
    // The empty step lets the new probe go through its first callbacks, and taking the moments
    // discards them, so each test starts with an empty record and no game time spent.
    DelayedCalls() : probe(MakeProbed("P")) {
        world.Step(0);
        TakeMoments();
    }

    /// Runs frames of 50 ms; returns the operations called, as "<frame> <label>.<operation>"
    /// (frame 1 is the first of these).
    std::vector<std::string> Calls(int frames) {
        std::vector<std::string> out;
        for (int frame = 1; frame <= frames; ++frame) {
            world.Step(0.05f);
            for (const auto& m : TakeMoments()) {
                // Lifecycle callbacks such as P.OnUpdate are recorded along with the operations.
                // The filter drops every moment with ".On" in it, so an operation whose name began
                // with "On" would be lost here too.
                if (m.find(".On") == std::string::npos)
                    out.push_back(std::to_string(frame) + " " + m);
            }
        }
        return out;
    }

    // The world can destroy the component this refers to, so a test that destroys it must not use
    // the reference after the frame in which it ends.
    Probe& probe;
};

struct ScheduleCase {
    const char* name;
    std::function<void(Probe&)> schedule;
    // Multiplies the 50 ms frames: at 0.5 each frame adds 25 ms of game time, at 0 none.
    float timeScale;
    std::vector<std::string> calls;  // in 12 frames of 50 ms
};

class DelayedCallSchedule : public DelayedCalls,
                            public ::testing::WithParamInterface<ScheduleCase> {};

TEST_P(DelayedCallSchedule, CallsInTheFramesItsGameTimeIsDue) {
    const ScheduleCase& c = GetParam();
    // The scale is set before anything is scheduled, so the whole delay is counted at the case's
    // speed.
    world.GetTime().SetTimeScale(c.timeScale);
    c.schedule(probe);
    EXPECT_EQ(Calls(12), c.calls);
}

// A call runs in the first frame whose game time reaches its due time. Repeating calls with delay
// 0.1 and interval 0.2 are due at 0.1, 0.3 and 0.5 s, which are frames 2, 6 and 10. At half speed
// the first two fall in frames 4 and 12, and the third would need frame 20, beyond the 12 that are
// run.
INSTANTIATE_TEST_SUITE_P(
    Cases, DelayedCallSchedule,
    ::testing::Values(
        ScheduleCase{"Once", [](Probe& p) { p.Invoke("Ping", 0.1f); }, 1, {"2 P.Ping"}},
        ScheduleCase{"OnceWithoutDelay", [](Probe& p) { p.Invoke("Ping", 0); }, 1, {"1 P.Ping"}},
        ScheduleCase{"Repeating",
                     [](Probe& p) { p.InvokeRepeating("Ping", 0.1f, 0.2f); },
                     1,
                     {"2 P.Ping", "6 P.Ping", "10 P.Ping"}},
        ScheduleCase{"RepeatingAtHalfSpeed",
                     [](Probe& p) { p.InvokeRepeating("Ping", 0.1f, 0.2f); },
                     0.5f,
                     {"4 P.Ping", "12 P.Ping"}},
        ScheduleCase{"TwoInDueOrder",
                     [](Probe& p) {
                         // Scheduled first but due last, which shows that due time decides the
                         // order. The other two are both due at 0.1 s and run in the order they
                         // were scheduled.
                         p.Invoke("Pong", 0.2f);
                         p.Invoke("Ping", 0.1f);
                         p.Invoke("Pong", 0.1f);
                     },
                     1,
                     {"2 P.Ping", "2 P.Pong", "4 P.Pong"}},
        ScheduleCase{"Paused", [](Probe& p) { p.InvokeRepeating("Ping", 0.05f, 0.05f); }, 0, {}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(DelayedCalls, RunAfterUpdateAndBeforeLateUpdate) {
    probe.Invoke("Ping", 0);
    // A delay of 0 is due even in a step that adds no time, so the call runs within this same
    // frame.
    world.Step(0);
    EXPECT_THAT(TakeMoments(), ElementsAre("P.OnUpdate", "P.Ping", "P.OnLateUpdate"));
}

TEST_F(DelayedCalls, APauseHoldsARepeatingCallWhichGoesOnWhenTimeRunsAgain) {
    probe.InvokeRepeating("Ping", 0.1f, 0.1f);
    EXPECT_THAT(Calls(2), ElementsAre("2 P.Ping"));
    world.GetTime().SetTimeScale(0);
    EXPECT_THAT(Calls(10), IsEmpty());
    world.GetTime().SetTimeScale(1);
    // Frame numbers start again at 1 with each call of Calls. The repeat due at 0.2 s of game time
    // comes two frames after the pause, and the ten held frames cause no burst of missed calls.
    EXPECT_THAT(Calls(4), ElementsAre("2 P.Ping", "4 P.Ping"));
}

TEST_F(DelayedCalls, CancelByNameLeavesTheOthersAndCancelAllLeavesNone) {
    probe.InvokeRepeating("Ping", 0.05f, 0.05f);
    probe.Invoke("Pong", 0.1f);
    EXPECT_TRUE(probe.IsInvoking("Ping"));
    EXPECT_TRUE(probe.IsInvoking("Pong"));
    EXPECT_FALSE(probe.IsInvoking("Add"));

    probe.CancelInvoke("Ping");
    EXPECT_FALSE(probe.IsInvoking("Ping"));
    EXPECT_TRUE(probe.IsInvoking("Pong"));
    // Pong keeps its own due time of 0.1 s, so cancelling Ping neither delays it nor brings it
    // forward.
    EXPECT_THAT(Calls(3), ElementsAre("2 P.Pong"));
    EXPECT_FALSE(probe.IsInvoking("Pong")) << "a call made once is no longer pending";

    probe.InvokeRepeating("Ping", 0.05f, 0.05f);
    probe.InvokeRepeating("Pong", 0.05f, 0.05f);
    // Without a name it clears both repeating calls before a frame has run, so neither gets even a
    // first call.
    probe.CancelInvoke();
    EXPECT_FALSE(probe.IsInvoking("Ping"));
    EXPECT_FALSE(probe.IsInvoking("Pong"));
    EXPECT_THAT(Calls(3), IsEmpty());
}

TEST_F(DelayedCalls, AnOperationThatCannotBeCalledByNameIsRefusedWithOneErrorLine) {
    for (const char* name : {"Nope", "Add"}) {  // unknown; takes an argument
        // A new capture for each name keeps the two expected lines, one from Invoke and one from
        // InvokeRepeating, apart from those of the other name.
        LogCapture log;
        probe.Invoke(name, 0);
        probe.InvokeRepeating(name, 0, 1);
        EXPECT_THAT(log.Errors(), ElementsAre("[Component.Invoke] Test.Probe has no operation '" +
                                                  std::string(name) + "' without arguments",
                                              "[Component.Invoke] Test.Probe has no operation '" +
                                                  std::string(name) + "' without arguments"));
        EXPECT_FALSE(probe.IsInvoking(name));
    }
    // The refused calls asked for a delay of 0, so had one been queued it would show up between
    // the two callbacks of this step.
    world.Step(0);
    EXPECT_THAT(TakeMoments(), ElementsAre("P.OnUpdate", "P.OnLateUpdate"));
}

TEST_F(DelayedCalls, CallsEndWhenTheirComponentIsDestroyed) {
    probe.InvokeRepeating("Ping", 0.05f, 0.05f);
    // Destruction waits for the end of the next frame. Ping is due at 0.05 s, within that frame,
    // so it runs once; the repeats due in frames 2 to 4 are gone with the component.
    world.Destroy(&probe);
    EXPECT_THAT(Calls(4), ElementsAre("1 P.Ping")) << "alive until the end of the frame";
}

}  // namespace
}  // namespace lantern::test
