// The second half of Level_A's route played as a player plays it, in layout A: from the attic
// with the board laid, the player walks (the walk key, steering), climbs the ladder, looks at
// what he uses and presses E, raises the binoculars with F, types both codes by clicking the
// keypads' buttons with the mouse, and walks out of the front door. The first half is done
// directly (the route test plays it step by step).

#include <gmock/gmock.h>

#include <string>

#include "game/ai/ai_logic.h"
#include "game/player/fp_controller.h"
#include "game/scripting/generate_sprite_code.h"
#include "route_fixture.h"

namespace stillhouse::test {
namespace {

using lantern::Vector3;

class LevelPlayer : public RouteFixture {
protected:
    /// Walks into the ladder (north) looking up (or down) until he stands on the floor at
    /// `floorY`: up, the climb ends at the top and the walk key carries him on off the ladder
    /// onto the attic floor; true when he stands on it.
    bool Climb(float floorY, bool up) {
        LookAt(Feet() + Vector3{0, up ? 6.0f : -6.0f, 1.0f});
        Input().Push(lantern::InputEvent::KeyDown(lantern::Key::W));
        const auto* motor =
            Named("Player")->GetComponent<Ferrowin::PlayerControls::FP_Controller>();
        const auto there = [&] {
            return up ? Feet().y > floorY - 0.1f && !motor->IsClimbing() && motor->IsGrounded()
                      : Feet().y < floorY + 0.1f;
        };
        for (double t = 0; t < 6 && !there(); t += kDt) world->Step(kDt);
        Input().Push(lantern::InputEvent::KeyUp(lantern::Key::W));
        Run(0.5);
        return std::abs(Feet().y - floorY) < 0.15f;
    }

    void TypeCodeByClicking(const std::string& prefix, const std::string& pictures) {
        const int code = Named(pictures)->GetComponent<GenerateSpriteCode>()->PinCode;
        for (char digit : std::to_string(code))
            ASSERT_TRUE(ClickAt(prefix + " Keypad " + std::string(1, digit)));
        ASSERT_TRUE(ClickAt(prefix + " Keypad OK"));
        Run(0.3);
    }

    void FirstHalf() {
        Use("Wardrobe Door Leaf");
        Use("Nightstand Drawer");
        ASSERT_TRUE(Take("Key_Bedroom"));
        Select("Key_Bedroom");
        Use("Bedroom Door Leaf");
        Use("Kitchen Drawer");
        ASSERT_TRUE(Take("Knife"));
        Use("Broom Closet Door Leaf");
        ASSERT_TRUE(Take("Stick"));
        ASSERT_TRUE(Take("Brick"));
        StandAt({-7.3f, 0, -3.3f}, {-7.3f, 1.2f, -5.36f});
        Select("Brick");
        InFrame([&] { Bag().RemoveItem(Slot("Brick"), true); });
        Run(1.5);
        ASSERT_TRUE(Take("Whetstone"));
        ASSERT_TRUE(Combine("Whetstone", "Knife"));
        Select("SharpKnife");
        Use("Attic Hatch");
        Use("Pantry Door Leaf");
        ASSERT_TRUE(Take("Fuse"));
        ASSERT_TRUE(Take("Board"));
        Select("Board");
        ASSERT_TRUE(Use("Attic Gap Edge").IsOpened());
        Run(0.6);
        ASSERT_EQ(NextStep(), 12);
    }
};

TEST_F(LevelPlayer, WalksLooksAndClicksFromTheAtticToTheFrontDoor) {
    ASSERT_TRUE(Open(0));
    Play();
    world->Destroy(&world->FindObjectOfType<AILogic>()->GetGameObject());
    FirstHalf();

    // Across the board to the binoculars on the crate, and back to the hatch.
    PlaceAt({-2.2f, 6, 0});
    ASSERT_TRUE(WalkAlong("to the crate", {{-5.0f, 6, 0}, {-5.0f, 6, 1.6f}}));
    ASSERT_TRUE(UseByLooking("Binoculars"));
    ASSERT_GE(Slot("Binoculars"), 0);
    EXPECT_EQ(NextStep(), 13);
    ASSERT_TRUE(WalkAlong("back over the board", {{-5.0f, 6, 0}, {-2.2f, 6, 0}, {-1.1f, 6, 1.4f}}));
    // Down the ladder.
    ASSERT_TRUE(WalkAlong("onto the ladder", {{-1.1f, 6, 2.2f}}));
    ASSERT_TRUE(Climb(3.0f, false)) << "down the ladder; feet at " << Feet().y;

    // The upper bathroom: the tap on, the binoculars raised over the sink.
    ASSERT_TRUE(
        WalkAlong("to the bathroom",
                  {{-0.2f, 3, 1.4f}, {0.2f, 3, -5.3f}, {3.2f, 3, -5.3f}, {4.95f, 3, -4.0f}}));
    ASSERT_TRUE(UseByLooking("Tap"));
    ASSERT_TRUE(IsOpen("Tap"));
    Select("Binoculars");
    Tap(lantern::Key::F);
    ASSERT_NE(world->Find("Binocular View"), nullptr);
    LookAt(Named("Sink Drain")->GetTransform().Position());
    Run(0.3);
    EXPECT_EQ(world->Find("Binocular Dirt"), nullptr) << "washed clean";
    EXPECT_EQ(NextStep(), 14);
    Tap(lantern::Key::Mouse1);

    // Up the ladder to the round window: the shed roof's sign through the binoculars.
    ASSERT_TRUE(WalkAlong("to the ladder",
                          {{3.2f, 3, -5.3f}, {0.2f, 3, -5.3f}, {0.1f, 3, 2.4f}, {-1.1f, 3, 2.4f}}));
    ASSERT_TRUE(Climb(6.0f, true))
        << "up the ladder; feet at " << Feet().x << ", " << Feet().y << ", " << Feet().z;
    ASSERT_TRUE(WalkAlong("to the window", {{1.0f, 6, 3.7f}, {3.9f, 6, 4.0f}}));
    Tap(lantern::Key::F);
    LookAt(Named("Shed Code Sign")->GetTransform().Position());
    Run(0.5);
    EXPECT_EQ(NextStep(), 15) << "the window step";
    Tap(lantern::Key::Mouse1);

    // Down to the study: the safe's keypad, its code clicked, the shovel head.
    ASSERT_TRUE(
        WalkAlong("back to the hatch", {{1.0f, 6, 2.6f}, {-1.1f, 6, 1.4f}, {-1.1f, 6, 2.2f}}));
    ASSERT_TRUE(Climb(3.0f, false));
    ASSERT_TRUE(WalkAlong("downstairs", {{-0.2f, 3, 1.4f},
                                         {1.4f, 3, 0.4f},
                                         {1.4f, 0, -4.4f},
                                         {0.2f, 0, -3.0f},
                                         {-0.2f, 0, -1.0f},
                                         {-0.2f, 0, 1.0f},
                                         {-0.9f, 0, 4.6f}}));
    ASSERT_TRUE(UseByLooking("Safe Keypad"));
    ASSERT_NE(world->Find("Safe Keypad Panel"), nullptr) << "E on the keypad shows its panel";
    TypeCodeByClicking("Safe", "Study Pictures");
    EXPECT_EQ(world->Find("Safe Keypad Panel"), nullptr) << "a right code closes the panel";
    ASSERT_TRUE(UseByLooking("Safe Door Leaf"));
    ASSERT_TRUE(IsOpen("Safe Door Leaf"));
    // (the safe opens to the east: looked into from in front of it)
    ASSERT_TRUE(WalkAlong("in front of the safe", {{-0.6f, 0, 4.4f}, {-0.7f, 0, 3.8f}}));
    ASSERT_TRUE(UseByLooking("ShovelHead"));
    ASSERT_TRUE(Combine("Stick", "ShovelHead"));
    EXPECT_EQ(NextStep(), 17);

    // Out to the winter garden: the planter dug, the front key taken.
    // (round the desk's north side: the open safe door and the desk chair close the south)
    ASSERT_TRUE(WalkAlong("to the garden", {{-0.9f, 0, 5.4f},
                                            {1.4f, 0, 5.4f},
                                            {1.4f, 0, 5.05f},
                                            {3.2f, 0, 5.05f},
                                            {3.4f, 0, 7.2f},
                                            {-5, 0, 8.2f},
                                            {-5, 0, 10.2f}}));
    Select("Shovel");
    ASSERT_TRUE(UseByLooking("Planter Soil"));
    ASSERT_TRUE(UseByLooking("Key_Front"));
    EXPECT_GE(Slot("Key_Front"), 0);

    // Back in: the basement keypad by the hall's stairwell, the code clicked.
    ASSERT_TRUE(WalkAlong("to the hall", {{-5, 0, 8.2f},
                                          {3.4f, 0, 7.2f},
                                          {3.2f, 0, 5.05f},
                                          {1.4f, 0, 5.05f},
                                          {1.4f, 0, 2.0f},
                                          {-0.2f, 0, 1.0f},
                                          {-0.2f, 0, -1.0f},
                                          {0.2f, 0, -4.4f}}));
    ASSERT_TRUE(UseByLooking("Basement Keypad"));
    ASSERT_NE(world->Find("Basement Keypad Panel"), nullptr);
    TypeCodeByClicking("Basement", "Shed Code Sign");
    EXPECT_EQ(world->Find("Basement Keypad Panel"), nullptr);
    ASSERT_TRUE(WalkAlong("to the basement door", {{0.1f, 0, -5.32f}}));
    ASSERT_TRUE(UseByLooking("Basement Door Leaf"));
    ASSERT_TRUE(IsOpen("Basement Door Leaf"));
    // Down the stairs: the fuse in its box, the cage, the cutters.
    ASSERT_TRUE(WalkAlong("down to the basement", {{-1.32f, 0, -5.32f},
                                                   {-1.32f, 0, -4.6f},
                                                   {-1.32f, -3, 0.3f},
                                                   {1.0f, -3, -1.0f},
                                                   {3.5f, -3, -4.7f}}));
    Select("Fuse");
    ASSERT_TRUE(UseByLooking("Fuse Box Leaf"));
    EXPECT_NE(world->Find("Basement Lights"), nullptr) << "the lights come on";
    ASSERT_TRUE(
        WalkAlong("to the cage", {{4.2f, -3, -4.2f}, {3.5f, -3, -3.8f}, {3.5f, -3, -0.4f}}));
    ASSERT_TRUE(UseByLooking("Tool Cage Door Leaf"));
    ASSERT_TRUE(IsOpen("Tool Cage Door Leaf"));
    // (the wide cage door swings out over where he stood)
    ASSERT_TRUE(
        WalkAlong("to the opened cage", {{1.9f, -3, -1.7f}, {3.6f, -3, -1.7f}, {3.6f, -3, 0.3f}}));
    ASSERT_TRUE(UseByLooking("BoltCutters"));
    EXPECT_GE(Slot("BoltCutters"), 0);

    // Up and out: the padlock, the chain, the door, the yard.
    ASSERT_TRUE(WalkAlong("up from the basement", {{1.0f, -3, -1.0f},
                                                   {-1.32f, -3, 0.3f},
                                                   {-1.32f, 0, -4.6f},
                                                   {-1.32f, 0, -5.32f},
                                                   {0.1f, 0, -5.32f},
                                                   {0, 0, -4.8f}}));
    Select("Key_Front");
    ASSERT_TRUE(UseByLooking("Padlock"));
    Select("BoltCutters");
    ASSERT_TRUE(UseByLooking("Door Chain"));
    ASSERT_TRUE(UseByLooking("Front Door Leaf", {0.3f, 0, 0}));
    ASSERT_TRUE(IsOpen("Front Door Leaf"));
    ASSERT_TRUE(WalkAlong("out of the front door", {{0, 0, -6.5f}}));
    EXPECT_NE(world->Find("Win"), nullptr) << "the win panel shows";
    EXPECT_EQ(NextStep(), 25) << "every step done";
}

}  // namespace
}  // namespace stillhouse::test
