// Motion, spawning and lifetime components: the two-second carry, jumps and drifts, copied
// axes, pushes, copies of templates, delayed destruction, layer changes, material swaps, the
// random item layout with its hint variation, and the binoculars.

#include <gmock/gmock.h>

#include <algorithm>
#include <set>

#include "engine/anim/animation.h"
#include "engine/anim/playable_director.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "game/language/hint_manager.h"
#include "game/scripting/binoculars.h"
#include "game/scripting/move_object_to.h"
#include "game/scripting/object_looks.h"
#include "game/scripting/object_motion.h"
#include "game/scripting/random_spawn_items.h"
#include "game/scripting/spawn_and_lifetime.h"
#include "scripting_fixture.h"

namespace stillhouse::test {
namespace {

using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Runs components that move, create, destroy, relayer and recolour objects, then reads the result
// from transforms, bodies, renderers and the log. Most tests load a scene, step once, call
// operations inside a frame and let a set time pass. The layout tests instead rewrite the scene
// file and restart the world with a chosen seed, so that a random choice can be repeated. Times
// and tolerances are worked out for this step, so a change of it affects many of the limits below.
constexpr float kDt = 0.02f;

class MotionTest : public ScriptingFixture {};

// The distance is the target's x. What is covered differs from it when two seconds are too short
// to arrive.
struct CarryCase {
    float distance;
    float covered;  ///< after the 2 s
};

class MoveObjectToTest : public MotionTest, public ::testing::WithParamInterface<CarryCase> {};

// While carried, the body is kinematic, and the test uses that flag to see when physics gets it
// back. The carry lasts its full time even if the target is reached early.
TEST_P(MoveObjectToTest, CarriesForTwoSecondsThenHandsTheBodyBackToPhysics) {
    const CarryCase c = GetParam();
    ASSERT_TRUE(Load(R"([
      {"id": "crate", "name": "Crate", "components": [{"type": "Lantern.BoxCollider"},
        {"type": "Lantern.RigidBody", "useGravity": false}]},
      {"name": "Mover", "components": [{"type": "MoveObjectTo", "objectToMove": "crate",
        "targetPosition": [)" +
                     std::to_string(c.distance) + R"(, 0, 0], "targetRotation": [0, 90, 0]}]}])"));
    world->Step(kDt);
    InFrame([&] { Get<MoveObjectTo>("Mover").MoveToTarget(); }, kDt);
    auto& body = Get<lantern::RigidBody>("Crate");
    const lantern::Transform& crate = Object("Crate")->GetTransform();
    // Starts at 1 because the frame that began the carry counts as well.
    int frames = 1;
    // The limit of 200 frames, 4 s, ends the loop if the body is never released.
    while (body.IsKinematic() && frames < 200) {
        world->Step(kDt);
        ++frames;
    }
    // About 2 s of frames, then physics has it again where it got to.
    EXPECT_NEAR(frames * kDt, 2.0, 0.03);
    EXPECT_NEAR(crate.Position().x, c.covered, 0.15);
    // 5 degrees a second.
    EXPECT_NEAR(crate.EulerAngles().y, 10, 0.15);
    const auto infos = log.Infos();
    EXPECT_EQ(std::count(infos.begin(), infos.end(), "?"), 1);
    // At 0.02 s a frame, two seconds are 100 frames. About one "!" is logged per frame, while the
    // "?" appears once for the whole carry.
    EXPECT_NEAR(std::count(infos.begin(), infos.end(), "!"), 101, 1);
}

// The speed is 5 units a second. A target 20 away is thus left half way at 10, and one 1 away is
// reached after about 0.2 s and held there.
INSTANTIATE_TEST_SUITE_P(Distances, MoveObjectToTest,
                         ::testing::Values(CarryCase{20, 10}, CarryCase{1, 1}));

// Five objects share one scene because none of them affects another, apart from the follower and
// its leader.
TEST_F(MotionTest, JumpDriftAndCopiedAxes) {
    ASSERT_TRUE(Load(R"([
      {"name": "Jumper", "components": [{"type": "MoveObject", "targetPosition": [1, 2, 3], "targetRotation": [0, 45, 0]}]},
      {"name": "Drifter", "components": [{"type": "MovingObject", "direction": [0, 0, 10], "speed": 2}]},
      {"name": "Still", "components": [{"type": "MovingObject", "direction": [0, 0, 0.000001], "speed": 2}]},
      {"id": "leader", "name": "Leader", "pos": [4, 5, 6], "rot": [0, 30, 0]},
      {"name": "Follower", "pos": [0, 1, 0], "components": [{"type": "CopyTransformTarget", "target": "leader"}]}])"));
    InFrame(
        [&] {
            Get<MoveObject>("Jumper").MoveToTarget();
            Get<MovingObject>("Drifter").Move(true);
            Get<MovingObject>("Still").Move(true);
        },
        kDt);
    Run(1.0, kDt);
    // The second that follows with movement off must add nothing to the drift.
    InFrame([&] { Get<MovingObject>("Drifter").Move(false); }, kDt);
    Run(1.0, kDt);
    EXPECT_EQ(Object("Jumper")->GetTransform().Position(), lantern::Vector3(1, 2, 3));
    EXPECT_NEAR(Object("Jumper")->GetTransform().EulerAngles().y, 45, 0.01);
    // The direction has length 10, yet one second at speed 2 covers 2 units and not 20, so only
    // its direction counts. The tolerance allows for a frame or so at either end, 0.04 units each.
    EXPECT_NEAR(Object("Drifter")->GetTransform().Position().z, 2.0, 0.05);
    // A direction of length 0.000001 counts as none. Scaled up to full length, it would have moved
    // the object about 2 units.
    EXPECT_EQ(Object("Still")->GetTransform().Position(), lantern::Vector3::Zero());
    const lantern::Transform& follower = Object("Follower")->GetTransform();
    // X and z come from the leader, while y stays at the follower's own 1. The leader's turn of 30
    // degrees is not copied, as the next check shows.
    EXPECT_EQ(follower.Position(), lantern::Vector3(4, 1, 6));
    EXPECT_NEAR(follower.EulerAngles().y, 0, 0.01);
}

// Gravity and angular drag are off, so the pushes alone decide the speeds.
TEST_F(MotionTest, AddForcePushesAndSpinsTheBody) {
    ASSERT_TRUE(Load(R"([
      {"name": "Ball", "components": [{"type": "Lantern.SphereCollider"},
        {"type": "Lantern.RigidBody", "mass": 2, "useGravity": false, "angularDrag": 0},
        {"type": "AddForce", "force": 10, "direction": [1, 0, 0], "forceRotate": 1, "directionRotate": [0, 1, 0]}]}])"));
    world->Step(kDt);
    InFrame([&] { Get<AddForce>("Ball").StartAddForce(); }, kDt);
    auto& body = Get<lantern::RigidBody>("Ball");
    EXPECT_NEAR(body.Velocity().x, 5, 0.01);  // 10 N·s on 2 kg
    // Just a lower limit, since the exact spin depends on the sphere's moment of inertia.
    EXPECT_GT(body.AngularVelocity().y, 0.5f);
}

// Covers a delay of zero, a delay counted from a call and a delay counted from the moment a copy
// is spawned.
TEST_F(MotionTest, SpawnCopiesTheTemplateAndDestroyersWaitTheirDelay) {
    // The copy carries its own destroyer, so it must go one second after it was spawned, without a
    // further call.
    WriteFile("templates/Ball.json", R"({"template": {"name": "Ball", "components": [
        {"type": "DestroyStart", "delay": 1}]}})");
    ASSERT_TRUE(Load(R"([
      {"name": "Spawner", "components": [{"type": "SpawnPrefab", "prefab": "templates/Ball", "position": [0, 3, 0],
        "rotation": [0, 90, 0]}]},
      {"name": "Empty Spawner", "components": [{"type": "SpawnPrefab"}]},
      {"name": "Now", "components": [{"type": "DestroyStart", "delay": 0}]},
      {"name": "Later", "components": [{"type": "DestroyMethod", "delay": 0.5}]}])"));
    world->Step(kDt);
    // A delay of 0 removes the object within its first step.
    EXPECT_EQ(Object("Now"), nullptr);
    InFrame(
        [&] {
            Get<SpawnPrefab>("Spawner").Spawn();
            Get<SpawnPrefab>("Empty Spawner").Spawn();
            Get<DestroyMethod>("Later").StartDestroy();
        },
        kDt);
    lantern::GameObject* ball = world->Find("Ball");
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->GetTransform().Position(), lantern::Vector3(0, 3, 0));
    // A spawner without a prefab logs an error and creates nothing. The other calls in the same
    // frame still take effect.
    EXPECT_THAT(log.Errors(), ElementsAre(HasSubstr("'Empty Spawner' has no prefab")));
    // Just past the half second of Later, while the ball still has nearly half of its second left.
    Run(0.52, kDt);
    EXPECT_EQ(Object("Later"), nullptr);
    EXPECT_NE(world->Find("Ball"), nullptr);
    Run(0.6, kDt);
    // Searched for by name again, because the pointer taken above must not be used once the object
    // is destroyed.
    EXPECT_EQ(world->Find("Ball"), nullptr);
}

// One component changes the layer when its object starts, the other when its object is switched
// on. That is why Drop is inactive at first.
TEST_F(MotionTest, LayersChangeForAWhileAndTapsGoOff) {
    ASSERT_TRUE(Load(R"([
      {"name": "Splash", "components": [{"type": "ChangeLayerOnStart", "delay": 1}]},
      {"name": "Drop", "active": false, "components": [{"type": "ChangeLayerOnEnable", "delay": 1}]},
      {"name": "Kitchen Tap", "tag": "Tap"}, {"name": "Bath Tap", "tag": "Tap"},
      {"name": "Switcher", "components": [{"type": "TapObjectDisabler"}]}])"));
    // Layer numbers are looked up by name, so the test does not depend on their order in the
    // project.
    const int water = world->NameToLayer("Water"), items = world->NameToLayer("Items");
    world->Step(kDt);
    InFrame([&] { Object("Drop")->SetActive(true); }, kDt);
    EXPECT_EQ(Object("Splash")->Layer(), water);
    EXPECT_EQ(Object("Drop")->Layer(), items);
    // Drop changed one frame after Splash. The extra 0.04 s beyond the delay lets both of them
    // end.
    Run(1.04, kDt);
    EXPECT_EQ(Object("Splash")->Layer(), 0);
    EXPECT_EQ(Object("Drop")->Layer(), 0);
    // The taps are found by their tag. Their names differ and the switcher has no reference to
    // them.
    InFrame([&] { Get<TapObjectDisabler>("Switcher").TapObjectDisable(); }, kDt);
    EXPECT_FALSE(Object("Kitchen Tap")->ActiveSelf());
    EXPECT_FALSE(Object("Bath Tap")->ActiveSelf());
}

// Four unrelated components share one scene and one frame. The materials differ in colour, which
// is how the checks tell them apart.
TEST_F(MotionTest, MaterialSwapFieldOfViewBoardAndTimeline) {
    WriteFile("materials/Dirty.json", R"({"type": "Lantern.Material", "color": [0.3, 0.3, 0.3]})");
    WriteFile("materials/Clean.json", R"({"type": "Lantern.Material", "color": [1, 1, 1]})");
    WriteFile("materials/Other.json", R"({"type": "Lantern.Material", "color": [1, 0, 0]})");
    WriteFile("anim/Cut.json", R"({"name": "Cut", "length": 4, "tracks": []})");
    ASSERT_TRUE(Load(R"([
      {"name": "Window", "components": [{"type": "Lantern.MeshRenderer", "materials": ["materials/Other", "materials/Dirty"]}]},
      {"name": "Mirror", "components": [{"type": "Lantern.MeshRenderer", "materials": ["materials/Dirty"]}]},
      {"name": "Cleaner", "components": [{"type": "ChangeMaterial", "_CurrentMaterial": "materials/Dirty",
        "_NewMaterial": "materials/Clean"}]},
      {"name": "Eye", "components": [{"type": "Lantern.Camera"}, {"type": "ChangeFieldOfView"}]},
      {"name": "Place_Board"},
      {"name": "Board", "components": [{"type": "BoardPlaceEnable"}]},
      {"id": "cut", "name": "Cut", "components": [{"type": "Lantern.PlayableDirector", "playableAsset": "anim/Cut"}]},
      {"name": "Skip", "components": [{"type": "TimelineController", "timeline": "cut"}]}])"));
    world->Step(kDt);
    InFrame(
        [&] {
            // Called through the registered operation, found by its name, instead of through the
            // C++ method.
            lantern::TypeOf<ChangeMaterial>()
                .FindOperation("SetNewMaterial")
                ->Call(Get<ChangeMaterial>("Cleaner"));
            // Despite its name, this sets the camera's field of view, as the check below shows.
            Get<ChangeFieldOfView>("Eye").ChangeFocusDistance(30);
            // Switched off in the same frame, so that the call on the next line has something to
            // turn back on.
            Object("Place_Board")->SetActive(false);
            Get<BoardPlaceEnable>("Board").PlaceBoardEnable();
            Get<TimelineController>("Skip").JumpToEnd();
        },
        kDt);
    const auto& window = Get<lantern::MeshRenderer>("Window").SharedMaterials();
    ASSERT_EQ(window.size(), 2u);
    // Slots are replaced one by one: the window's first slot holds another material and keeps it,
    // and its second changes from dirty to clean.
    EXPECT_EQ(window[0]->color, lantern::Color(1, 0, 0));
    EXPECT_EQ(window[1]->color, lantern::Color(1, 1, 1));
    // The cleaner names no renderer, so both the window and the mirror change because of the
    // material they use.
    EXPECT_EQ(Get<lantern::MeshRenderer>("Mirror").SharedMaterials()[0]->color,
              lantern::Color(1, 1, 1));
    EXPECT_EQ(Get<lantern::Camera>("Eye").fieldOfView, 30);
    EXPECT_TRUE(Object("Place_Board")->ActiveSelf());
    EXPECT_THAT(log.Infos(), ::testing::Contains("BOOOOOOOOOOOOOOOOAAAAAAARD"));
    // The clip is 4 s long. After the frame the time is still exactly 4, so the jump does not wrap
    // round to the start.
    EXPECT_DOUBLE_EQ(Get<lantern::PlayableDirector>("Cut").Time(), 4);
}

class LayoutTest : public ScriptingFixture {
protected:
    // Writes the scene with three fixed layouts and as many hint variations as asked for, then
    // restarts the world on it. A number other than 3 makes the two lists disagree. The world is
    // replaced, so pointers and references from before the call must not be used afterwards.
    bool LoadLayouts(std::uint64_t seed, int hintVariations) {
        std::string variations;
        for (int i = 0; i < hintVariations; ++i)
            variations += std::string(i ? "," : "") + R"({"name": "V)" + std::to_string(i) +
                          R"(", "steps": []})";
        WriteFile("scenes/Test.json", R"({"objects": [
          {"id": "hints", "name": "Hints", "components": [{"type": "HintManager", "Variations": [)" +
                                          variations + R"(]}]},
          {"id": "keyA", "name": "Key A"}, {"id": "keyB", "name": "Key B"}, {"id": "keyC", "name": "Key C"},
          {"id": "both", "name": "Hammer"},
          {"name": "Layouts", "components": [{"type": "RandomSpawnItems", "scriptHintManager": "hints",
            "Variations": [{"name": "A", "Items": ["keyA", "both"]}, {"name": "B", "Items": ["keyB"]},
                           {"name": "C", "Items": ["keyC", "both"]}]}]}]})");
        return RestartWithSeed(seed);
    }
};

// Before the choice, every item is hidden. Afterwards the chosen layout's key is shown, and the
// items of the other layouts are destroyed, not just hidden.
TEST_F(LayoutTest, OneLayoutStaysTheOthersGoAndTheHintsFollowIt) {
    std::set<int> chosen;
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        ASSERT_TRUE(LoadLayouts(seed, 3));
        world->Step(kDt);
        // The scene file does not mark the items as inactive, so it is the component that hides
        // them in the first step.
        for (const char* name : {"Key A", "Key B", "Key C", "Hammer"})
            EXPECT_FALSE(Object(name)->ActiveSelf());
        InFrame([&] { Get<RandomSpawnItems>("Layouts").RandomVariation(); }, kDt);
        const int a = Get<RandomSpawnItems>("Layouts").Chosen();
        chosen.insert(a);
        // The hints must describe the layout that was chosen, so the manager gets the same index.
        EXPECT_EQ(Get<HintManager>("Hints").variationIndex, a);
        const char* keys[] = {"Key A", "Key B", "Key C"};
        for (int i = 0; i < 3; ++i) {
            lantern::GameObject* key = Object(keys[i]);
            if (i == a) {
                ASSERT_NE(key, nullptr);
                EXPECT_TRUE(key->ActiveSelf());
            } else {
                // A null result means that the object is gone. A merely hidden key would still be
                // found, as the check before the choice shows.
                EXPECT_EQ(key, nullptr) << "layout " << a << " left " << keys[i];
            }
        }
        // Listed in A and C: whichever is chosen, another layout lists it too, so it goes.
        EXPECT_EQ(Object("Hammer"), nullptr);
        EXPECT_THAT(log.Errors(), ::testing::IsEmpty());
        // The same seed chooses the same layout.
        ASSERT_TRUE(LoadLayouts(seed, 3));
        world->Step(kDt);
        InFrame([&] { Get<RandomSpawnItems>("Layouts").RandomVariation(); }, kDt);
        EXPECT_EQ(Get<RandomSpawnItems>("Layouts").Chosen(), a);
    }
    // Twelve seeds must reach all three layouts, otherwise the checks above would have left one of
    // them untried.
    EXPECT_EQ(chosen.size(), 3u);
}

// Three layouts meet four hint variations. The mismatch is logged once, and the choice goes ahead.
TEST_F(LayoutTest, AHintManagerWithMoreVariationsIsAnErrorButTheChoiceIsMade) {
    ASSERT_TRUE(LoadLayouts(3, 4));
    world->Step(kDt);
    InFrame([&] { Get<RandomSpawnItems>("Layouts").RandomVariation(); }, kDt);
    EXPECT_THAT(log.Errors(),
                ElementsAre(HasSubstr("has 3 layouts but its hint manager has 4 variations")));
    EXPECT_GE(Get<RandomSpawnItems>("Layouts").Chosen(), 0);
}

class BinocularsTest : public ScriptingFixture {};

// Cleaning needs the head inside the trigger, the target in the middle of the view and the water
// on. The head stands in the box from the start, and the test adds the other two in turn.
TEST_F(BinocularsTest, CleanOnceWhenTheHeadLooksAtTheTargetWithTheWaterOn) {
    WriteFile("anim/Clean.json", R"({"name": "CleanBinocular", "length": 1, "tracks": []})");
    ASSERT_TRUE(Load(std::string("[") + kReporter + R"(,
      {"id": "cam", "name": "Main Camera", "components": [{"type": "Lantern.Camera"}]},
      {"id": "target", "name": "Bird", "pos": [0, 0, 10]},
      {"id": "glasses", "name": "Binoculars", "components": [{"type": "Lantern.Animation", "clips": ["anim/Clean"]}]},
      {"name": "Head", "tag": "Head", "components": [{"type": "Lantern.SphereCollider", "radius": 0.2},
        {"type": "Lantern.RigidBody", "isKinematic": true}]},
      {"name": "Window Spot", "components": [{"type": "Lantern.BoxCollider", "size": [2, 2, 2], "isTrigger": true},
        {"type": "WashBinoculars", "mainCamera": "cam", "target": "target", "binoculars": "glasses",
         "OnClean": [)" +
                     Say("clean") + R"(]},
        {"type": "CloseBinoculars", "onCloseEvent": [)" +
                     Say("closed") + R"(]}]}])"));
    auto& wash = Get<WashBinoculars>("Window Spot");
    lantern::Transform& camera = Object("Main Camera")->GetTransform();
    // The target is then exactly on the line behind the camera, where a bare projection would also
    // put it at the centre of the picture. Being in front has to be tested as well.
    camera.SetEulerAngles({0, 180, 0});  // looking away: the target is behind
    Run(0.2, kDt);
    EXPECT_FALSE(wash.IsClean());
    camera.SetEulerAngles({0, 0, 0});
    Run(0.2, kDt);  // water off
    EXPECT_FALSE(wash.IsClean());
    InFrame([&] { wash.Water(true); }, kDt);
    Run(0.2, kDt);
    EXPECT_TRUE(wash.IsClean());
    // The clip is known by the name inside the file, not by the file's name. It lasts 1 s and at
    // most about 0.2 s have passed, so it is still playing.
    EXPECT_TRUE(Get<lantern::Animation>("Binoculars").IsPlaying("CleanBinocular"));
    // The conditions held for many frames, but the event is reported once.
    EXPECT_THAT(Said(), ElementsAre("clean"));
    const auto infos = log.Infos();
    EXPECT_EQ(std::count(infos.begin(), infos.end(), "Target is in the center of the camera"), 1);
    auto* input = lantern::InputSystem::Of(*world);
    // Each key goes down in one frame and up in the next, so the four presses stay separate.
    for (lantern::Key key :
         {lantern::Key::E, lantern::Key::Space, lantern::Key::Mouse1, lantern::Key::Q}) {
        input->Push(lantern::InputEvent::KeyDown(key));
        world->Step(kDt);
        input->Push(lantern::InputEvent::KeyUp(key));
        world->Step(kDt);
    }
    // Four presses close three times, so one of these keys does not close. Unlike cleaning,
    // closing may repeat.
    EXPECT_THAT(Said(), ElementsAre("clean", "closed", "closed", "closed"));
}

}  // namespace
}  // namespace stillhouse::test
