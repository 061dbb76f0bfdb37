// Level_A's puzzle route in one process, in each of the three layouts: every lock, condition,
// combination, the thrown brick, the ladder, the board, the binoculars washed and looked
// through, both keypads, the dig, the fuse and the front door, up to the win panel; the hint
// line's next step follows every action. Then the layout across a Continue.

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/nav/nav_mesh_agent.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/button.h"
#include "game/ai/ai_logic.h"
#include "game/saving/i_save_system.h"
#include "game/scripting/code_lock.h"
#include "game/scripting/generate_sprite_code.h"
#include "game/scripting/random_spawn_items.h"
#include "game/services/service_locator.h"
#include "game/ui/continue_game.h"
#include "route_fixture.h"

namespace stillhouse::test {
namespace {

using lantern::Vector3;

/// What each layout puts where: the object to open before an item can be taken (empty: it
/// lies in the open).
struct Layout {
    const char* name;
    const char* knifeIn;
    const char* stickIn;
    const char* boardIn;
    const char* fuseIn;
};

const Layout kLayouts[] = {
    {"A", "Kitchen Drawer", "Broom Closet Door Leaf", "", "Pantry Door Leaf"},
    {"B", "Sideboard Drawer", "", "", "Bathroom Cabinet Door Leaf"},
    {"C", "Bathroom Cabinet Door Leaf", "", "Pantry Door Leaf", ""},
};

class LevelRoute : public RouteFixture, public ::testing::WithParamInterface<int> {
protected:
    void OpenIfNeeded(const char* container) {
        if (*container && !IsOpen(container)) Use(container);
    }

    /// Takes the item, which must then mark step `step` (the next step becomes the one after).
    void TakeMarking(const std::string& name, int step) {
        ASSERT_TRUE(Take(name)) << name;
        EXPECT_TRUE(StepDone(step)) << name;
    }

    bool StepDone(int step) const {
        return Hints()
            .Variations.at(static_cast<std::size_t>(Hints().variationIndex))
            .steps.at(static_cast<std::size_t>(step))
            .isDone;
    }

    /// Types the code of the sprite code `pictures` on the keypad named `prefix` (its panel
    /// open), clicking its keys with the mouse.
    void TypeCode(const std::string& prefix, const std::string& pictures) {
        const int code = Named(pictures)->GetComponent<GenerateSpriteCode>()->PinCode;
        ASSERT_GT(code, 999);
        // An entry begun before (a click on the panel's middle types a 5) is cleared first.
        for (int i = 0; i < 4; ++i) ASSERT_TRUE(ClickAt(prefix + " Keypad Del"));
        for (char digit : std::to_string(code))
            ASSERT_TRUE(ClickAt(prefix + " Keypad " + std::string(1, digit)));
        ASSERT_TRUE(ClickAt(prefix + " Keypad OK"));
    }

    void Press(const std::string& button) {
        lantern::Button* b = Named(button)->GetComponent<lantern::Button>();
        ASSERT_NE(b, nullptr) << button;
        InFrame([&] { b->Press(); });
    }

    void WalkForward(double seconds) {
        Input().Push(lantern::InputEvent::KeyDown(lantern::Key::W));
        Run(seconds);
        Input().Push(lantern::InputEvent::KeyUp(lantern::Key::W));
        Run(0.1);
    }

    float FeetY() { return Named("Player")->GetTransform().Position().y - 1.08f; }
};

TEST_P(LevelRoute, EscapesStepByStepWithTheHintLineFollowing) {
    const Layout& layout = kLayouts[GetParam()];
    ASSERT_TRUE(Open(GetParam()));
    Play();
    // The Host stays out of it: this is about the puzzles.
    world->Destroy(&world->FindObjectOfType<AILogic>()->GetGameObject());
    EXPECT_EQ(Hints().variationIndex, GetParam());
    EXPECT_EQ(Named("Layouts")->GetComponent<RandomSpawnItems>()->Chosen(), GetParam());
    EXPECT_EQ(NextStep(), 0);
    // The other layouts' items are gone: one knife in the house, in this layout's place.
    ASSERT_NE(Lying("Knife"), nullptr);
    EXPECT_EQ(Lying("Knife")->GetTransform().Parent()->GetGameObject().Name(),
              std::string("Knife Place ") + layout.name);

    // 1. The bedroom: the door is locked, the drawer waits for the wardrobe.
    EXPECT_TRUE(Use("Bedroom Door Leaf").IsLocked());
    EXPECT_TRUE(Use("Nightstand Drawer").IsLocked());
    EXPECT_TRUE(Use("Wardrobe Door Leaf").IsOpened());
    EXPECT_EQ(NextStep(), 1);
    EXPECT_TRUE(Use("Nightstand Drawer").IsOpened());
    TakeMarking("Key_Bedroom", 1);
    Select("Key_Bedroom");
    EXPECT_TRUE(Use("Bedroom Door Leaf").IsOpened());
    EXPECT_EQ(NextStep(), 3);
    EXPECT_EQ(Slot("Key_Bedroom"), -1) << "the key is used up";

    // 3. The knife, the stick, the brick; the brick thrown at the glass cabinet.
    OpenIfNeeded(layout.knifeIn);
    TakeMarking("Knife", 3);
    OpenIfNeeded(layout.stickIn);
    TakeMarking("Stick", 4);
    TakeMarking("Brick", 5);
    EXPECT_EQ(NextStep(), 6);
    StandAt({-7.3f, 0, -3.7f}, {-7.3f, 1.15f, -5.36f});
    Select("Brick");
    InFrame([&] { Bag().RemoveItem(Slot("Brick"), true); });
    Run(1.0);
    EXPECT_FALSE(Named("Glass Cabinet Pane")->GetComponent<lantern::Collider>()->IsEnabled())
        << "the pane breaks under the brick";
    EXPECT_TRUE(StepDone(6));
    TakeMarking("Whetstone", 7);
    ASSERT_TRUE(Combine("Whetstone", "Knife"));
    EXPECT_GE(Slot("SharpKnife"), 0);
    EXPECT_TRUE(StepDone(8));

    // 4. The hatch: the blunt knife will not do, the sharp one cuts the rope once.
    EXPECT_TRUE(Use("Attic Hatch").IsLocked());
    Select("SharpKnife");
    EXPECT_TRUE(Use("Attic Hatch").IsOpened());
    EXPECT_EQ(Slot("SharpKnife"), -1);
    EXPECT_TRUE(StepDone(9));
    Run(1.5);
    EXPECT_NEAR(Named("Attic Ladder")->GetTransform().Position().y, 3.0f, 0.01f)
        << "the ladder stands on the corridor floor";
    // Up the ladder: walking into it while looking up climbs into the attic.
    StandAt({-1.1f, 3.0f, 2.2f}, {-1.1f, 9.0f, 3.6f});
    WalkForward(3.0);
    EXPECT_GT(FeetY(), 5.95f) << "the player climbs onto the attic floor; at "
                              << Named("Player")->GetTransform().Position().x << ", "
                              << Named("Player")->GetTransform().Position().z;

    // The board across the gap, the binoculars beyond it.
    OpenIfNeeded(layout.boardIn);
    TakeMarking("Board", 10);
    Select("Board");
    EXPECT_TRUE(Use("Attic Gap Edge").IsOpened());
    EXPECT_TRUE(StepDone(11));
    Run(0.6);
    EXPECT_NEAR(Named("Place_Board")->GetTransform().LocalScale().x, 1.0f, 1e-4f);
    TakeMarking("Binoculars", 12);

    // 5. The tap: the binoculars held under the running water come out clean.
    Select("Binoculars");
    Tap(lantern::Key::F);
    ASSERT_NE(world->Find("Binocular View"), nullptr) << "F raises the binoculars";
    EXPECT_NE(world->Find("Binocular Dirt"), nullptr);
    EXPECT_TRUE(Use("Tap").IsOpened());
    StandAt({4.95f, 3.0f, -4.0f}, {5.6f, 3.84f, -4.0f});
    EXPECT_EQ(world->Find("Binocular Dirt"), nullptr) << "washed clean";
    EXPECT_TRUE(StepDone(13));

    // 6. The round window: the shed's sign through the clean binoculars.
    StandAt({3.9f, 6.0f, 4.05f}, {5.25f, 2.55f, 14.6f});
    EXPECT_TRUE(StepDone(14));
    Tap(lantern::Key::Mouse1);
    EXPECT_EQ(world->Find("Binocular View"), nullptr) << "the right button puts them down";
    // The same with the on-screen buttons (touch): the one beside the bar shows while the
    // binoculars are selected.
    Press("Binoculars Button");
    EXPECT_NE(world->Find("Binocular View"), nullptr);
    Press("Binocular Close Button");
    EXPECT_EQ(world->Find("Binocular View"), nullptr);

    // 7. The safe: the pictures' code on its keypad.
    EXPECT_TRUE(Use("Safe Door Leaf").IsLocked());
    StandAt({-1.0f, 0, 4.6f}, {-1.89f, 1.3f, 4.6f});
    Tap(lantern::Key::E);
    ASSERT_NE(world->Find("Safe Keypad Panel"), nullptr) << "using the keypad shows its panel";
    Run(0.5);
    Tap(lantern::Key::Mouse0);
    Run(0.5);
    ASSERT_NE(world->Find("Safe Keypad Panel"), nullptr) << "a click on the panel leaves it open";
    TypeCode("Safe", "Study Pictures");
    EXPECT_EQ(world->Find("Safe Keypad Panel"), nullptr) << "a right code closes the panel";
    EXPECT_TRUE(Use("Safe Door Leaf").IsOpened());
    TakeMarking("ShovelHead", 15);
    ASSERT_TRUE(Combine("Stick", "ShovelHead"));
    EXPECT_TRUE(StepDone(16));

    // 8. The planter: dug with the shovel, the front key shows.
    Select("Shovel");
    EXPECT_TRUE(Use("Planter Soil").IsOpened());
    EXPECT_TRUE(StepDone(17));
    ASSERT_TRUE(Take("Key_Front"));

    // 9. The basement: the shed's code, the fuse, the power, the cage.
    EXPECT_TRUE(Use("Basement Door Leaf").IsLocked());
    Use("Basement Keypad");
    TypeCode("Basement", "Shed Code Sign");
    EXPECT_TRUE(StepDone(18));
    EXPECT_TRUE(Use("Basement Door Leaf").IsOpened());
    OpenIfNeeded(layout.fuseIn);
    TakeMarking("Fuse", 19);
    EXPECT_TRUE(Use("Tool Cage Door Leaf").IsLocked()) << "no power, no lock";
    EXPECT_EQ(world->Find("Basement Lights"), nullptr);
    Select("Fuse");
    EXPECT_TRUE(Use("Fuse Box Leaf").IsOpened());
    EXPECT_TRUE(StepDone(20));
    EXPECT_NE(world->Find("Basement Lights"), nullptr) << "the lights come on";
    EXPECT_TRUE(Use("Tool Cage Door Leaf").IsOpened());
    TakeMarking("BoltCutters", 21);

    // 10. The front door: padlock and chain, then out.
    EXPECT_TRUE(Use("Front Door Leaf").IsLocked());
    Select("Key_Front");
    EXPECT_TRUE(Use("Padlock").IsOpened());
    EXPECT_TRUE(Use("Front Door Leaf").IsLocked()) << "the chain still holds it";
    Select("BoltCutters");
    EXPECT_TRUE(Use("Door Chain").IsOpened());
    EXPECT_TRUE(Use("Front Door Leaf").IsOpened());
    EXPECT_EQ(NextStep(), 24);
    StandAt({0, 0, -7.4f}, {0, 1.5f, -10});
    EXPECT_EQ(NextStep(), 25) << "every step done";
    EXPECT_NE(world->Find("Win"), nullptr) << "the win panel shows";
    EXPECT_EQ(world->GetTime().TimeScale(), 0.0f);
}

std::string LayoutName(const ::testing::TestParamInfo<int>& layout) {
    return std::string("Layout") + kLayouts[layout.param].name;
}

INSTANTIATE_TEST_SUITE_P(EveryLayout, LevelRoute, ::testing::Values(0, 1, 2), LayoutName);

using LevelLayout = RouteFixture;

TEST_F(LevelLayout,
       AContinueKeepsTheLayoutTheHintProgressAndTheCodesOfTheSavedGameAndAWinClearsTheSave) {
    using Ferrowin::SavingSystem::ISaveSystem;
    ASSERT_TRUE(Open(1));
    Play();
    world->Destroy(&world->FindObjectOfType<AILogic>()->GetGameObject());
    ASSERT_TRUE(Take("Brick"));
    Use("Wardrobe Door Leaf");
    EXPECT_EQ(NextStep(), 1);
    EXPECT_TRUE(Use("Tap").IsOpened());
    const int shedCode = Named("Shed Code Sign")->GetComponent<GenerateSpriteCode>()->PinCode;
    const int safeCode = Named("Study Pictures")->GetComponent<GenerateSpriteCode>()->PinCode;
    ISaveSystem* save = Halvory::ServiceLocator::ServiceLocator::Get<ISaveSystem>();
    ASSERT_NE(save, nullptr);
    InFrame([&] { save->Save(); });

    // A later run that would force another layout: Continue takes the saved one.
    ASSERT_TRUE(Open(2));
    auto* keep = Named("Menu")->GetComponent<ContinueGame>();
    ASSERT_TRUE(keep->HasSave());
    InFrame([&] { keep->Continue(); });
    Run(0.5);
    EXPECT_EQ(Named("Layouts")->GetComponent<SavedLayout>()->layout.Value, 1);
    EXPECT_EQ(Hints().variationIndex, 1);
    EXPECT_EQ(NextStep(), 1) << "the hint line goes on where the saved game was";
    EXPECT_TRUE(Hints().Variations[1].steps[5].isDone) << "the brick was taken";
    ASSERT_NE(Lying("Knife"), nullptr);
    EXPECT_EQ(Lying("Knife")->GetTransform().Parent()->GetGameObject().Name(), "Knife Place B");
    EXPECT_GE(Slot("Brick"), 0) << "the carried brick comes back into its slot";
    EXPECT_TRUE(IsOpen("Tap")) << "the tap runs as it did at the save";
    // The codes of the saved game, on the shed and the pictures and in their locks.
    EXPECT_EQ(Named("Shed Code Sign")->GetComponent<GenerateSpriteCode>()->PinCode, shedCode);
    EXPECT_EQ(Named("Study Pictures")->GetComponent<GenerateSpriteCode>()->PinCode, safeCode);
    EXPECT_EQ(Named("Basement Keypad Lock")->GetComponent<CodeLock>()->Password(),
              std::to_string(shedCode));
    EXPECT_EQ(Named("Safe Keypad Lock")->GetComponent<CodeLock>()->Password(),
              std::to_string(safeCode));
    EXPECT_EQ(Lying("Brick"), nullptr) << "and is not lying in the level again";

    keep = Named("Menu")->GetComponent<ContinueGame>();  // the reloaded level's
    InFrame([&] { keep->ClearSave(); });
    EXPECT_FALSE(keep->HasSave());
}

using LevelCabinet = RouteFixture;

TEST_F(LevelCabinet, ABrickThrownAtTheMiddleOfThePaneBreaksItFromNearByOrAcrossTheRoom) {
    // The pane's visible middle, as a player aims at it: straight on from near and far, and
    // from the side.
    const Vector3 pane{-7.3f, 1.2f, -5.36f};
    for (const Vector3& feet :
         {Vector3{-7.3f, 0, -4.2f}, Vector3{-7.3f, 0, -3.3f}, Vector3{-7.3f, 0, -2.6f},
          Vector3{-7.3f, 0, -1.9f}, Vector3{-5.6f, 0, -3.2f}}) {
        SCOPED_TRACE(testing::Message() << "thrown from (" << feet.x << ", " << feet.z << ")");
        ASSERT_TRUE(Open(0));
        Play();
        world->Destroy(&world->FindObjectOfType<AILogic>()->GetGameObject());
        ASSERT_TRUE(Take("Brick"));
        StandAt(feet, pane);
        Select("Brick");
        InFrame([&] { Bag().RemoveItem(Slot("Brick"), true); });  // a throw without aiming
        Run(1.5);
        EXPECT_FALSE(Named("Glass Cabinet Pane")->GetComponent<lantern::Collider>()->IsEnabled())
            << "the pane stays whole";
    }
}

TEST_F(LevelLayout, AContinueKeepsTheBrokenPaneTheRunningWaterAndTheHostWhereHeStoodOnHisRound) {
    using Ferrowin::SavingSystem::ISaveSystem;
    ASSERT_TRUE(Open(0));
    Play();
    const Vector3 pane{-7.3f, 1.2f, -5.36f};
    ASSERT_TRUE(Take("Brick"));
    StandAt({-7.3f, 0, -3.3f}, pane);
    Select("Brick");
    InFrame([&] { Bag().RemoveItem(Slot("Brick"), true); });
    Run(1.5);
    ASSERT_FALSE(Named("Glass Cabinet Pane")->GetComponent<lantern::Collider>()->IsEnabled());
    // The bedroom door unlocked: the bedroom joins the Host's round.
    Use("Wardrobe Door Leaf");
    Use("Nightstand Drawer");
    ASSERT_TRUE(Take("Key_Bedroom"));
    Select("Key_Bedroom");
    ASSERT_TRUE(Use("Bedroom Door Leaf").IsOpened());
    ASSERT_TRUE(Use("Tap").IsOpened());
    ASSERT_TRUE(Take("Binoculars"));
    // He stands in the kitchen when the game is saved.
    const Vector3 kitchen{5.6f, 0, -3.9f};
    ISaveSystem* save = Halvory::ServiceLocator::ServiceLocator::Get<ISaveSystem>();
    ASSERT_NE(save, nullptr);
    InFrame([&] {
        auto* host = world->FindObjectOfType<AILogic>();
        host->navMeshAgent->SetEnabled(false);
        host->GetTransform().SetPosition(kitchen);
        host->navMeshAgent->SetEnabled(true);
        save->Save();
    });

    ASSERT_TRUE(Open(0));
    auto* keep = Named("Menu")->GetComponent<ContinueGame>();
    InFrame([&] { keep->Continue(); });
    Run(0.5);
    lantern::GameObject* glass = Named("Glass Cabinet Pane");
    EXPECT_FALSE(glass->GetComponent<lantern::Collider>()->IsEnabled())
        << "the pane is whole again";
    EXPECT_FALSE(glass->GetComponent<lantern::MeshRenderer>()->IsEnabled());
    EXPECT_EQ(world->Find("Glass Cabinet Shards"), nullptr) << "no shards hang in the air";
    EXPECT_TRUE(IsOpen("Tap"));
    EXPECT_NE(world->Find("Tap Water"), nullptr) << "the water runs";
    auto* host = world->FindObjectOfType<AILogic>();
    EXPECT_LT(Vector3::Distance(host->GetTransform().Position(), kitchen), 0.3f)
        << "he waits where he stood";
    const auto& round = host->wayPoints;
    EXPECT_TRUE(std::any_of(round.begin(), round.end(), [](const auto& point) {
        return point && point->GetGameObject().Name() == "wp_bedroom";
    })) << "the bedroom is on his round";
    // He sets off from there, not from his spawn point in the back hall.
    Run(9.5);
    ASSERT_NE(host->CurrentMode(), AILogic::Mode::Off);
    EXPECT_LT(Vector3::Distance(host->GetTransform().Position(), kitchen), 0.5f);
    // The dirty binoculars held over the sink come out clean: the water runs for the wash too.
    Select("Binoculars");
    Tap(lantern::Key::F);
    StandAt({4.95f, 3.0f, -4.0f}, {5.6f, 3.84f, -4.0f});
    EXPECT_EQ(world->Find("Binocular Dirt"), nullptr) << "washed clean";
}

using LevelMenu = RouteFixture;

TEST_F(LevelMenu, ThePlayerStandsStillUnderTheMainMenuAndWalksOncePlayStarts) {
    ASSERT_TRUE(Open(0));
    lantern::Transform& body = Named("Player")->GetTransform();
    const Vector3 start = body.Position();
    const lantern::Quaternion facing = body.Rotation();
    // The menu's arrows are the walk keys too; the free cursor moves; a click is UseTake.
    Input().Push(lantern::InputEvent::KeyDown(lantern::Key::W));
    Input().Push(lantern::InputEvent::MouseMove({120, 40}));
    Run(1.0);
    Input().Push(lantern::InputEvent::KeyUp(lantern::Key::W));
    Tap(lantern::Key::Mouse0);
    EXPECT_LT(Vector3::Distance(body.Position(), start), 0.01f) << "he walked under the menu";
    EXPECT_GT(std::abs(lantern::Quaternion::Dot(body.Rotation(), facing)), 0.9999f) << "he turned";

    Play();
    Input().Push(lantern::InputEvent::KeyDown(lantern::Key::W));
    Run(1.0);
    Input().Push(lantern::InputEvent::KeyUp(lantern::Key::W));
    EXPECT_GT(Vector3::Distance(body.Position(), start), 0.5f) << "he walks once play starts";
}

}  // namespace
}  // namespace stillhouse::test
