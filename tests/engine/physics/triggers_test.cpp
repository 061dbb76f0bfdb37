// Trigger reports: enter, stay on every physics step, exit (also when the other side leaves
// the world), who takes part, and who is told.

#include "physics_test_world.h"

#include <gtest/gtest.h>

namespace lantern::test {
namespace {

using Events = std::vector<std::string>;

/// A trigger volume 2 m wide at the origin, and a kinematic mover far to its side.
struct TriggerScene : PhysicsTestWorld {
    GameObject* volume;
    GameObject* mover;
    ReportProbe* volumeProbe;
    ReportProbe* moverProbe;
    TriggerScene() {
        volume = &Box("Volume", Vector3::Zero(), Vector3(2, 2, 2));
        volume->GetComponent<BoxCollider>()->SetTrigger(true);
        volumeProbe = volume->AddComponent<ReportProbe>();
        mover = &world.CreateObject("Mover");
        mover->GetTransform().SetPosition(Vector3(10, 0, 0));
        mover->AddComponent<SphereCollider>()->SetRadius(0.25f);
        mover->AddComponent<RigidBody>()->SetKinematic(true);
        moverProbe = mover->AddComponent<ReportProbe>();
        Steps(1);
    }
    void MoveTo(float x) { mover->GetTransform().SetPosition(Vector3(x, 0, 0)); }
};

TEST(PhysicsTriggers, EnterThenStayOnEveryStepThenExit) {
    TriggerScene s;
    s.MoveTo(0);
    s.Steps(1);
    EXPECT_EQ(s.volumeProbe->Take(), (Events{"enter Mover"}));
    EXPECT_EQ(s.moverProbe->Take(), (Events{"enter Volume"}));
    s.Steps(3);
    EXPECT_EQ(s.volumeProbe->Take(), (Events{"stay Mover", "stay Mover", "stay Mover"}));
    EXPECT_EQ(s.moverProbe->Take(), (Events{"stay Volume", "stay Volume", "stay Volume"}));
    // Two physics steps in one frame: two stays.
    s.world.Step(0.04f);
    EXPECT_EQ(s.volumeProbe->Take(), (Events{"stay Mover", "stay Mover"}));
    s.moverProbe->Take();
    s.MoveTo(10);
    s.Steps(2);
    EXPECT_EQ(s.volumeProbe->Take(), (Events{"exit Mover"}));
    EXPECT_EQ(s.moverProbe->Take(), (Events{"exit Volume"}));
}

TEST(PhysicsTriggers, ExitComesAtOnceWhenTheOtherSideLeavesTheWorld) {
    struct Case {
        const char* what;
        void (*leave)(TriggerScene&);
    };
    const Case cases[] = {
        {"destroyed", [](TriggerScene& s) { s.world.Destroy(s.mover); }},
        {"deactivated", [](TriggerScene& s) { s.mover->SetActive(false); }},
        {"collider disabled",
         [](TriggerScene& s) { s.mover->GetComponent<SphereCollider>()->SetEnabled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TriggerScene s;
        s.MoveTo(0);
        s.Steps(2);
        s.volumeProbe->Take();
        s.moverProbe->Take();
        c.leave(s);
        s.world.FlushDestroyed();
        EXPECT_EQ(s.volumeProbe->Take(), (Events{"exit Mover"}));
        s.Steps(2);
        EXPECT_TRUE(s.volumeProbe->Take().empty());
    }
}

TEST(PhysicsTriggers, DestroyingTheVolumeTellsTheObjectInside) {
    TriggerScene s;
    s.MoveTo(0);
    s.Steps(1);
    s.moverProbe->Take();
    s.world.Destroy(s.volume);
    s.world.FlushDestroyed();
    EXPECT_EQ(s.moverProbe->Take(), (Events{"exit Volume"}));
}

TEST(PhysicsTriggers, NeedABodyOrAControllerOnOneSide) {
    TriggerScene s;
    GameObject& still = s.Box("Still", Vector3(0.5f, 0, 0), Vector3(0.2f, 0.2f, 0.2f));
    GameObject& player = s.world.CreateObject("Player");
    player.GetTransform().SetPosition(Vector3(-0.5f, 0, 0));
    player.AddComponent<CharacterController>();
    s.Steps(1);
    EXPECT_EQ(s.volumeProbe->Take(), (Events{"enter Player"}));
    still.GetTransform().SetPosition(Vector3(0.4f, 0, 0));  // a static collider never reports
    s.Steps(1);
    EXPECT_EQ(s.volumeProbe->Take(), (Events{"stay Player"}));
}

TEST(PhysicsTriggers, ReportsReachTheBodysObjectAndSkipDisabledComponents) {
    TriggerScene s;
    // A child collider of a dynamic body: the child and the body's root are told.
    GameObject& item = s.world.CreateObject("Item");
    item.GetTransform().SetPosition(Vector3(0, 0.5f, 0));
    auto* body = item.AddComponent<RigidBody>();
    body->SetUseGravity(false);
    auto* rootProbe = item.AddComponent<ReportProbe>();
    GameObject& handle = s.world.CreateObject("Handle");
    handle.GetTransform().SetParent(&item.GetTransform(), false);
    handle.AddComponent<BoxCollider>()->SetSize(Vector3(0.3f, 0.3f, 0.3f));
    auto* handleProbe = handle.AddComponent<ReportProbe>();
    auto* muted = handle.AddComponent<ReportProbe>();
    muted->SetEnabled(false);
    s.Steps(1);
    EXPECT_EQ(handleProbe->Take(), (Events{"enter Volume"}));
    EXPECT_EQ(rootProbe->Take(), (Events{"enter Volume"}));
    EXPECT_TRUE(muted->events.empty());
    EXPECT_EQ(s.volumeProbe->Take(), (Events{"enter Handle"}));
}

TEST(PhysicsTriggers, ReportsComeInCreationOrderAndChangesDuringThemAreSafe) {
    TriggerScene s;
    // Two more volumes; the mover is in all three. The second one deactivates the third
    // when told of the enter: the mover then hears nothing of the third, neither enter nor exit.
    struct Deactivator final : Component {
        GameObject* target = nullptr;
        void OnTriggerEnter(Collider&) override { target->SetActive(false); }
    };
    GameObject& second = s.Box("Second", Vector3::Zero(), Vector3(2, 2, 2));
    second.GetComponent<BoxCollider>()->SetTrigger(true);
    GameObject& third = s.Box("Third", Vector3::Zero(), Vector3(2, 2, 2));
    third.GetComponent<BoxCollider>()->SetTrigger(true);
    second.AddComponent<Deactivator>()->target = &third;
    s.MoveTo(0);
    s.Steps(1);
    EXPECT_EQ(s.moverProbe->Take(), (Events{"enter Volume", "enter Second"}));
}

}  // namespace
}  // namespace lantern::test
