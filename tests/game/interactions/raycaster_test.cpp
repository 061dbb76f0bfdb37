// InteractionRaycaster: the desktop ray with its highlight and use button, and the touch tap.

#include <gmock/gmock.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/input/input_event.h"
#include "engine/input/input_system.h"
#include "engine/math/quaternion.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/pointer_event_data.h"
#include "game/interactions/hover_highlight.h"
#include "game/interactions/interaction_raycaster.h"
#include "game/player/fp_lookpad.h"
#include "game/player/register_player.h"
#include "interaction_fixture.h"
#include "support/log_capture.h"

namespace stillhouse::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Sets boxes in a circle around a fixed eye and checks what the raycaster highlights and uses as
// the view turns. Look changes the rotation and runs a frame, so the ray already sees the new
// direction; key events are only queued and take effect with the next step. Results are read from
// the hover materials on the renderers, the door states and the recorded events. The touch test
// raises the look pad's pointer event inside a frame instead of pressing keys.
constexpr float kDt = 0.05f;

/// An object 3 m from the eye in the direction `yaw` degrees (0: straight ahead), at eye height.
std::string Thing(const std::string& name, float yaw, const std::string& parts, float distance = 3,
                  const std::string& layer = "Default") {
    // The angle is measured from +z towards +x, the way the eye turns. A yaw of 30 at 3 m gives x
    // = 3 * 0.5 = 1.5 and z = 3 * 0.866 = 2.6.
    const float r = yaw * 3.14159265f / 180;
    return R"({"name": ")" + name + R"(", "layer": ")" + layer + R"(", "pos": [)" +
           std::to_string(distance * std::sin(r)) + ", 1, " +
           std::to_string(distance * std::cos(r)) +
           R"(], "scale": [0.5, 0.5, 0.5], "components": [{"type": "Lantern.BoxCollider"},
              {"type": "Lantern.MeshRenderer", "mesh": "Box", "materials": ["materials/Wood"]})" +
           parts + "]}";
}

// These parts are appended behind the renderer in Thing's component list, so each begins with a
// comma and they can be chained.
const std::string kDoor = R"(, {"type": "Ferrowin.Interactions.Interactable"})";
const std::string kGlow =
    R"(, {"type": "Ferrowin.Interactions.Effects.HoverHighlight", "_hoverMaterial": "materials/Glow"})";

class RaycasterTest : public InteractionFixture {
protected:
    RaycasterTest() {
        Ferrowin::RegisterGamePlayer();
        // The key bindings come from the game's own input map, so the tests press the keys the
        // game really uses.
        std::ifstream map(GameContentDir() / "input_map.json");
        WriteFile("input_map.json", std::string(std::istreambuf_iterator<char>(map), {}));
        // The file name becomes the material's name, which is what Glows compares with.
        WriteFile("materials/Glow.json", R"({"type": "Lantern.Material", "shader": "Glow"})");
        WriteFile("materials/Wood.json", R"({"type": "Lantern.Material"})");
        // The scenes refer to layers and tags by name, so "Items", "UI" and "MainCamera" have to
        // be declared here.
        WriteFile("project.json",
                  R"({"scenes": ["Test"], "layers": {"0": "Default", "5": "UI", "8": "Items"},
                                      "tags": ["Untagged", "MainCamera"]})");
    }

    // Each object covers one case: DoorA and DoorB are full interactables 30 degrees apart, Plain
    // only glows, Bare can only be used, Far stands at 6 m against a reach of 5, and Elsewhere is
    // near enough but on a layer the mask leaves out.
    bool LoadRoom() {
        return Load("[" + std::string(R"(
            {"id": "eye", "name": "Eye", "tag": "MainCamera", "pos": [0, 1, 0], "components": [{"type": "Lantern.Camera"}]},
            {"id": "player", "name": "Player", "components": [
              {"type": "Ferrowin.PlayerControls.FP_Input", "UseMobileInput": false},
              {"type": "Ferrowin.Interactions.InteractionRaycaster", "raycastOrigin": "eye", "input": "player",
               "raycastDistance": 5, "raycastMask": ["Default"]}]},)") +
                    Thing("DoorA", 0, kDoor + kGlow) + "," + Thing("DoorB", 30, kDoor + kGlow) +
                    "," + Thing("Plain", -30, kGlow) + "," + Thing("Bare", 60, kDoor) + "," +
                    Thing("Far", 90, kDoor + kGlow, 6) + "," +
                    Thing("Elsewhere", -60, kDoor + kGlow, 3, "Items") + "]");
    }

    /// Turns the eye to `yaw` degrees and runs one frame.
    void Look(float yaw) {
        Object("Eye")->GetTransform().SetRotation(lantern::Quaternion::Euler(0, yaw, 0));
        world->Step(kDt);
    }
    /// How many hover materials the object's renderer holds.
    int Glows(const std::string& name) {
        // Returns a count and not a yes or no, so that a highlight added twice shows up as 2.
        int n = 0;
        for (const auto& m : Get<lantern::MeshRenderer>(name).SharedMaterials())
            n += m->Name() == "Glow" ? 1 : 0;
        return n;
    }
    // Only queues the event; the key counts as down from the next step on.
    void Press(lantern::Key key) {
        lantern::InputSystem::Of(*world)->Push(lantern::InputEvent::KeyDown(key));
    }
    void Release(lantern::Key key) {
        lantern::InputSystem::Of(*world)->Push(lantern::InputEvent::KeyUp(key));
    }
    /// Presses and releases E on the current view (two frames).
    void UseButton() {
        // The release gets its own frame, so the key is up again before the next call and each
        // call makes exactly one new press.
        Press(lantern::Key::E);
        world->Step(kDt);
        Release(lantern::Key::E);
        world->Step(kDt);
    }
};

TEST_F(RaycasterTest, TheGlowFollowsTheViewOnceAtATime) {
    ASSERT_TRUE(LoadRoom());
    // Three frames on the same door must still give one glow. Adding the material on each frame of
    // hovering would give 3.
    for (int i = 0; i < 3; ++i) Look(0);
    EXPECT_EQ(Glows("DoorA"), 1);
    Look(15);  // between the two: nothing hit
    EXPECT_EQ(Glows("DoorA"), 0);
    Look(0);
    EXPECT_EQ(Glows("DoorA"), 1);
    // There is no empty frame between the two doors, so the old glow has to be removed in the same
    // step that adds the new one.
    Look(30);  // straight onto the next highlighted interactable
    EXPECT_EQ(Glows("DoorA"), 0);
    EXPECT_EQ(Glows("DoorB"), 1);
    Look(60);  // an interactable without a highlight
    EXPECT_EQ(Glows("DoorB"), 0);
    Look(0);
    EXPECT_EQ(Glows("DoorA"), 1);
    Look(-30);  // a highlighted object that is not interactable
    Look(0);    // and straight back: the glow moves with the view
    // Plain cannot be used, yet its glow has to be taken away like that of a door when the view
    // leaves it.
    EXPECT_EQ(Glows("Plain"), 0);
    EXPECT_EQ(Glows("DoorA"), 1);
}

TEST_F(RaycasterTest, TheUseButtonUsesWhatIsLookedAtUnlessTheInventoryButtonIsHeld) {
    ASSERT_TRUE(LoadRoom());
    Record("DoorA");
    Look(0);
    UseButton();
    EXPECT_TRUE(Door("DoorA").IsOpened());
    // Space stays down across the whole UseButton call that follows, and that press must leave the
    // door open.
    Press(lantern::Key::Space);
    world->Step(kDt);
    UseButton();
    EXPECT_TRUE(Door("DoorA").IsOpened());
    Release(lantern::Key::Space);
    world->Step(kDt);
    UseButton();
    EXPECT_FALSE(Door("DoorA").IsOpened());
    // Three presses but only two pairs of events: the one made with the inventory button held
    // leaves no trace.
    EXPECT_THAT(events, ElementsAre("DoorA.OnOpen", "DoorA.OnInteract", "DoorA.OnClose",
                                    "DoorA.OnInteract"));
    Look(-30);
    UseButton();  // highlighted, not interactable: nothing
    EXPECT_EQ(Glows("Plain"), 1);
}

TEST_F(RaycasterTest, TheOtherLeafOfAPairIsUsedAsTheDoorItStandsFor) {
    // DoorA holds the state; LeafB (the pair's other leaf) and LeafC (nothing set) link to it.
    ASSERT_TRUE(
        Load("[" + std::string(R"(
        {"id": "eye", "name": "Eye", "tag": "MainCamera", "pos": [0, 1, 0], "components": [{"type": "Lantern.Camera"}]},
        {"id": "player", "name": "Player", "components": [
          {"type": "Ferrowin.PlayerControls.FP_Input", "UseMobileInput": false},
          {"type": "Ferrowin.Interactions.InteractionRaycaster", "raycastOrigin": "eye", "input": "player",
           "raycastDistance": 5, "raycastMask": ["Default"]}]},
        {"id": "doorA", "name": "DoorA", "pos": [0, 1, 3], "scale": [0.5, 0.5, 0.5], "components": [
          {"type": "Lantern.BoxCollider"}, {"type": "Ferrowin.Interactions.Interactable"}]},)") +
             Thing("LeafB", 30,
                   R"(, {"type": "Ferrowin.Interactions.InteractableLink", "target": "doorA"})" +
                       kGlow) +
             "," + Thing("LeafC", -30, R"(, {"type": "Ferrowin.Interactions.InteractableLink"})") +
             "]"));
    Record("DoorA");
    // DoorA stands at 0 degrees, well off this line of sight. A use can reach it only through the
    // link on LeafB.
    Look(30);
    EXPECT_EQ(Glows("LeafB"), 1) << "the leaf looked at glows";
    UseButton();
    EXPECT_TRUE(Door("DoorA").IsOpened());
    // Pressing again on the leaf closes the door, so the link passes on each use and keeps no open
    // state of its own.
    UseButton();
    EXPECT_FALSE(Door("DoorA").IsOpened());
    EXPECT_THAT(events, ElementsAre("DoorA.OnOpen", "DoorA.OnInteract", "DoorA.OnClose",
                                    "DoorA.OnInteract"));
    lantern::test::LogCapture log;
    Look(-30);
    UseButton();
    // A link without a target reports the use as an error and changes nothing; DoorA stays closed.
    EXPECT_THAT(log.Errors(), ElementsAre("[InteractableLink.Interact] 'LeafC': no target to use"));
    EXPECT_FALSE(Door("DoorA").IsOpened());
}

TEST_F(RaycasterTest, APressMadeForAMenuOrWhilePausedUsesNothing) {
    // The room behind a full-screen panel, as the pause menu or an ad covers the game.
    ASSERT_TRUE(Load("[" + std::string(R"(
        {"id": "eye", "name": "Eye", "tag": "MainCamera", "pos": [0, 1, 0], "components": [{"type": "Lantern.Camera"}]},
        {"id": "player", "name": "Player", "components": [
          {"type": "Ferrowin.PlayerControls.FP_Input", "UseMobileInput": false},
          {"type": "Ferrowin.Interactions.InteractionRaycaster", "raycastOrigin": "eye", "input": "player",
           "raycastDistance": 5, "raycastMask": ["Default"]}]},
        {"name": "Canvas", "layer": "UI", "components": [{"type": "Lantern.RectTransform"}, {"type": "Lantern.Canvas"}],
         "children": [{"id": "panel", "name": "Panel", "layer": "UI", "components": [
           {"type": "Lantern.RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
           {"type": "Lantern.Image"}]}]},)") +
                     Thing("DoorA", 0, kDoor) + "]"));
    lantern::InputSystem& input = *lantern::InputSystem::Of(*world);
    // The panel's anchors stretch it over the whole screen, so the cursor in the middle is certain
    // to be on it.
    input.Push(lantern::InputEvent::MousePosition(input.ScreenSize() * 0.5f));
    Look(0);
    // The left mouse button serves both the UI and the use action, which is why the same click is
    // tried with and without the panel.
    auto click = [&] {
        Press(lantern::Key::Mouse0);
        world->Step(kDt);
        Release(lantern::Key::Mouse0);
        world->Step(kDt);
    };
    click();  // on the panel: the UI's click only
    EXPECT_FALSE(Door("DoorA").IsOpened());
    Object("Panel")->SetActive(false);
    click();  // nothing of the UI under the cursor: a use
    EXPECT_TRUE(Door("DoorA").IsOpened());

    // The door is open at this point, so a use that got through during the pause would show as a
    // closed door. Frames still run; only the time scale is 0.
    world->GetTime().SetTimeScale(0);
    UseButton();
    EXPECT_TRUE(Door("DoorA").IsOpened()) << "used while paused";
    world->GetTime().SetTimeScale(1);
    // One toggle closes the door. Had the press from the pause been kept for later, there would be
    // two and the door would be open again.
    UseButton();
    EXPECT_FALSE(Door("DoorA").IsOpened());
}

TEST_F(RaycasterTest, ObjectsBeyondTheDistanceOrOutsideTheMaskAreNeverPicked) {
    ASSERT_TRUE(LoadRoom());
    Record("Far");
    Record("Elsewhere");
    // Far fails on distance and Elsewhere on its layer, each looked at straight on, so aim cannot
    // be the reason for the miss.
    for (float yaw : {90.0f, -60.0f}) {
        Look(yaw);
        EXPECT_EQ(Get<Ferrowin::Interactions::InteractionRaycaster>("Player").HoveredInteractable(),
                  nullptr);
        UseButton();
    }
    // Neither count can be negative, so a sum of 0 means that both are 0.
    EXPECT_EQ(Glows("Far") + Glows("Elsewhere"), 0);
    EXPECT_THAT(events, IsEmpty());
}

TEST_F(RaycasterTest, OnTouchAShortPressOnTheLookPadUsesWhatIsUnderItAndALongOneDoesNot) {
    // The FP_Input in this scene has no "UseMobileInput" entry, unlike the other scenes, so the
    // touch controls are switched on here.
    app.SetTouchControls(true);
    ASSERT_TRUE(Load(R"([
        {"id": "eye", "name": "Eye", "tag": "MainCamera", "pos": [0, 1, 0], "components": [{"type": "Lantern.Camera"}]},
        {"name": "Pad", "components": [{"type": "Ferrowin.PlayerControls.FP_Lookpad"}]},
        {"id": "player", "name": "Player", "components": [
          {"type": "Ferrowin.PlayerControls.FP_Input"},
          {"type": "Ferrowin.Interactions.InteractionRaycaster", "raycastOrigin": "eye", "input": "player",
           "raycastDistance": 5, "raycastMask": ["Default"]}]},)" +
                     Thing("DoorA", 0, kDoor + kGlow) + "]"));
    Record("DoorA");
    world->Step(kDt);
    EXPECT_EQ(Glows("DoorA"), 0);  // no hover on touch
    auto& pad = Get<Ferrowin::PlayerControls::FP_Lookpad>("Pad");
    // The eye looks straight at DoorA, so the middle of the screen is a point on the door.
    const lantern::Vector2 centre = lantern::Camera::ScreenSize(*world) * 0.5f;
    lantern::PointerEventData tap;
    tap.pointerId = 0;
    tap.position = centre;
    // The 0.8 s press does nothing, 0.5 s opens the door and 0.3 s closes it, which accounts for
    // all four events below. The lambda may capture by reference because InFrame runs it before
    // returning.
    for (float held : {0.8f, 0.5f, 0.3f})
        InFrame([&] { pad.OnPointerUpEvent.Raise(tap, held); }, kDt);
    // Held for only 0.1 s, this would count as a tap, but the ray through the tapped point misses.
    // It shows that the position of the touch decides and not the centre of the view.
    tap.position = centre + lantern::Vector2(400, 0);  // beside the door
    InFrame([&] { pad.OnPointerUpEvent.Raise(tap, 0.1f); }, kDt);
    // 0.8 s is a look drag; exactly the threshold is still a tap.
    EXPECT_THAT(events, ElementsAre("DoorA.OnOpen", "DoorA.OnInteract", "DoorA.OnClose",
                                    "DoorA.OnInteract"));
}

}  // namespace
}  // namespace stillhouse::test
