// Interactable: the open/locked state machine, its latches, lock conditions on other
// interactables, forced opening and the pause window after an unlock.

#include <gmock/gmock.h>

#include "interaction_fixture.h"

namespace stillhouse::test {
namespace {

using Ferrowin::Interactions::Interactable;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Drives interactables through small JSON scenes: a test loads objects, uses them by name and
// compares their flags and the order of the recorded events. Record comes after the load, because
// it needs the object, and before the first use whose events matter. Tests clear the shared event
// list between phases, so each comparison covers just the uses since then. ConditionTest adds a
// pair of objects in which the state of one decides the lock of the other.
class InteractableTest : public InteractionFixture {
protected:
    /// One object "Door" with an Interactable of these fields.
    bool LoadDoor(const std::string& fields) {
        // Extra fields follow the type after a comma; with an empty string the comma is dropped as
        // well, which keeps the JSON valid.
        return Load(
            R"([{"name": "Door", "components": [{"type": "Ferrowin.Interactions.Interactable")" +
            (fields.empty() ? "" : ", " + fields) + "}]}]");
    }
};

TEST_F(InteractableTest, PlainDoorTogglesAndRaisesTheStateEventBeforeOnInteract) {
    ASSERT_TRUE(LoadDoor(""));
    Record("Door");
    Use("Door");
    EXPECT_TRUE(Door("Door").IsOpened());
    Use("Door");
    EXPECT_FALSE(Door("Door").IsOpened());
    EXPECT_THAT(events,
                ElementsAre("Door.OnOpen", "Door.OnInteract", "Door.OnClose", "Door.OnInteract"));
}

struct OpenOnceCase {
    bool openAtStart;
    bool openAfterFirstUse;
    // The one state event expected over all three uses.
    const char* firstEvent;
};

class OpenOnceTest : public InteractableTest, public ::testing::WithParamInterface<OpenOnceCase> {};

// The latch counts the first toggle, not the first opening: a door open at start closes once and
// then stays closed. The two later uses raise nothing, not even OnInteract.
TEST_P(OpenOnceTest, FirstUseTogglesAndEveryLaterUseDoesNothing) {
    const OpenOnceCase& c = GetParam();
    ASSERT_TRUE(LoadDoor(std::string(R"("_openOnce": true, "_openAtStart": )") +
                         (c.openAtStart ? "true" : "false")));
    EXPECT_EQ(Door("Door").IsOpened(), c.openAtStart);
    Record("Door");
    for (int i = 0; i < 3; ++i) Use("Door");
    EXPECT_EQ(Door("Door").IsOpened(), c.openAfterFirstUse);
    EXPECT_THAT(events, ElementsAre(c.firstEvent, "Door.OnInteract"));
}

INSTANTIATE_TEST_SUITE_P(Latch, OpenOnceTest,
                         ::testing::Values(OpenOnceCase{false, true, "Door.OnOpen"},
                                           OpenOnceCase{true, false, "Door.OnClose"}));

// Without "_openAfterUnlocking" the first use is spent on the lock alone, and the door needs a
// second one to open.
TEST_F(InteractableTest, UnlockWithoutOpeningThenTheNextUseOpens) {
    ASSERT_TRUE(LoadDoor(R"("_lockedAtStart": true)"));
    Record("Door");
    Use("Door");
    EXPECT_FALSE(Door("Door").IsLocked());
    EXPECT_FALSE(Door("Door").IsOpened());
    Use("Door");
    EXPECT_TRUE(Door("Door").IsOpened());
    EXPECT_THAT(events,
                ElementsAre("Door.OnUnlock", "Door.OnInteract", "Door.OnOpen", "Door.OnInteract"));
}

TEST_F(InteractableTest, OpenAfterUnlockingOpensInTheSameUseAndUnlockOnceOpensOnlyTheFirstTime) {
    ASSERT_TRUE(
        LoadDoor(R"("_lockedAtStart": true, "_openAfterUnlocking": true, "_unlockOnce": true)"));
    auto& door = Door("Door");
    // Starts as true so that the check below also fails if the handler never runs.
    bool lockedDuringUnlock = true;
    door.OnUnlock.Add([&] { lockedDuringUnlock = door.IsLocked(); });
    Record("Door");
    Use("Door");
    EXPECT_TRUE(door.IsOpened());
    EXPECT_FALSE(lockedDuringUnlock);  // the player's unlock clears the flag first
    EXPECT_THAT(events, ElementsAre("Door.OnUnlock", "Door.OnOpen", "Door.OnInteract"));
}

class ConditionTest : public InteractableTest {
protected:
    /// "Cabinet" (plain) and "Drawer", locked at start, unlocked while the cabinet is open
    /// (closed with `invert`).
    void LoadPair(bool invert, const std::string& drawerFields = "") {
        ASSERT_TRUE(Load(std::string(R"([
            {"id": "cabinet", "name": "Cabinet", "components": [{"type": "Ferrowin.Interactions.Interactable"}]},
            {"name": "Drawer", "components": [{"type": "Ferrowin.Interactions.Interactable", "_lockedAtStart": true,
              "_requiredInteractionsToUnlock": [{"Target": "cabinet", "Invert": )") +
                         (invert ? "true" : "false") + "}]" + drawerFields + "}]}]"));
    }
};

// An unlock by the target raises OnUnlock while IsLocked is still true, the opposite order to an
// unlock by the player's own use. Handlers that read the flag must cope with both.
TEST_F(ConditionTest, OpeningTheTargetUnlocksWhileStillReportingLockedAndClosingLocksSilently) {
    LoadPair(false);
    auto& drawer = Door("Drawer");
    EXPECT_FALSE(drawer.IsUnlockable());
    // Starts as false, so only a handler that ran and saw the lock can turn it true.
    bool lockedDuringUnlock = false;
    drawer.OnUnlock.Add([&] { lockedDuringUnlock = drawer.IsLocked(); });
    Record("Drawer");
    Use("Cabinet");
    EXPECT_TRUE(lockedDuringUnlock);
    EXPECT_FALSE(drawer.IsLocked());
    EXPECT_THAT(events, ElementsAre("Drawer.OnUnlock"));
    Use("Drawer");
    EXPECT_TRUE(drawer.IsOpened());
    events.clear();
    Use("Cabinet");  // closing the cabinet: locked again, the open drawer stays open, no event
    EXPECT_TRUE(drawer.IsLocked());
    EXPECT_TRUE(drawer.IsOpened());
    EXPECT_THAT(events, IsEmpty());
    Use("Drawer");  // a failed try
    EXPECT_THAT(events, ElementsAre("Drawer.OnInteract"));
    EXPECT_TRUE(drawer.IsOpened());
}

// IsUnlockable tells whether the condition holds, not whether the lock is off. The cabinet starts
// closed, so the inverted condition holds from the start; opening the cabinet locks the drawer and
// closing it unlocks the drawer again.
TEST_F(ConditionTest, AnInvertedConditionHoldsWhileTheTargetIsClosed) {
    LoadPair(true);
    auto& drawer = Door("Drawer");
    EXPECT_TRUE(drawer.IsUnlockable());
    Use("Cabinet");
    EXPECT_FALSE(drawer.IsUnlockable());
    EXPECT_TRUE(drawer.IsLocked());
    Use("Cabinet");
    EXPECT_FALSE(drawer.IsLocked());
}

// In the first half nobody uses the drawer: opening the cabinet unlocks it and, with
// "_openAfterUnlocking", opens it too. In the second half the drawer lacks "_lockedAtStart", yet a
// condition that stops holding is enough to lock it.
TEST_F(ConditionTest, AnUnlockByTheTargetOpensWhenSetUpAndANeverLockedObjectLocksOnTheFirstChange) {
    LoadPair(false, R"(, "_openAfterUnlocking": true)");
    Use("Cabinet");
    EXPECT_TRUE(Door("Drawer").IsOpened());

    ASSERT_TRUE(Load(R"([
        {"id": "cabinet", "name": "Cabinet", "components": [{"type": "Ferrowin.Interactions.Interactable", "_openAtStart": true}]},
        {"name": "Drawer", "components": [{"type": "Ferrowin.Interactions.Interactable",
          "_requiredInteractionsToUnlock": [{"Target": "cabinet"}]}]}])"));
    EXPECT_FALSE(Door("Drawer").IsLocked());
    Use("Cabinet");
    EXPECT_TRUE(Door("Drawer").IsLocked());
}

TEST_F(ConditionTest, ADisabledObjectStopsListeningToItsTargets) {
    LoadPair(false);
    Door("Drawer").SetEnabled(false);
    Use("Cabinet");
    EXPECT_TRUE(Door("Drawer").IsLocked());
    Door("Drawer").SetEnabled(true);
    // The cabinet was left open while the drawer was not listening, so this use closes it and the
    // next one opens it. Only that second change makes the condition hold and unlocks the drawer.
    Use("Cabinet");
    Use("Cabinet");
    EXPECT_FALSE(Door("Drawer").IsLocked());
}

TEST_F(InteractableTest, AConditionWithoutATargetIsReportedOnceAndLeftOut) {
    // The capture must exist before the load, since the faulty condition is reported while the
    // object is created.
    lantern::test::LogCapture log;
    ASSERT_TRUE(
        Load(R"([{"name": "Drawer", "components": [{"type": "Ferrowin.Interactions.Interactable",
        "_lockedAtStart": true, "_requiredInteractionsToUnlock": [{"Invert": true}]}]}])"));
    EXPECT_THAT(log.Errors(),
                ElementsAre("[Interactable.OnCreate] 'Drawer': lock condition 0 names no "
                            "interactable; it is left out"));
    // With its only condition left out the drawer has none to meet, so a plain use unlocks it.
    Use("Drawer");
    EXPECT_FALSE(Door("Drawer").IsLocked());
}

// The target "other" stays closed throughout, so the lock could not be opened by normal use. After
// ForceOpen, uses toggle the door without OnInteract and without touching the lock.
TEST_F(InteractableTest, ForceOpenTogglesPastTheLockWithOnlyStateEventsUntilForceClose) {
    ASSERT_TRUE(Load(R"([
        {"id": "other", "name": "Other", "components": [{"type": "Ferrowin.Interactions.Interactable"}]},
        {"name": "Door", "components": [{"type": "Ferrowin.Interactions.Interactable", "_lockedAtStart": true,
          "_requiredInteractionsToUnlock": [{"Target": "other"}]}]}])"));
    Record("Door");
    InFrame([this] { Door("Door").ForceOpen(); }, 0.1f);
    InFrame([this] { Door("Door").ForceOpen(); }, 0.1f);  // already open: nothing
    Use("Door");
    Use("Door");
    EXPECT_TRUE(Door("Door").IsOpened());
    EXPECT_TRUE(Door("Door").IsLocked());
    // The first ForceOpen gives OnOpen, the second nothing, and the two uses give OnClose and
    // OnOpen.
    EXPECT_THAT(events, ElementsAre("Door.OnOpen", "Door.OnClose", "Door.OnOpen"));
    events.clear();
    InFrame([this] { Door("Door").ForceClose(); }, 0.1f);
    Use("Door");
    // OnClose comes from ForceClose itself. The use after it meets the lock again and is a failed
    // try, which raises OnInteract and leaves the door shut.
    EXPECT_THAT(events, ElementsAre("Door.OnClose", "Door.OnInteract"));
    EXPECT_FALSE(Door("Door").IsOpened());
}

// The call does not clear the lock flag at once. It lets the next use unlock although "other" is
// still closed, and "_openAfterUnlocking" then opens the door in that same use.
TEST_F(InteractableTest, ClearLockedStateLetsTheNextUseUnlock) {
    ASSERT_TRUE(Load(R"([
        {"id": "other", "name": "Other", "components": [{"type": "Ferrowin.Interactions.Interactable"}]},
        {"name": "Door", "components": [{"type": "Ferrowin.Interactions.Interactable", "_lockedAtStart": true,
          "_openAfterUnlocking": true, "_requiredInteractionsToUnlock": [{"Target": "other"}]}]}])"));
    Use("Door");
    EXPECT_TRUE(Door("Door").IsLocked());
    InFrame([this] { Door("Door").ClearLockedState(); }, 0.1f);
    EXPECT_TRUE(Door("Door").IsLocked());
    Use("Door");
    EXPECT_FALSE(Door("Door").IsLocked());
    EXPECT_TRUE(Door("Door").IsOpened());
}

TEST_F(InteractableTest, ThePauseAfterAnUnlockRunsOnGameTimeAndHoldsWhileTheGameIsPaused) {
    ASSERT_TRUE(LoadDoor(R"("_lockedAtStart": true, "_delayAfterUnlock": 1.5)"));
    Use("Door");  // unlock at game time t
    Use("Door");
    EXPECT_FALSE(Door("Door").IsOpened());
    // At time scale 0 the 5 s run adds no game time, so the 1.5 s window stays open although far
    // more than that has been simulated.
    world->GetTime().SetTimeScale(0);
    Run(5, 0.1f);
    EXPECT_FALSE(Door("Door").IsInteractable());
    world->GetTime().SetTimeScale(1);
    Run(1.2, 0.1f);  // 1.3 s since the unlock
    EXPECT_FALSE(Door("Door").IsInteractable());
    // Brings the game time since the unlock to about 1.6 s, past the 1.5 s delay.
    Run(0.3, 0.1f);
    EXPECT_TRUE(Door("Door").IsInteractable());
    Use("Door");
    EXPECT_TRUE(Door("Door").IsOpened());
}

// Only a few short frames pass, far less than the 5 s delay, so the last use can open the door
// only because switching the object off and on ended the window.
TEST_F(InteractableTest, DeactivatingDuringThePauseWindowDoesNotLeaveTheObjectUnusable) {
    ASSERT_TRUE(LoadDoor(R"("_lockedAtStart": true, "_delayAfterUnlock": 5)"));
    Use("Door");
    InFrame([this] { Object("Door")->SetActive(false); }, 0.1f);
    InFrame([this] { Object("Door")->SetActive(true); }, 0.1f);
    Use("Door");
    EXPECT_TRUE(Door("Door").IsOpened());
}

// Unlike a failed try on a locked door, a use in this state does not even raise OnInteract.
TEST_F(InteractableTest, SetInteractionStateFalseMakesInteractDoNothing) {
    ASSERT_TRUE(LoadDoor(""));
    Record("Door");
    InFrame([this] { Door("Door").SetInteractionState(false); }, 0.1f);
    Use("Door");
    EXPECT_THAT(events, IsEmpty());
    EXPECT_FALSE(Door("Door").IsOpened());
}

}  // namespace
}  // namespace stillhouse::test
