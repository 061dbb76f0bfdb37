// Copies of template trees: fields copied, references inside the tree pointing into the copy,
// references outside it unchanged, and the template itself never running.

#include <gmock/gmock.h>

#include "probe.h"

namespace lantern::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Crate (template root: probe "T") with child Lid (probe "L"); Anchor is a scene object.
class InstantiateTest : public WorldTest {
protected:
    // Members are initialised in the order they are declared below, so crate is bound before
    // AddProbe uses it. The lid's probe is a pointer filled in the body because it is added after
    // the lid has its parent.
    InstantiateTest()
        : anchor(world.CreateObject("Anchor")),
          crate(world.CreateTemplateObject("Crate")),
          lid(world.CreateTemplateObject("Lid")),
          crateProbe(AddProbe(crate, "T")) {
        crate.SetTag("Box");
        crate.SetLayer(3);
        crate.GetTransform().SetLocalPosition(Vector3(5, 0, 0));
        lid.GetTransform().SetParent(&crate.GetTransform());
        lid.GetTransform().SetLocalPosition(Vector3(0, 1, 0));
        lidProbe = &AddProbe(lid, "L");
        crateProbe.count = 5;
        // The four references cover each direction: down to a child, out to the scene object, up
        // to the root's component and up to the root object. The first, third and fourth must be
        // mapped to the copy, the second must not.
        crateProbe.inner = &lid;
        crateProbe.outer = &anchor;
        lidProbe->partner = &crateProbe;
        lidProbe->outer = &crate;
    }

    GameObject& anchor;
    GameObject& crate;
    GameObject& lid;
    Probe& crateProbe;
    Probe* lidProbe = nullptr;
};

TEST_F(InstantiateTest, CopiesFieldsAndMapsReferencesInsideTheTreeToTheCopy) {
    // Gives the template's probes a frame in which they could run, so the empty list covers both
    // AddProbe and Step.
    world.Step(0);
    EXPECT_THAT(TakeMoments(), IsEmpty()) << "a template never runs";

    GameObject& copy = world.Instantiate(crate, Vector3(1, 2, 3), Quaternion::Identity());
    // Creation happens inside Instantiate, before any frame, and finishes one component's OnCreate
    // and OnEnable before it goes on to the child's.
    EXPECT_THAT(TakeMoments(), ElementsAre("T.OnCreate", "T.OnEnable", "L.OnCreate", "L.OnEnable"));

    auto* copyProbe = copy.GetComponent<Probe>();
    Transform* copyLid = copy.GetTransform().Find("Lid");
    ASSERT_NE(copyProbe, nullptr);
    ASSERT_NE(copyLid, nullptr);
    auto* copyLidProbe = copyLid->GetGameObject().GetComponent<Probe>();
    ASSERT_NE(copyLidProbe, nullptr);
    // Guards the checks below: if a lookup returned the template's own parts, the field values
    // would match without anything having been copied.
    EXPECT_NE(copyProbe, &crateProbe);
    EXPECT_NE(copyLid, &lid.GetTransform());

    EXPECT_EQ(copyProbe->count, 5);
    EXPECT_EQ(copyProbe->inner.Get(), &copyLid->GetGameObject());
    EXPECT_EQ(copyProbe->outer.Get(), &anchor);
    EXPECT_EQ(copyLidProbe->partner.Get(), copyProbe);
    EXPECT_EQ(copyLidProbe->outer.Get(), &copy);

    EXPECT_EQ(copy.Tag(), "Box");
    EXPECT_EQ(copy.Layer(), 3);
    EXPECT_EQ(copy.GetScene(), world.ActiveScene());
    EXPECT_TRUE(copyLid->GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(copy.GetTransform().Position(), Vector3(1, 2, 3));
    // The position passed in replaces the root's (5, 0, 0), while the lid keeps its local (0, 1,
    // 0): (1, 2, 3) + (0, 1, 0) = (1, 3, 3).
    EXPECT_EQ(copyLid->Position(), Vector3(1, 3, 3));

    // The template is left as it was, outside every scene.
    EXPECT_EQ(crateProbe.inner.Get(), &lid);
    EXPECT_EQ(lidProbe->partner.Get(), &crateProbe);
    EXPECT_FALSE(crate.ActiveInHierarchy());
    EXPECT_EQ(crate.GetScene(), nullptr);
    // The two found are the copy's crate and lid probes; with the template's two included the
    // count would be four.
    EXPECT_EQ(world.FindObjectsOfType<Probe>(true).size(), 2u);

    world.Step(0);
    EXPECT_THAT(TakeMoments(), ElementsAre("T.OnStart", "L.OnStart", "T.OnUpdate", "L.OnUpdate",
                                           "T.OnLateUpdate", "L.OnLateUpdate"));
}

TEST_F(InstantiateTest, UnderAParentTheCopyKeepsTheTemplatesLocalPose) {
    GameObject& holder = world.CreateObject("Holder");
    holder.GetTransform().SetPosition(Vector3(0, 10, 0));
    GameObject& copy = world.Instantiate(crate, &holder.GetTransform());
    EXPECT_EQ(copy.GetTransform().Parent(), &holder.GetTransform());
    // This overload is given no position, so the template's (5, 0, 0) stays local and the holder's
    // height is added to it: (0, 10, 0) + (5, 0, 0) = (5, 10, 0).
    EXPECT_EQ(copy.GetTransform().LocalPosition(), Vector3(5, 0, 0));
    EXPECT_EQ(copy.GetTransform().Position(), Vector3(5, 10, 0));
    EXPECT_THAT(holder.GetTransform().Children(), ElementsAre(&copy.GetTransform()));
}

TEST_F(InstantiateTest, DisabledComponentsAndInactiveObjectsAreCopiedAsTheyAre) {
    lidProbe->SetEnabled(false);
    GameObject& first = world.Instantiate(crate);
    // A disabled component on an active object still gets OnCreate; what it misses is OnEnable.
    EXPECT_THAT(TakeMoments(), ElementsAre("T.OnCreate", "T.OnEnable", "L.OnCreate"));
    EXPECT_FALSE(
        first.GetTransform().GetChild(0)->GetGameObject().GetComponent<Probe>()->IsEnabled());

    crate.SetActive(false);
    GameObject& second = world.Instantiate(crate);
    EXPECT_FALSE(second.ActiveSelf());
    EXPECT_THAT(TakeMoments(), IsEmpty());
    // The copy took over the template's inactive state, so its probes are created here and not in
    // Instantiate. The lid's probe is still disabled from the first half, hence no L.OnEnable.
    second.SetActive(true);
    EXPECT_THAT(TakeMoments(), ElementsAre("T.OnCreate", "T.OnEnable", "L.OnCreate"));
}

}  // namespace
}  // namespace lantern::test
