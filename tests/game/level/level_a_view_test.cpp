// Level_A as a desktop player sees it: where play starts him looking, and the crosshair that
// tells him what the use button will reach.

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/physics/character_controller.h"
#include "engine/render/camera.h"
#include "engine/ui/image.h"
#include "game/player/fp_camera_look.h"
#include "game/ui/crosshair.h"
#include "level_world.h"
#include "support/temp_dir.h"

namespace {

using lantern::Vector3;
using stillhouse::level::LevelWorld;

// Poses the player in a loaded level and checks the camera's direction and the crosshair, both
// through its component and through its two images. StandAt goes before LookAt, because the
// direction is measured from the head's place at that moment. StandAt runs no frames; LookAt runs
// the few that let the crosshair react. The starting view is tested without either, with the
// camera look still on.
class LevelAView : public ::testing::Test {
protected:
    /// Puts the player's feet at `feet`.
    void StandAt(const Vector3& feet) {
        lantern::Transform& body = level.Player();
        auto* capsule = body.GetGameObject().GetComponent<lantern::CharacterController>();
        // The controller is off while the body is moved and takes over again at the new place. The
        // body's origin is 1.08 above the feet, so feet at y = 3 put it at 4.08.
        capsule->SetEnabled(false);
        body.SetPosition(feet + Vector3{0, 1.08f, 0});
        capsule->SetEnabled(true);
    }
    /// Turns the player's view onto `target` (the camera look off, so the view stays put).
    void LookAt(const Vector3& target) {
        lantern::Transform& body = level.Player();
        // It stays off for the rest of the test.
        if (auto* look =
                body.GetGameObject().GetComponent<Ferrowin::PlayerControls::FP_CameraLook>())
            look->SetEnabled(false);
        lantern::Transform& head = *body.Find("Head");
        const Vector3 to = target - head.Position();
        // The body only turns about the vertical, which keeps the capsule upright. A target
        // straight above the head would leave no heading, hence the small z offset in the ceiling
        // target below.
        body.SetRotation(lantern::Quaternion::LookRotation({to.x, 0, to.z}));
        // Set after the body, since turning the parent would carry the head along with it.
        head.SetRotation(lantern::Quaternion::LookRotation(to));
        level.Run(0.1);
    }
    // These look the object up on each call, as Load replaces the world, and give null if it is
    // missing.
    Crosshair* Aim() const { return level.Get<Crosshair>("Crosshair"); }
    lantern::Image* Dot() const { return level.Get<lantern::Image>("Crosshair Dot"); }
    lantern::Image* Ring() const { return level.Get<lantern::Image>("Crosshair Ring"); }

    lantern::test::TempDir data;
    LevelWorld level{STILLHOUSE_CONTENT_DIR, data.Path()};
};

TEST_F(LevelAView, PlayStartsThePlayerLookingIntoTheBedroomAtItsFurniture) {
    ASSERT_TRUE(level.Load());
    level.Run(1.0);
    ASSERT_TRUE(level.Play());
    level.Run(2.0);
    lantern::GameObject* camera = level.World().FindWithTag("MainCamera");
    ASSERT_NE(camera, nullptr);
    const Vector3 forward = camera->GetTransform().Forward();
    // Level or a little down onto the furniture: never up at the ceiling.
    EXPECT_LE(forward.y, 0.0f) << "the view starts pitched up (" << forward << ")";
    // The y of a unit forward vector is the sine of the pitch, so -0.26 is about 15 degrees down.
    EXPECT_GT(forward.y, -0.26f) << "the view starts looking at the floor (" << forward << ")";
    // What the bedroom's puzzle begins with is in the first view.
    const auto* lens = camera->GetComponent<lantern::Camera>();
    ASSERT_NE(lens, nullptr);
    for (const char* name : {"Wardrobe Door Leaf", "Nightstand Drawer", "Bed Cover"}) {
        lantern::GameObject* thing = level.Object(name);
        ASSERT_NE(thing, nullptr) << name;
        // The viewport runs from 0 to 1 across the view, so the limits keep a 5 % margin: y = 0.97
        // fails. A positive z is needed too, because a point behind the camera can also give x and
        // y in range.
        const Vector3 v = lens->WorldToViewportPoint(thing->GetTransform().Position());
        EXPECT_TRUE(v.z > 0 && v.x > 0.05f && v.x < 0.95f && v.y > 0.05f && v.y < 0.95f)
            << name << " is out of the first view (viewport " << v << ")";
    }
}

TEST_F(LevelAView, TheCrosshairShowsInPlayAndLightsUpOnlyOverSomethingUsable) {
    ASSERT_TRUE(level.Load());
    level.Run(0.5);
    ASSERT_NE(Aim(), nullptr);
    ASSERT_NE(Dot(), nullptr);
    ASSERT_NE(Ring(), nullptr);
    EXPECT_FALSE(Aim()->Shown()) << "a crosshair over the main menu";

    ASSERT_TRUE(level.Play());
    level.Run(0.2);
    lantern::GameObject* wardrobe = level.Object("Wardrobe Door Leaf");
    ASSERT_NE(wardrobe, nullptr);
    const Vector3 door = wardrobe->GetTransform().Position();
    // On the upper floor, 1.4 from the door along z and a little to one side.
    StandAt({door.x + 0.3f, 3, door.z - 1.4f});
    LookAt(wardrobe->GetTransform().Position());
    EXPECT_TRUE(Aim()->Shown());
    EXPECT_TRUE(Aim()->Hovering()) << "the view is on the wardrobe door";
    EXPECT_TRUE(Dot()->IsEnabled());
    EXPECT_TRUE(Ring()->IsEnabled());
    // A copy, kept to compare with the idle colour once the view has moved away.
    const lantern::Color hovered = Dot()->color;

    // The bare ceiling above the bed.
    LookAt(level.Player().Position() + Vector3{0, 5, 0.5f});
    // Over nothing usable the crosshair stays shown: the dot remains, fainter, and only the ring
    // goes.
    EXPECT_TRUE(Aim()->Shown());
    EXPECT_FALSE(Aim()->Hovering());
    EXPECT_TRUE(Dot()->IsEnabled());
    EXPECT_FALSE(Ring()->IsEnabled());
    EXPECT_NE(Dot()->color, hovered) << "the dot looks the same over nothing";
    EXPECT_LT(Dot()->color.a, hovered.a) << "the idle dot is not fainter";

    // The binocular view has its own centre.
    lantern::GameObject* binoculars = level.Object("Binocular View");
    ASSERT_NE(binoculars, nullptr);
    // Switched on directly, without the item or its key. The crosshair gets one frame to give way.
    binoculars->SetActive(true);
    level.Step();
    EXPECT_FALSE(Aim()->Shown());
    EXPECT_FALSE(Dot()->IsEnabled());
}

TEST_F(LevelAView, OnTouchThereIsNoCrosshair) {
    level.App().SetTouchControls(true);
    ASSERT_TRUE(level.Load());
    ASSERT_TRUE(level.Play());
    level.Run(0.5);
    // The component exists on touch as well, so the checks below prove it hidden rather than
    // absent.
    ASSERT_NE(Aim(), nullptr);
    EXPECT_FALSE(Aim()->Shown()) << "a tap uses what it lands on, not the centre";
    EXPECT_FALSE(Dot()->IsEnabled());
}

}  // namespace
