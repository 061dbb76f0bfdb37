// Transforms and the hierarchy: world and local poses under rotated and scaled parents,
// re-parenting, refused cycles, and finding objects in hierarchy order.

#include <gmock/gmock.h>

#include <functional>
#include <utility>

#include "engine/core/type_of.h"
#include "probe.h"
#include "support/log_capture.h"

namespace lantern::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// For the components of vectors, where turns by 90 degrees leave small rounding errors. Rotations
// are held to an angle instead, in EXPECT_NEAR_Q.
constexpr float kTolerance = 1e-4f;

/// Subclasses of the probe: one registered with a class of its own, one that only inherits the
/// probe's.
class LoudProbe : public Probe {
    LANTERN_CLASS(LoudProbe, Probe)
};
// The name is set here, so the type is not called after its C++ namespace.
void LoudProbe::Bind(TypeBuilder<LoudProbe>& type) { type.Name("Test.LoudProbe"); }
// Without LANTERN_CLASS it brings no Bind of its own, yet a find for Probe must list it just as a
// dynamic_cast would.
class PlainProbe : public Probe {};

using Hierarchy = WorldTest;

// Both arguments are written twice, once in the check and once in the message that a failure
// prints, so they should be free of side effects.
#define EXPECT_NEAR_V3(actual, expected)                                  \
    EXPECT_TRUE(Vector3::Approximately((actual), (expected), kTolerance)) \
        << "actual " << (actual) << ", expected " << (expected)
// Compares the angle left between the two rotations rather than their four components.
#define EXPECT_NEAR_Q(actual, expected)                       \
    EXPECT_LT(Quaternion::Angle((actual), (expected)), 0.01f) \
        << "actual " << (actual) << ", expected " << (expected)

// The parent's pose and the child's local pose go in, the child's world pose is expected out.
// Angles are in degrees. Empty braces stand for zeros, which is why a scale of one is spelled out
// as Vector3::One().
struct PoseCase {
    const char* name;
    Vector3 parentPosition, parentEuler, parentScale;
    Vector3 localPosition, localEuler, localScale;
    Vector3 worldPosition, worldEuler, worldScale;
};

class TransformPose : public WorldTest, public ::testing::WithParamInterface<PoseCase> {};

// A positive turn about Up takes Forward (+z) to Right (+x) and Right to Back (-z).
INSTANTIATE_TEST_SUITE_P(
    Cases, TransformPose,
    ::testing::Values(
        PoseCase{"Moved",
                 {1, 2, 3},
                 {},
                 Vector3::One(),
                 {1, 0, 0},
                 {},
                 Vector3::One(),
                 {2, 2, 3},
                 {},
                 Vector3::One()},
        PoseCase{"Turned",
                 {},
                 {0, 90, 0},
                 Vector3::One(),
                 {0, 0, 1},
                 {0, 10, 0},
                 Vector3::One(),
                 {1, 0, 0},
                 {0, 100, 0},
                 Vector3::One()},
        PoseCase{"Scaled", {}, {}, {2, 2, 2}, {1, 1, 1}, {}, {1, 3, 1}, {2, 2, 2}, {}, {2, 6, 2}},
        PoseCase{"MovedTurnedAndScaled",
                 {1, 2, 3},
                 {0, 90, 0},
                 {2, 2, 2},
                 {1, 0, 0},
                 {30, 0, 0},
                 {1, 3, 1},
                 {1, 2, 1},
                 {30, 90, 0},
                 {2, 6, 2}}),
    [](const auto& param) { return std::string(param.param.name); });

// In the last case the local point (1, 0, 0) is scaled by 2 to (2, 0, 0), turned by 90 degrees to
// (0, 0, -2) and moved by (1, 2, 3) to (1, 2, 1). The scales multiply to (2, 6, 2), and the
// child's tilt of 30 joins the parent's turn of 90 as (30, 90, 0).
TEST_P(TransformPose, WorldPoseComposesTheParentsAndConvertsBack) {
    const PoseCase& c = GetParam();
    Transform& parent = world.CreateObject("Parent").GetTransform();
    Transform& child = world.CreateObject("Child").GetTransform();
    child.SetParent(&parent, false);
    child.SetLocalPosition(c.localPosition);
    child.SetLocalEulerAngles(c.localEuler);
    child.SetLocalScale(c.localScale);
    (void)child.Position();  // cached now: moving the parent below must refresh it
    // The parent is a root, so its world and local poses are the same and the setters can be
    // mixed.
    parent.SetPosition(c.parentPosition);
    parent.SetEulerAngles(c.parentEuler);
    parent.SetLocalScale(c.parentScale);

    EXPECT_NEAR_V3(child.Position(), c.worldPosition);
    EXPECT_NEAR_Q(child.Rotation(), Quaternion::Euler(c.worldEuler));
    EXPECT_NEAR_V3(child.LossyScale(), c.worldScale);
    // The parent's own conversion must agree with the child's Position(), since a child sits at
    // its local position in the parent's space.
    EXPECT_NEAR_V3(parent.TransformPoint(c.localPosition), c.worldPosition);
    // The way back for the last case: (1, 2, 1) less (1, 2, 3) is (0, 0, -2), turned back it is
    // (2, 0, 0), and divided by 2 it is (1, 0, 0).
    EXPECT_NEAR_V3(parent.InverseTransformPoint(c.worldPosition), c.localPosition);

    // Setting the world pose gives back the local one.
    child.SetPosition(Vector3::Zero());
    // Position and rotation are first moved off the expected values. Otherwise setters that did
    // nothing would pass the checks below.
    child.SetRotation(Quaternion::Identity());
    child.SetPosition(c.worldPosition);
    child.SetRotation(Quaternion::Euler(c.worldEuler));
    EXPECT_NEAR_V3(child.LocalPosition(), c.localPosition);
    EXPECT_NEAR_Q(child.LocalRotation(), Quaternion::Euler(c.localEuler));
}

// Moves the top and the middle of a chain of three by turns and reads the bottom after each move,
// so each read could give away a pose kept from the one before.
TEST_F(Hierarchy, AGrandchildFollowsEveryMoveOfItsAncestors) {
    Transform& a = world.CreateObject("A").GetTransform();
    Transform& b = world.CreateObject("B").GetTransform();
    Transform& c = world.CreateObject("C").GetTransform();
    b.SetParent(&a);
    c.SetParent(&b);
    c.SetLocalPosition(Vector3(0, 0, 1));
    // The height of B left by the previous round; 0 at first, as B starts level with A.
    float y = 0;
    for (float x : {1.f, 2.f, 3.f}) {
        a.SetPosition(Vector3(x, 0, 0));
        // In the second round A moves to x = 2 while B is still at height 10, so C must be at (2,
        // 10, 1). This read also gives C a fresh pose that the move of B below must make stale.
        EXPECT_NEAR_V3(c.Position(), Vector3(x, y, 1));
        y = x * 10;
        b.SetLocalPosition(Vector3(0, y, 0));
        // B has now gone up to 20 in that round, and C follows to (2, 20, 1).
        EXPECT_NEAR_V3(c.Position(), Vector3(x, y, 1));
    }
}

// Both poses listed are the ones expected after the re-parenting. One of them equals the starting
// pose, depending on keepWorldPose, and the other is worked out from the parent.
struct ReparentCase {
    const char* name;
    bool keepWorldPose;
    Vector3 localPosition, localEuler, localScale;
    Vector3 worldPosition, worldEuler, worldScale;
};

class TransformReparent : public WorldTest, public ::testing::WithParamInterface<ReparentCase> {};

// The child starts as a root at (1, 0, 0); the new parent is at (0, 0, 10), turned 90° about
// Up and scaled by 2.
INSTANTIATE_TEST_SUITE_P(Cases, TransformReparent,
                         ::testing::Values(ReparentCase{"KeepingWorldPose",
                                                        true,
                                                        {5, 0, 0.5f},
                                                        {0, -90, 0},
                                                        {0.5f, 0.5f, 0.5f},
                                                        {1, 0, 0},
                                                        {},
                                                        Vector3::One()},
                                           ReparentCase{"KeepingLocalPose",
                                                        false,
                                                        {1, 0, 0},
                                                        {},
                                                        Vector3::One(),
                                                        {0, 0, 8},
                                                        {0, 90, 0},
                                                        {2, 2, 2}}),
                         [](const auto& param) { return std::string(param.param.name); });

// Keeping the world pose: (1, 0, 0) less (0, 0, 10) is (1, 0, -10), turned back by 90 degrees it
// is (10, 0, 1), and halved it is (5, 0, 0.5). Keeping the local pose: (1, 0, 0) doubled and
// turned is (0, 0, -2), which added to (0, 0, 10) gives (0, 0, 8).
TEST_P(TransformReparent, KeepsTheWorldOrTheLocalPose) {
    const ReparentCase& c = GetParam();
    Transform& parent = world.CreateObject("Parent").GetTransform();
    parent.SetPosition(Vector3(0, 0, 10));
    parent.SetEulerAngles(Vector3(0, 90, 0));
    parent.SetLocalScale(Vector3(2, 2, 2));
    Transform& child = world.CreateObject("Child").GetTransform();
    child.SetPosition(Vector3(1, 0, 0));

    EXPECT_TRUE(child.SetParent(&parent, c.keepWorldPose));
    EXPECT_EQ(child.Parent(), &parent);
    EXPECT_NEAR_V3(child.LocalPosition(), c.localPosition);
    EXPECT_NEAR_Q(child.LocalRotation(), Quaternion::Euler(c.localEuler));
    EXPECT_NEAR_V3(child.LocalScale(), c.localScale);
    EXPECT_NEAR_V3(child.Position(), c.worldPosition);
    EXPECT_NEAR_Q(child.Rotation(), Quaternion::Euler(c.worldEuler));
    EXPECT_NEAR_V3(child.LossyScale(), c.worldScale);
    // A transform with a parent is no longer a root of its scene, so the child has left the list.
    EXPECT_THAT(world.ActiveScene()->Roots(), ElementsAre(&parent.GetGameObject()));

    // Detaching with the world pose kept must leave the child where the first step put it, in both
    // cases. It comes back at the end of the roots, behind the parent, although it was a root
    // before.
    EXPECT_TRUE(child.SetParent(nullptr, true));
    EXPECT_NEAR_V3(child.Position(), c.worldPosition);
    EXPECT_THAT(world.ActiveScene()->Roots(),
                ElementsAre(&parent.GetGameObject(), &child.GetGameObject()));
}

TEST_F(Hierarchy, ATransformIsNotPutUnderItselfOrItsDescendants) {
    Transform& a = world.CreateObject("A").GetTransform();
    Transform& b = world.CreateObject("B").GetTransform();
    Transform& c = world.CreateObject("C").GetTransform();
    b.SetParent(&a);
    c.SetParent(&b);
    LogCapture log;
    // A is two levels above C, so a check of the direct parent alone would miss this cycle.
    EXPECT_FALSE(a.SetParent(&c));
    // A transform counts as its own descendant here, hence the second message names 'A' twice.
    EXPECT_FALSE(a.SetParent(&a));
    EXPECT_THAT(
        log.Errors(),
        ElementsAre("[Transform.SetParent] 'A' cannot be put under its own descendant 'C'",
                    "[Transform.SetParent] 'A' cannot be put under its own descendant 'A'"));
    // A refused call leaves the tree as it was: A is still a root and the links below it are
    // unbroken.
    EXPECT_EQ(a.Parent(), nullptr);
    EXPECT_EQ(c.Parent(), &b);
    EXPECT_THAT(a.Children(), ElementsAre(&b));
}

// Hierarchy (made in another order than it reads):
//   Door                               Hall
//     Handle (tag Light)                 Lamp (tag Light, probe disabled)
//                                        Shelf (inactive)
//                                          Book (tag Light)
//   then Keeper (kept across loads, tag Light).
class FindTest : public WorldTest {
protected:
    // Book is made before the Shelf that will hold it, and Hall before Door. An answer in creation
    // order therefore differs from one in hierarchy order and fails the tests.
    FindTest() {
        GameObject& book = Make("Book", "Light");
        GameObject& hall = Make("Hall", "Untagged");
        GameObject& shelf = Make("Shelf", "Untagged");
        GameObject& lamp = Make("Lamp", "Light");
        GameObject& door = Make("Door", "Untagged");
        GameObject& handle = Make("Handle", "Light");
        GameObject& keeper = Make("Keeper", "Light");
        // The expected lists put Keeper last: objects kept across loads come after those of the
        // active scene.
        world.KeepAcrossLoads(keeper);
        book.GetTransform().SetParent(&shelf.GetTransform());
        // Lamp goes under Hall before Shelf does, which makes it the first of the two children.
        lamp.GetTransform().SetParent(&hall.GetTransform());
        shelf.GetTransform().SetParent(&hall.GetTransform());
        handle.GetTransform().SetParent(&door.GetTransform());
        // Door was made after Hall, so it has to be moved to come first among the roots.
        door.GetTransform().SetAsFirstSibling();
        // Book's own state is not touched; it drops out of the active objects because its parent
        // is inactive.
        shelf.SetActive(false);
        // Lamp stays an active object with a disabled component, so finds by name and tag see it
        // while the world's default find by type does not.
        lamp.GetComponent<Probe>()->SetEnabled(false);
        TakeMoments();
    }

    // The probe takes the object's name as its label, so a component that was found can be traced
    // back to its object.
    GameObject& Make(const std::string& name, const std::string& tag) {
        GameObject& object = world.CreateObject(name);
        object.SetTag(tag);
        AddProbe(object, name);
        return object;
    }

    /// The reference for the finds by type: every component of a fresh walk, kept as
    /// dynamic_cast says.
    template <typename T>
    std::vector<T*> ByCast(bool includeInactive) const {
        // The list follows the walk object by object, and within an object the order of its
        // components. Tests compare it as a whole, so a right set in a wrong order fails too.
        std::vector<T*> out;
        world.ForEachObject([&](GameObject& go) {
            // ActiveInHierarchy also takes the ancestors into account, which is what leaves out
            // Book under the inactive Shelf.
            if (!includeInactive && !go.ActiveInHierarchy()) return;
            for (const auto& c : go.Components()) {
                auto* t = dynamic_cast<T*>(c.get());
                // The component's own switch is a second condition: Lamp's object passes the check
                // above, its probe is stopped here.
                if (t && (includeInactive || c->IsEnabled())) out.push_back(t);
            }
        });
        return out;
    }

    template <typename T>
    static std::vector<std::string> Names(const std::vector<T*>& found) {
        // Gives one name for each entry, so an object with two matching components appears twice.
        std::vector<std::string> out;
        for (T* f : found) {
            // The branch not taken is dropped at compile time, so GameObject needs no
            // GetGameObject() for this to build.
            if constexpr (std::is_same_v<T, GameObject>) {
                out.push_back(f->Name());
            } else {
                out.push_back(f->GetGameObject().Name());
            }
        }
        return out;
    }
};

TEST_F(FindTest, ByNameAndTagSeesActiveObjectsOnlyInHierarchyOrder) {
    ASSERT_NE(world.Find("Lamp"), nullptr);
    EXPECT_EQ(world.Find("Lamp")->Name(), "Lamp");
    EXPECT_NE(world.Find("Keeper"), nullptr);
    // Null although Book itself was not deactivated: its parent Shelf was.
    EXPECT_EQ(world.Find("Book"), nullptr);
    EXPECT_EQ(world.Find("Shelf"), nullptr);
    EXPECT_EQ(world.Find("Attic"), nullptr);
    ASSERT_NE(world.FindWithTag("Light"), nullptr);
    // Book was made first and carries the tag too but is inactive. Handle beats Lamp because
    // Door's tree is read before Hall's.
    EXPECT_EQ(world.FindWithTag("Light")->Name(), "Handle");
    EXPECT_THAT(Names(world.FindObjectsWithTag("Light")), ElementsAre("Handle", "Lamp", "Keeper"));
    EXPECT_THAT(world.FindObjectsWithTag("Nothing"), IsEmpty());
    ASSERT_NE(world.Find("Hall"), nullptr);
    // A path search from a transform does reach inactive children, unlike World::Find, which gave
    // null for both Shelf and Book above.
    EXPECT_EQ(world.Find("Hall")->GetTransform().Find("Shelf/Book")->GetGameObject().Name(),
              "Book");
}

TEST_F(FindTest, ByTypeGoesInHierarchyOrderAndIncludesInactiveOnesOnRequest) {
    // Without includeInactive, disabled components (Lamp's) are left out too.
    const std::vector<std::string> active{"Door", "Handle", "Hall", "Keeper"};
    // Adds the three that the shorter list leaves out: Lamp is disabled, Shelf is inactive, and
    // Book is under Shelf.
    const std::vector<std::string> all{"Door", "Handle", "Hall", "Lamp", "Shelf", "Book", "Keeper"};
    EXPECT_EQ(Names(world.FindObjectsOfType<Probe>()), active);
    EXPECT_EQ(Names(world.FindObjectsOfType<Probe>(true)), all);
    // The form taking a TypeInfo must give the same objects in the same order as the template.
    EXPECT_EQ(Names(world.FindObjectsOfType(TypeOf<Probe>(), false)), active);
    EXPECT_EQ(Names(world.FindObjectsOfType(TypeOf<Probe>(), true)), all);
    EXPECT_EQ(world.FindObjectOfType<Probe>()->label, "Door");

    GameObject& hall = *world.Find("Hall");
    // The search starts with Hall itself. Lamp is listed here although its probe is disabled: this
    // call leaves out inactive objects but not disabled components, unlike the world's find.
    EXPECT_THAT(Names(hall.GetComponentsInChildren<Probe>()), ElementsAre("Hall", "Lamp"));
    EXPECT_THAT(Names(hall.GetComponentsInChildren<Probe>(true)),
                ElementsAre("Hall", "Lamp", "Shelf", "Book"));
}

TEST_F(FindTest, ByTypeFindsWhatADynamicCastFindsForSubclassesRegisteredOrNot) {
    world.Find("Door")->AddComponent<LoudProbe>()->label = "Door loud";
    world.Find("Hall")->AddComponent<PlainProbe>()->label = "Hall plain";
    // Shelf is reached by path from Hall because World::Find does not see inactive objects.
    world.Find("Hall")->GetTransform().Find("Shelf")->GetGameObject().AddComponent<LoudProbe>();
    world.Find("Hall")->GetTransform().Find("Shelf")->GetGameObject().AddComponent<PlainProbe>();
    for (const bool includeInactive : {false, true}) {
        SCOPED_TRACE(includeInactive);
        // ByCast knows nothing of registered types, so the two lists agree only if the registry's
        // idea of a subclass matches that of C++.
        EXPECT_EQ(world.FindObjectsOfType<Probe>(includeInactive), ByCast<Probe>(includeInactive));
        EXPECT_EQ(world.FindObjectsOfType<LoudProbe>(includeInactive),
                  ByCast<LoudProbe>(includeInactive));
    }
    // The four probes are those of Door, Handle, Hall and Keeper; the loud one is on Door, the
    // plain one on Hall. The pair on Shelf is left out as inactive.
    EXPECT_EQ(world.FindObjectsOfType<Probe>().size(), 6u);  // four probes, one loud, one plain
    // The loud probes of Door and of the inactive Shelf. The plain one is no LoudProbe and is not
    // counted.
    EXPECT_EQ(world.FindObjectsOfType<LoudProbe>(true).size(), 2u);
}

TEST_F(FindTest, ByTypeFollowsEveryChangeOfTheHierarchyBetweenTwoFinds) {
    // The finds keep a class's list between calls: after each change, asked again, they must
    // still say what a fresh walk says (a stale list would miss, reorder or keep a freed one).
    auto find = [&](const char* name) { return world.Find(name); };
    // Held by reference because Find cannot return Hall while it is inactive, and the step that
    // activates it again needs it.
    GameObject& hall = *find("Hall");
    // The order matters, since the steps build on each other: Porch has to exist before Door is
    // put under it, and Hall is hidden before it is shown again.
    const std::vector<std::pair<const char*, std::function<void()>>> changes{
        {"a component added", [&] { AddProbe(*find("Door"), "Door 2"); }},
        {"an object made", [&] { MakeProbed("Porch"); }},
        {"re-parented",
         [&] { find("Door")->GetTransform().SetParent(&find("Porch")->GetTransform()); }},
        {"a sibling moved", [&] { find("Porch")->GetTransform().SetAsFirstSibling(); }},
        {"deactivated", [&] { hall.SetActive(false); }},
        {"activated again", [&] { hall.SetActive(true); }},
        {"a component disabled", [&] { find("Handle")->GetComponent<Probe>()->SetEnabled(false); }},
        {"a copy made", [&] { world.Instantiate(*find("Porch")); }},
        {"a component destroyed",
         [&] {
             // No frame runs in this test, so the flush is what carries out the destruction. It is
             // allowed here because no moment is running.
             world.Destroy(find("Door")->GetComponent<Probe>());
             world.FlushDestroyed();
         }},
        {"an object destroyed",
         [&] {
             world.Destroy(find("Porch"));
             world.FlushDestroyed();
         }},
    };
    // Asked once before the first change, so that there are lists to go stale. Without this the
    // first step would be checked against freshly made ones.
    for (const bool includeInactive : {false, true})
        ASSERT_EQ(world.FindObjectsOfType<Probe>(includeInactive), ByCast<Probe>(includeInactive));
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        change();
        // A change may touch one list and not the other: hiding Hall takes entries out of the
        // active list, while the one with inactive objects stays the same.
        for (const bool includeInactive : {false, true}) {
            SCOPED_TRACE(includeInactive);
            EXPECT_EQ(world.FindObjectsOfType<Probe>(includeInactive),
                      ByCast<Probe>(includeInactive));
        }
    }
}

}  // namespace
}  // namespace lantern::test
