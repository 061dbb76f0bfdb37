// The order of component moments: creation, activation, the frame, fixed steps, disabling and
// deferred destruction.

#include <gmock/gmock.h>

#include <algorithm>
#include <memory>

#include "probe.h"
#include "support/log_capture.h"

namespace lantern::test {

// Subclasses that override no moment: they take their base's moments.
class QuietProbe : public Probe {
    LANTERN_CLASS(QuietProbe, Probe)
};
// Registers a name and no fields or moments, so whatever moments QuietProbe receives must come
// from what Probe overrides.
void QuietProbe::Bind(TypeBuilder<QuietProbe>& type) { type.Name("Test.QuietProbe"); }
// Has neither LANTERN_CLASS nor a Bind of its own, which covers a component whose exact class was
// not declared to the type system.
class UnregisteredProbe : public Probe {};

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Most frames below last zero seconds, which keeps physics steps out of the sequences.
using Lifecycle = WorldTest;

// Matches whole entries such as "A.OnFixedUpdate", for tests where the number of calls matters and
// their order does not.
long CountOf(const std::vector<std::string>& moments, const std::string& moment) {
    return std::count(moments.begin(), moments.end(), moment);
}

TEST_F(Lifecycle, ComponentsOfAnActiveObjectAreCreatedAtOnceAndStartBeforeTheirFirstUpdate) {
    GameObject& object = world.CreateObject("Box");
    AddProbe(object, "A");
    AddProbe(object, "B");
    EXPECT_THAT(TakeMoments(), ElementsAre("A.OnCreate", "A.OnEnable", "B.OnCreate", "B.OnEnable"));

    world.Step(0.01f);  // shorter than a physics step: no OnFixedUpdate yet
    EXPECT_THAT(TakeMoments(), ElementsAre("A.OnStart", "B.OnStart", "A.OnUpdate", "B.OnUpdate",
                                           "A.OnLateUpdate", "B.OnLateUpdate"));
    // The two frames add up to 0.02 seconds, one physics step, so OnFixedUpdate now runs once,
    // ahead of OnUpdate. The components have started already and do not start again.
    world.Step(0.01f);
    EXPECT_THAT(TakeMoments(), ElementsAre("A.OnFixedUpdate", "B.OnFixedUpdate", "A.OnUpdate",
                                           "B.OnUpdate", "A.OnLateUpdate", "B.OnLateUpdate"));
}

TEST_F(Lifecycle, ComponentsOfAnInactiveTreeAreCreatedWhenItIsFirstActivated) {
    GameObject& parent = world.CreateObject("Parent");
    parent.SetActive(false);
    GameObject& child = world.CreateObject("Child");
    // The child joins the inactive parent before it gets its probe. Added earlier, the probe would
    // sit on an active root object and be created at once.
    child.GetTransform().SetParent(&parent.GetTransform());
    AddProbe(parent, "P");
    AddProbe(child, "C");
    world.Step(0);
    EXPECT_THAT(TakeMoments(), IsEmpty());

    parent.SetActive(true);
    EXPECT_THAT(TakeMoments(), ElementsAre("P.OnCreate", "P.OnEnable", "C.OnCreate", "C.OnEnable"));
    parent.SetActive(false);
    EXPECT_THAT(TakeMoments(), ElementsAre("P.OnDisable", "C.OnDisable"));
    parent.SetActive(true);  // created once only
    EXPECT_THAT(TakeMoments(), ElementsAre("P.OnEnable", "C.OnEnable"));

    child.SetActive(false);
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_THAT(TakeMoments(), ElementsAre("C.OnDisable"));
    // The child is switched off before any frame has run with it active, so C has been created and
    // enabled but not started; this frame starts P alone.
    world.Step(0);
    EXPECT_THAT(TakeMoments(), ElementsAre("P.OnStart", "P.OnUpdate", "P.OnLateUpdate"));
}

TEST_F(Lifecycle, ADisabledComponentStartsOnlyOnceEnabled) {
    Probe& a = MakeProbed("A");
    // MakeProbed has already created and enabled the probe, so those two moments stand in the list
    // before OnDisable. The frame that follows must add nothing, not even OnStart.
    a.SetEnabled(false);
    world.Step(0);
    EXPECT_THAT(TakeMoments(), ElementsAre("A.OnCreate", "A.OnEnable", "A.OnDisable"));
    a.SetEnabled(true);
    world.Step(0);
    EXPECT_THAT(TakeMoments(),
                ElementsAre("A.OnEnable", "A.OnStart", "A.OnUpdate", "A.OnLateUpdate"));
}

TEST_F(Lifecycle, SubclassesGetTheMomentsTheirBaseOverrides) {
    GameObject& object = world.CreateObject("Box");
    auto quiet = std::make_unique<QuietProbe>();
    // The label must be set before Attach, because the object is active and OnCreate is recorded
    // under whatever label the probe has then.
    quiet->label = "Q";
    object.Attach(std::move(quiet));
    auto plain = std::make_unique<UnregisteredProbe>();
    plain->label = "U";
    object.Attach(std::move(plain));
    TakeMoments();
    world.Step(0);
    EXPECT_THAT(TakeMoments(), ElementsAre("Q.OnStart", "U.OnStart", "Q.OnUpdate", "U.OnUpdate",
                                           "Q.OnLateUpdate", "U.OnLateUpdate"));
}

struct FixedClockCase {
    const char* name;
    float frameTime;
    float timeScale;
    // Expected number of OnFixedUpdate calls in each successive frame; its length also sets how
    // many frames the test runs.
    std::vector<int> stepsPerFrame;
};

class FixedClock : public WorldTest, public ::testing::WithParamInterface<FixedClockCase> {};

TEST_P(FixedClock, StepsEveryFiftiethOfASecondOfScaledTime) {
    const FixedClockCase& c = GetParam();
    Probe& a = MakeProbed("A");
    // Gets OnStart out of the way without moving the clock, so the first timed frame begins with
    // no time carried over.
    world.Step(0);  // OnStart
    world.GetTime().SetTimeScale(c.timeScale);
    std::vector<int> steps;
    for (std::size_t i = 0; i < c.stepsPerFrame.size(); ++i) {
        // Empties the list before the frame, so the count taken after it belongs to that frame
        // alone.
        TakeMoments();
        world.Step(c.frameTime);
        steps.push_back(static_cast<int>(CountOf(Moments(), "A.OnFixedUpdate")));
    }
    EXPECT_EQ(steps, c.stepsPerFrame);
    EXPECT_EQ(a.label, "A");
}

// Time short of a full 20 ms step carries over. Frames of 50 ms give 2 steps with 10 ms left, then
// 60 ms gives 3 with none left, and the pattern repeats. Frames of 10 ms fill a step every second
// time; 40 ms at half speed is exactly one step; at scale 0 nothing accumulates.
INSTANTIATE_TEST_SUITE_P(Cases, FixedClock,
                         ::testing::Values(FixedClockCase{"FrameOf50ms", 0.05f, 1, {2, 3, 2, 3}},
                                           FixedClockCase{"FrameOf10ms", 0.01f, 1, {0, 1, 0, 1}},
                                           FixedClockCase{"HalfSpeed", 0.04f, 0.5f, {1, 1, 1}},
                                           FixedClockCase{"Paused", 0.05f, 0, {0, 0, 0}}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(Lifecycle, DestroyingAnObjectDisablesItsWholeTreeThenDestroysItAtTheEndOfTheFrame) {
    GameObject& parent = world.CreateObject("Parent");
    AddProbe(parent, "A");
    AddProbe(parent, "B");
    GameObject& child = world.CreateObject("Child");
    child.GetTransform().SetParent(&parent.GetTransform());
    AddProbe(child, "C");
    GameObject& sleeper = world.CreateObject("Sleeper");  // never active: never created
    sleeper.SetActive(false);
    // The sleeper is inactive before it gets its probe, so S has no OnCreate and must therefore
    // have no OnDisable or OnDestroy either, although its object is freed with the tree.
    sleeper.GetTransform().SetParent(&child.GetTransform());
    AddProbe(sleeper, "S");
    world.Step(0);
    TakeMoments();

    Ref<GameObject> parentRef(&parent), childRef(&child), sleeperRef(&sleeper);
    world.Destroy(&parent);
    // Destroy marks the whole tree at once but frees nothing yet: references still hold and no
    // moment has been sent.
    EXPECT_TRUE(parent.IsBeingDestroyed());
    EXPECT_TRUE(child.IsBeingDestroyed());
    EXPECT_TRUE(childRef);
    EXPECT_THAT(TakeMoments(), IsEmpty());

    world.Step(0);
    // The doomed tree still gets a full frame. After it, OnDisable goes through every created
    // component of the tree before the first OnDestroy, so no component is destroyed while another
    // is still enabled.
    EXPECT_THAT(TakeMoments(),
                ElementsAre("A.OnUpdate", "B.OnUpdate", "C.OnUpdate", "A.OnLateUpdate",
                            "B.OnLateUpdate", "C.OnLateUpdate", "A.OnDisable", "B.OnDisable",
                            "C.OnDisable", "A.OnDestroy", "B.OnDestroy", "C.OnDestroy"));
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(sleeperRef);
    EXPECT_EQ(world.Find("Child"), nullptr);
}

TEST_F(Lifecycle, DestroyingOneComponentLeavesItsObject) {
    GameObject& object = world.CreateObject("Box");
    AddProbe(object, "A");
    Probe& b = AddProbe(object, "B");
    world.Step(0);
    TakeMoments();

    Ref<Probe> bRef(&b);
    // Passing the component instead of its object limits the destruction to B; it waits for the
    // end of the frame in the same way.
    world.Destroy(&b);
    world.Step(0);
    EXPECT_THAT(TakeMoments(), ElementsAre("A.OnUpdate", "B.OnUpdate", "A.OnLateUpdate",
                                           "B.OnLateUpdate", "B.OnDisable", "B.OnDestroy"));
    EXPECT_FALSE(bRef);
    EXPECT_EQ(object.GetComponents<Probe>().size(), 1u);
    world.Step(0);
    EXPECT_THAT(TakeMoments(), ElementsAre("A.OnUpdate", "A.OnLateUpdate"));
}

TEST_F(Lifecycle, AnObjectDestroyedDuringAFrameStillAnswersUntilItsEnd) {
    // Victim is made first and so updates first: its OnUpdate is over when Killer asks for the
    // destruction, and its OnLateUpdate is still to come.
    Probe& victim = MakeProbed("Victim");
    Probe& killer = MakeProbed("Killer");
    world.Step(0);
    TakeMoments();

    Ref<GameObject> victimRef(&victim.GetGameObject());
    std::vector<std::string> seen;
    // The hook receives the bare moment name, without the label. It looks the victim up both
    // through the reference and by name, since either could have lost it too early.
    killer.onMoment = [&](Probe& self, std::string_view moment) {
        if (moment == "OnUpdate") self.GetWorld().Destroy(victimRef.Get());
        if (moment == "OnLateUpdate") {
            seen.push_back(victimRef ? victimRef->Name() : "null");
            GameObject* found = self.GetWorld().Find("Victim");
            seen.push_back(found ? found->Name() : "null");
        }
    };
    world.Step(0);
    EXPECT_THAT(seen, ElementsAre("Victim", "Victim"));
    EXPECT_THAT(TakeMoments(),
                ElementsAre("Victim.OnUpdate", "Killer.OnUpdate", "Victim.OnLateUpdate",
                            "Killer.OnLateUpdate", "Victim.OnDisable", "Victim.OnDestroy"));
    EXPECT_FALSE(victimRef);
    EXPECT_EQ(world.Find("Victim"), nullptr);
}

TEST_F(Lifecycle, DestroyAskedInsideOnDestroyIsDoneInTheSameFrame) {
    Probe& first = MakeProbed("First");
    Probe& second = MakeProbed("Second");
    Ref<GameObject> secondRef(&second.GetGameObject());
    first.onMoment = [&](Probe& self, std::string_view moment) {
        // This request arrives while the end-of-frame destruction is already under way, so that
        // pass has to pick up objects added to it as it runs.
        if (moment == "OnDestroy") self.GetWorld().Destroy(secondRef.Get());
    };
    world.Step(0);
    TakeMoments();

    world.Destroy(&first.GetGameObject());
    world.Step(0);
    EXPECT_FALSE(secondRef);
    const auto moments = TakeMoments();
    // Counted instead of compared as a sequence: what matters is that Second is destroyed once,
    // neither skipped nor handled twice.
    EXPECT_EQ(CountOf(moments, "Second.OnDestroy"), 1);
}

// Destruction waits for the end of the frame and takes the tree as it stands then.
TEST_F(Lifecycle, MovesBeforeTheEndOfTheFrameDecideWhatGoesWithADyingParent) {
    GameObject& dying = world.CreateObject("Dying");
    GameObject& rescued = world.CreateObject("Rescued");
    GameObject& askedFor = world.CreateObject("AskedFor");
    GameObject& joiner = world.CreateObject("Joiner");
    // The tree is Dying, then Rescued, then AskedFor below it; Joiner starts as a root of its own.
    rescued.GetTransform().SetParent(&dying.GetTransform());
    askedFor.GetTransform().SetParent(&rescued.GetTransform());
    AddProbe(rescued, "R");
    Ref<GameObject> dyingRef(&dying), rescuedRef(&rescued), askedForRef(&askedFor),
        joinerRef(&joiner);
    world.Step(0);

    // AskedFor is requested by itself as well as being under Dying. That separates an object's own
    // request, which must survive a move, from a mark that comes from its parent.
    world.Destroy(&askedFor);
    world.Destroy(&dying);
    EXPECT_TRUE(rescued.IsBeingDestroyed());
    // Both moves come after Destroy and before the end of the frame. Rescued loses the mark by
    // leaving the tree and Joiner gains it by entering.
    rescued.GetTransform().SetParent(nullptr);
    joiner.GetTransform().SetParent(&dying.GetTransform());
    EXPECT_FALSE(rescued.IsBeingDestroyed());
    EXPECT_FALSE(rescued.GetComponent<Probe>()->IsBeingDestroyed());
    EXPECT_TRUE(askedFor.IsBeingDestroyed());
    EXPECT_TRUE(joiner.IsBeingDestroyed());
    TakeMoments();
    world.Step(0);
    EXPECT_FALSE(dyingRef);
    EXPECT_FALSE(joinerRef);
    EXPECT_FALSE(askedForRef);
    ASSERT_TRUE(rescuedRef);
    // No OnDisable or OnDestroy for R: having left in time, it goes through an ordinary frame.
    EXPECT_THAT(TakeMoments(), ElementsAre("R.OnUpdate", "R.OnLateUpdate"));

    world.Destroy(&rescued);  // and it can still be destroyed later
    world.Step(0);
    EXPECT_FALSE(rescuedRef);
}

// A tree is freed as it stood when its destruction began: OnDestroy can move nothing out of it
// (it would be freed under its new parent) and nothing into it (it would keep a freed parent).
TEST_F(Lifecycle, OnDestroyCannotMoveObjectsOutOfOrIntoTheDyingTree) {
    Probe& dying = MakeProbed("Dying");
    GameObject& carried = world.CreateObject("Carried");
    carried.GetTransform().SetParent(&dying.GetGameObject().GetTransform());
    GameObject& keeper = world.CreateObject("Keeper");
    GameObject& outsider = world.CreateObject("Outsider");
    Ref<GameObject> carriedRef(&carried), outsiderRef(&outsider);
    // Both start as true so that a false afterwards proves that the hook ran and that SetParent
    // refused the move.
    bool droppedCarried = true, tookOutsider = true;
    dying.onMoment = [&](Probe& self, std::string_view moment) {
        if (moment != "OnDestroy") return;
        droppedCarried = carried.GetTransform().SetParent(&keeper.GetTransform());
        tookOutsider = outsider.GetTransform().SetParent(&self.GetGameObject().GetTransform());
    };
    world.Step(0);

    // Must exist before the Step below, because the refusals are logged while that frame's
    // destruction runs.
    LogCapture log;
    world.Destroy(&dying.GetGameObject());
    world.Step(0);
    EXPECT_FALSE(droppedCarried);
    EXPECT_FALSE(tookOutsider);
    // Each message names the object to be moved first and the dying one second. Carried is both at
    // once, as it belongs to the dying tree; Outsider is refused on account of its intended
    // parent.
    EXPECT_THAT(log.Errors(),
                ElementsAre("[Transform.SetParent] 'Carried' cannot be moved: 'Carried' is being "
                            "destroyed",
                            "[Transform.SetParent] 'Outsider' cannot be moved: 'Dying' is being "
                            "destroyed"));
    EXPECT_FALSE(carriedRef);
    ASSERT_TRUE(outsiderRef);
    EXPECT_EQ(outsider.GetTransform().Parent(), nullptr);
    EXPECT_TRUE(keeper.GetTransform().Children().empty());
    world.Step(0);  // the survivors are whole
    EXPECT_EQ(world.Find("Outsider"), &outsider);
}

TEST_F(Lifecycle, AnObjectMadeInsideOnDestroyTakesPartFromTheNextFrame) {
    // First is freed before Second's OnDestroy runs: the new components may take the memory of
    // First's, and must not be mistaken for them.
    MakeProbed("First");
    Probe& second = MakeProbed("Second");
    // Captures the fixture because AddProbe is one of its methods. The object is created in the
    // middle of the end-of-frame destruction.
    second.onMoment = [this](Probe& self, std::string_view moment) {
        if (moment == "OnDestroy") AddProbe(self.GetWorld().CreateObject("Spawned"), "Spawned");
    };
    world.Step(0);
    // Requested before Second so that First is freed first, which the case described above depends
    // on.
    world.Destroy(world.Find("First"));
    world.Destroy(&second.GetGameObject());
    world.Step(0);
    // Discards Spawned's creation moments along with the rest. Had it also started in that frame,
    // OnStart would be missing from the list below.
    TakeMoments();
    world.Step(0);
    EXPECT_THAT(TakeMoments(),
                ElementsAre("Spawned.OnStart", "Spawned.OnUpdate", "Spawned.OnLateUpdate"));
}

TEST_F(Lifecycle, ComponentsAddedDuringUpdateAreCreatedAtOnceAndUpdatedFromTheNextFrame) {
    Probe& spawner = MakeProbed("Spawner");
    spawner.onMoment = [&](Probe& self, std::string_view moment) {
        // The counter limits this to Spawner's first OnUpdate; without it every frame would add
        // another probe. New has no hook of its own.
        if (moment == "OnUpdate" && self.count++ == 0) AddProbe(self.GetGameObject(), "New");
    };
    world.Step(0);
    EXPECT_THAT(TakeMoments(), ElementsAre("Spawner.OnCreate", "Spawner.OnEnable",
                                           "Spawner.OnStart", "Spawner.OnUpdate", "New.OnCreate",
                                           "New.OnEnable", "Spawner.OnLateUpdate"));
    world.Step(0);
    // New.OnStart comes ahead of Spawner.OnUpdate although New is the later component, because
    // pending starts are run before the frame's updates.
    EXPECT_THAT(TakeMoments(), ElementsAre("New.OnStart", "Spawner.OnUpdate", "New.OnUpdate",
                                           "Spawner.OnLateUpdate", "New.OnLateUpdate"));
}

}  // namespace
}  // namespace lantern::test
