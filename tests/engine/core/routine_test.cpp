// Timed routines: each kind of wait, nesting, stopping, and how they end with their owner.

#include <gmock/gmock.h>

#include "probe.h"
#include "support/log_capture.h"

namespace lantern::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Records its text when the routine's frame is freed (the routine ended or was stopped).
struct FreedMark {
    std::string text;
    ~FreedMark() { Moments().push_back(text); }
};

// "<name> 0", a frame, "<name> 1", ... "<name> end"; "<name> freed" when it goes.
Routine Frames(std::string name, int steps) {
    // A named local lives in the routine's frame until that frame goes; an unnamed temporary would
    // record its text at once. The name parameter is taken by value for the same reason: it must
    // outlast the caller's string across waits.
    FreedMark freed{name + " freed"};
    for (int i = 0; i < steps; ++i) {
        Moments().push_back(name + " " + std::to_string(i));
        co_await NextFrame{};
    }
    Moments().push_back(name + " end");
}

class Routines : public WorldTest {
protected:
    Routines() : probe(MakeProbed("P")) {
        // Uses up OnStart, so the sequences in the tests hold just the moments of an ordinary
        // frame.
        world.Step(0);
        TakeMoments();
    }
    Probe& probe;
};

TEST_F(Routines, RunAtOnceToTheFirstWaitThenResumeBetweenUpdateAndLateUpdate) {
    // With 2 steps, "r 0" is recorded inside StartRoutine, "r 1" in the first frame, and the
    // second frame leaves the loop and records the end.
    probe.StartRoutine(Frames("r", 2));
    EXPECT_THAT(TakeMoments(), ElementsAre("r 0"));
    world.Step(0);
    EXPECT_THAT(TakeMoments(), ElementsAre("P.OnUpdate", "r 1", "P.OnLateUpdate"));
    world.Step(0);
    EXPECT_THAT(TakeMoments(), ElementsAre("P.OnUpdate", "r end", "r freed", "P.OnLateUpdate"));
    world.Step(0);
    EXPECT_THAT(TakeMoments(), ElementsAre("P.OnUpdate", "P.OnLateUpdate"));
}

enum class Clock { Game, Real };

Routine WaitOnce(Clock clock, float seconds, bool* done) {
    if (clock == Clock::Game) {
        // The pointer passed as done is written after the wait, so the variable behind it must
        // outlive the routine.
        co_await WaitSeconds(seconds);
    } else {
        co_await WaitRealSeconds(seconds);
    }
    *done = true;
}

struct WaitCase {
    const char* name;
    Clock clock;
    float seconds;
    float timeScale;
    int resumeFrame;  // 0: not within 20 frames of 50 ms
};

class RoutineWait : public Routines, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(RoutineWait, ResumesOnItsOwnClock) {
    const WaitCase& c = GetParam();
    world.GetTime().SetTimeScale(c.timeScale);
    bool done = false;
    probe.StartRoutine(WaitOnce(c.clock, c.seconds, &done));
    // Stays 0 if the loop runs out, which is how the table marks a wait that does not finish.
    int resumedAt = 0;
    for (int frame = 1; frame <= 20 && !done; ++frame) {
        world.Step(0.05f);
        if (done) resumedAt = frame;
    }
    EXPECT_EQ(resumedAt, c.resumeFrame);
}

// A wait of 0.1 seconds takes two frames of 0.05. At half speed a frame adds 0.025 of game time,
// so it takes four; at scale 0 it gets nowhere. The real clock ignores the scale and needs two
// frames even while paused.
INSTANTIATE_TEST_SUITE_P(
    Cases, RoutineWait,
    ::testing::Values(WaitCase{"GameSeconds", Clock::Game, 0.1f, 1, 2},
                      WaitCase{"GameSecondsAtHalfSpeed", Clock::Game, 0.1f, 0.5f, 4},
                      WaitCase{"GameSecondsWhilePaused", Clock::Game, 0.1f, 0, 0},
                      WaitCase{"RealSeconds", Clock::Real, 0.1f, 1, 2},
                      WaitCase{"RealSecondsWhilePaused", Clock::Real, 0.1f, 0, 2}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(Routines, AGameTimeWaitFrozenByAPauseGoesOnWhenTimeRunsAgain) {
    bool done = false;
    world.Step(0.05f);  // game time is not zero when the wait begins
    probe.StartRoutine(WaitOnce(Clock::Game, 0.1f, &done));
    world.GetTime().SetTimeScale(0);
    // Half a second of real time, five times the wait, none of which may count towards it.
    for (int i = 0; i < 10; ++i) world.Step(0.05f);
    EXPECT_FALSE(done);
    world.GetTime().SetTimeScale(1);
    // The full 0.1 seconds are still owed after the pause: this frame covers half and the next one
    // the rest.
    world.Step(0.05f);
    EXPECT_FALSE(done);
    world.Step(0.05f);
    EXPECT_TRUE(done);
}

Routine Until(const bool* flag, bool* done) {
    // The lambda copies the pointer and not the value, so the condition sees changes the test
    // makes to its variable between frames.
    co_await WaitUntil([flag] { return *flag; });
    *done = true;
}

TEST_F(Routines, WaitUntilResumesInTheFirstFrameTheConditionHolds) {
    bool flag = true;  // true already: still waits for the next frame
    bool done = false;
    probe.StartRoutine(Until(&flag, &done));
    EXPECT_FALSE(done);
    world.Step(0);
    EXPECT_TRUE(done);

    flag = false;
    done = false;
    probe.StartRoutine(Until(&flag, &done));
    for (int i = 0; i < 3; ++i) world.Step(0);
    EXPECT_FALSE(done);
    flag = true;
    world.Step(0);
    EXPECT_TRUE(done);
}

Routine Inner() {
    FreedMark freed{"inner freed"};
    Moments().push_back("inner 0");
    co_await NextFrame{};
    Moments().push_back("inner 1");
}

Routine Outer() {
    FreedMark freed{"outer freed"};
    Moments().push_back("outer 0");
    // Inner runs to its first wait within the same call. When it ends, its frame is freed before
    // Outer goes on, and Outer continues in that same resume without losing a frame.
    co_await Inner();
    Moments().push_back("outer 1");
    co_await NextFrame{};
    Moments().push_back("outer 2");
}

TEST_F(Routines, AnAwaitedRoutineRunsToItsEndThenTheAwaitingOneGoesOnAtOnce) {
    probe.StartRoutine(Outer());
    EXPECT_THAT(TakeMoments(), ElementsAre("outer 0", "inner 0"));
    world.Step(0);
    EXPECT_THAT(TakeMoments(),
                ElementsAre("P.OnUpdate", "inner 1", "inner freed", "outer 1", "P.OnLateUpdate"));
    world.Step(0);
    EXPECT_THAT(TakeMoments(),
                ElementsAre("P.OnUpdate", "outer 2", "outer freed", "P.OnLateUpdate"));
}

TEST_F(Routines, DeactivationInsideAnAwaitedRoutineEndsBothLevels) {
    probe.StartRoutine(Outer());
    TakeMoments();
    probe.GetGameObject().SetActive(false);
    // OnDisable comes first, then the frames are freed from the inside out.
    EXPECT_THAT(TakeMoments(), ElementsAre("P.OnDisable", "inner freed", "outer freed"));
    probe.GetGameObject().SetActive(true);
    // Two frames, because a surviving Outer would have needed both to reach its end.
    world.Step(0);
    world.Step(0);
    EXPECT_THAT(TakeMoments(), ElementsAre("P.OnEnable", "P.OnUpdate", "P.OnLateUpdate",
                                           "P.OnUpdate", "P.OnLateUpdate"));
}

TEST_F(Routines, StopRoutineEndsOnlyThatOneAndStopAllEndsTheRest) {
    const RoutineId a = probe.StartRoutine(Frames("a", 5));
    const RoutineId b = probe.StartRoutine(Frames("b", 5));
    probe.StartRoutine(Frames("c", 5));
    // Zero is what StartRoutine returns when nothing was started, so a real id must differ from
    // it.
    EXPECT_NE(a, 0u);
    EXPECT_NE(a, b);
    TakeMoments();

    probe.StopRoutine(b);
    EXPECT_THAT(TakeMoments(), ElementsAre("b freed"));
    probe.StopRoutine(b);  // already stopped: nothing
    world.Step(0);
    // Removing the middle routine leaves the other two running in the order they were started.
    EXPECT_THAT(TakeMoments(), ElementsAre("P.OnUpdate", "a 1", "c 1", "P.OnLateUpdate"));

    probe.StopAllRoutines();
    EXPECT_THAT(TakeMoments(), ElementsAre("a freed", "c freed"));
    world.Step(0);
    EXPECT_THAT(TakeMoments(), ElementsAre("P.OnUpdate", "P.OnLateUpdate"));
}

Routine SelfStopping(Component* owner, const RoutineId* id) {
    FreedMark freed{"self freed"};
    co_await NextFrame{};
    // The id is read through a pointer because it is not known until StartRoutine has returned,
    // which is after this routine has begun. The first wait ensures the test has stored it by now.
    owner->StopRoutine(*id);
    Moments().push_back("self stopped");
    // Stopping itself does not cut the routine off at once: it runs on to this wait, is freed
    // there, and the line after it is not reached.
    co_await NextFrame{};
    Moments().push_back("self after stop");
}

TEST_F(Routines, ARoutineMayStopItself) {
    RoutineId id = 0;
    id = probe.StartRoutine(SelfStopping(&probe, &id));
    world.Step(0);
    world.Step(0);
    EXPECT_THAT(TakeMoments(), ElementsAre("P.OnUpdate", "self stopped", "self freed",
                                           "P.OnLateUpdate", "P.OnUpdate", "P.OnLateUpdate"));
}

TEST_F(Routines, ARoutineOfADeactivatedObjectEndsAndDoesNotComeBackOnReactivation) {
    probe.StartRoutine(Frames("r", 5));
    world.Step(0);
    TakeMoments();
    probe.GetGameObject().SetActive(false);
    EXPECT_THAT(TakeMoments(), ElementsAre("P.OnDisable", "r freed"));
    // A frame spent inactive must leave no trace either; the list checked below still starts with
    // P.OnEnable.
    world.Step(0);
    probe.GetGameObject().SetActive(true);
    world.Step(0);
    EXPECT_THAT(TakeMoments(), ElementsAre("P.OnEnable", "P.OnUpdate", "P.OnLateUpdate"));
}

TEST_F(Routines, ARoutineOfADestroyedComponentEndsWithIt) {
    probe.StartRoutine(Frames("r", 5));
    TakeMoments();
    world.Destroy(&probe);
    world.Step(0);  // still alive during this frame
    // The routine gets its turn in the component's last frame and is freed between OnDisable and
    // OnDestroy, so its locals go before the owner's OnDestroy runs.
    EXPECT_THAT(TakeMoments(), ElementsAre("P.OnUpdate", "r 1", "P.OnLateUpdate", "P.OnDisable",
                                           "r freed", "P.OnDestroy"));
    world.Step(0);
    EXPECT_THAT(TakeMoments(), IsEmpty());
}

TEST_F(Routines, AnInactiveObjectStartsNoRoutine) {
    probe.GetGameObject().SetActive(false);
    TakeMoments();
    LogCapture log;
    EXPECT_EQ(probe.StartRoutine(Frames("r", 2)), 0u);
    EXPECT_THAT(
        log.Errors(),
        ElementsAre("[Component.StartRoutine] Routine of 'P' not started: the object is inactive"));
    world.Step(0);
    // Neither "r 0" nor "r freed" appears: the body was not entered, so its FreedMark was not
    // constructed.
    EXPECT_THAT(TakeMoments(), IsEmpty());
}

}  // namespace
}  // namespace lantern::test
