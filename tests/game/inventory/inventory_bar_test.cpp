// The inventory bar through the real input path: presses select and show the item's name, the
// wheel and the four keys, drags that move, combine or do nothing, throws by release, by holding
// (the aimed throw with its arc) and by a right click, the full-inventory message, the saved
// selection and the per-item use button.

#include "game/inventory/dynamic_button.h"
#include "game/inventory/inventory_message_controller.h"
#include "game/inventory/trajectory_renderer.h"
#include "game/player/player_types.h"

#include "engine/input/input_event.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/line_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/styled_text.h"
#include "support/inventory_fixture.h"

#include <gmock/gmock.h>

namespace stillhouse::test {
namespace {

using Ferrowin::InventorySystem::ItemUI;
using lantern::InputEvent;
using lantern::Key;
using lantern::Vector2;
using testing::ElementsAre;
using testing::HasSubstr;

/// The slots' centres on the 1920 x 1080 screen (the fixture's bar sits at y 140).
Vector2 SlotAt(int slot) { return {795.0f + 110.0f * static_cast<float>(slot), 140.0f}; }
/// A point above the bar, outside it.
constexpr Vector2 kAbove{960, 600};

class InventoryBarTest : public InventoryFixture {
protected:
    /// Four items in the slots (Knife, Whetstone, Stick, Brick) unless `fill` is false.
    void LoadBar(bool fill = true, const std::string& extraObjects = "",
                 const std::string& barExtra = "") {
        const std::string items = LevelItem("Knife1", "Knife", "[1, 0, 2]") + "," +
                                  LevelItem("Whetstone1", "Whetstone", "[2, 0, 2]") + "," +
                                  LevelItem("Stick1", "Stick", "[3, 0, 2]") + "," +
                                  LevelItem("Brick1", "Brick", "[4, 0, 2]") + "," +
                                  LevelItem("ShovelHead1", "ShovelHead", "[5, 0, 2]") +
                                  (extraObjects.empty() ? "" : "," + extraObjects);
        ASSERT_TRUE(Load(Scene(items, "", "", barExtra)));
        if (fill) {
            for (const char* name : {"Knife1", "Whetstone1", "Stick1", "Brick1"})
                Inv().AddItem(&ItemOn(name));
        }
        Run(2.5);  // the pick-up names have gone
    }

    void Push(const InputEvent& event) { Input().Push(event); }
    void Frame() { world->Step(kDt); }

    /// The left button down at a point, a frame, then up (the pointer stays put).
    void Click(Vector2 at, int button = 0) {
        Push(InputEvent::MousePosition(at));
        Frame();
        Push(InputEvent::KeyDown(lantern::MouseButtonKey(button)));
        Frame();
        Push(InputEvent::KeyUp(lantern::MouseButtonKey(button)));
        Frame();
    }
    /// Press at `from`, move to `to` in steps, hold `holdSeconds` there, release.
    void Drag(Vector2 from, Vector2 to, float holdSeconds = 0) {
        Push(InputEvent::MousePosition(from));
        Frame();
        Push(InputEvent::KeyDown(Key::Mouse0));
        Frame();
        for (int i = 1; i <= 4; ++i) {
            Push(InputEvent::MousePosition(from + (to - from) * (static_cast<float>(i) / 4.0f)));
            Frame();
        }
        Run(holdSeconds);
        Push(InputEvent::KeyUp(Key::Mouse0));
        Frame();
    }
    void Tap(Key key) {
        Push(InputEvent::KeyDown(key));
        Frame();
        Push(InputEvent::KeyUp(key));
        Frame();
    }
    void Scroll(float notches) {
        Push(InputEvent::MouseWheel({0, notches}));
        Frame();
    }

    std::string Message() { return Get<lantern::StyledText>("Message").text; }
    lantern::Color FrameColor(int slot) {
        return Get<lantern::Image>("Cell" + std::to_string(slot)).color;
    }
};

const lantern::Color kSelected(1, 0.8f, 0.2f, 1);
const lantern::Color kNormal(0.3f, 0.3f, 0.3f, 1);

TEST_F(InventoryBarTest, PressingASlotSelectsItAndShowsTheTranslatedNameForTwoSeconds) {
    LoadBar();
    Click(SlotAt(1));
    EXPECT_EQ(Bar().SelectedSlot(), 1);
    EXPECT_EQ(Bar().SelectedItemId(), "Whetstone");
    EXPECT_EQ(FrameColor(1), kSelected);
    EXPECT_EQ(FrameColor(0), kNormal);
    EXPECT_EQ(Message(), "Точильный камень");
    Run(1.9);
    EXPECT_EQ(Message(), "Точильный камень");
    Run(0.2);
    EXPECT_EQ(Message(), "");

    // A second message replaces the first and counts its full time from the second call.
    Click(SlotAt(0));
    Run(1.5);
    Click(SlotAt(1));
    EXPECT_EQ(Message(), "Точильный камень");
    Run(1.8);
    EXPECT_EQ(Message(), "Точильный камень");
    Run(0.3);
    EXPECT_EQ(Message(), "");

    // An empty slot clears the line at once.
    Inv().RemoveItem(3, false);
    Click(SlotAt(0));
    Click(SlotAt(3));
    EXPECT_EQ(Bar().SelectedItemId(), "");
    EXPECT_EQ(Message(), "");
}

TEST_F(InventoryBarTest, TheWheelWrapsAroundAndTheFourKeysSelect) {
    LoadBar();
    Tap(Key::Alpha4);
    EXPECT_EQ(Bar().SelectedSlot(), 3);
    Scroll(-1);  // down: the next slot, past the last one the first
    EXPECT_EQ(Bar().SelectedSlot(), 0);
    Scroll(1);
    EXPECT_EQ(Bar().SelectedSlot(), 3);
    Scroll(0.05f);
    EXPECT_EQ(Bar().SelectedSlot(), 3);
    Tap(Key::Alpha2);
    EXPECT_EQ(Bar().SelectedSlot(), 1);
    EXPECT_EQ(FrameColor(1), kSelected);
    EXPECT_EQ(FrameColor(3), kNormal);
}

TEST_F(InventoryBarTest, DraggingOntoAnEmptySlotMovesAndOntoAnItemWithoutARowDoesNothing) {
    LoadBar();
    Inv().RemoveItem(3, false);
    Drag(SlotAt(1), SlotAt(3));
    EXPECT_THAT(Slots(), ElementsAre("Knife", "", "Stick", "Whetstone"));
    EXPECT_EQ(Bar().SelectedSlot(), 3);
    EXPECT_EQ(Bar().Items()[3]->ItemID(), "Whetstone");
    EXPECT_EQ(Bar().Items()[1]->ItemID(), "");
    EXPECT_EQ(Get<lantern::Image>("Slot1").color, lantern::Color(0, 0, 0, 0));

    Drag(SlotAt(2), SlotAt(0));  // Stick onto Knife: no row
    EXPECT_THAT(Slots(), ElementsAre("Knife", "", "Stick", "Whetstone"));
    EXPECT_EQ(Bar().SelectedSlot(), 2);
    // Every slot widget is back in place and the drag copies are gone.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Bar().Items()[static_cast<std::size_t>(i)]->GetTransform().LocalPosition(),
                  lantern::Vector3::Zero());
        EXPECT_EQ(Bar().Items()[static_cast<std::size_t>(i)]->PreviewImage(), nullptr);
    }

    Drag(SlotAt(3), SlotAt(0));  // Whetstone onto Knife: a SharpKnife in the lowest free slot
    EXPECT_THAT(Slots(), ElementsAre("SharpKnife", "", "Stick", ""));
}

TEST_F(InventoryBarTest, ReleasingOutsideTheBarThrowsAndHoldingThereFirstAimsWithTheArc) {
    LoadBar(true, "", R"(, "_throwTrajectory": "arc")");
    // Forward is +z from 1.5 m: the Brick (mass 2, aiming power 1.5) and the Stick (mass 1).
    auto& line = Get<lantern::LineRenderer>("Arc");
    int begins = 0, ends = 0;
    Bar().OnBeginAiming.Add([&](lantern::PointerEventData&) { ++begins; });
    Bar().OnEndAiming.Add([&](lantern::PointerEventData&) { ++ends; });

    Drag(SlotAt(3), kAbove, 0.5f);  // released before the 1 s countdown ran out: a normal throw
    EXPECT_THAT(Slots(), ElementsAre("Knife", "Whetstone", "Stick", ""));
    EXPECT_NEAR(ItemOn("Brick1").ItemRigidBody()->Velocity().z, 3.0f * 1 / 2, 0.2f);
    EXPECT_EQ(begins, 0);

    Drag(SlotAt(2), kAbove,
         1.5f);  // held: the arc shows, the release throws with the aiming powers
    EXPECT_THAT(Slots(), ElementsAre("Knife", "Whetstone", "", ""));
    EXPECT_NEAR(ItemOn("Stick1").ItemRigidBody()->Velocity().z, 6.0f, 0.2f);
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(line.IsEnabled());
    EXPECT_GT(line.PositionCount(), 2);
    EXPECT_FALSE(Bar().IsAiming());
}

TEST_F(InventoryBarTest, TheArcShowsWhileAimingAndFollowsTheOrigin) {
    LoadBar(true, "", R"(, "_throwTrajectory": "arc")");
    auto& line = Get<lantern::LineRenderer>("Arc");
    Click(SlotAt(3));
    Push(InputEvent::MousePosition(SlotAt(3)));
    Frame();
    Push(InputEvent::KeyDown(Key::Mouse0));
    Frame();
    Push(InputEvent::MousePosition(kAbove));
    Frame();
    Run(1.2);
    ASSERT_TRUE(Bar().IsAiming());
    EXPECT_TRUE(line.IsEnabled());
    const lantern::Vector3 before = line.GetPosition(1);
    Object("ThrowRoot")->GetTransform().SetRotation(lantern::Quaternion::Euler(0, 90, 0));
    Frame();
    const lantern::Vector3 after = line.GetPosition(1);
    EXPECT_GT(before.z - before.x, 0.1f);  // along +z first, then along +x
    EXPECT_GT(after.x - after.z, 0.1f);
    Push(InputEvent::KeyUp(Key::Mouse0));
    Frame();
    EXPECT_FALSE(line.IsEnabled());
}

TEST_F(InventoryBarTest, ARightClickThrowsAtOnceWithTheNormalPowers) {
    LoadBar();
    Click(SlotAt(0), 1);
    EXPECT_THAT(Slots(), ElementsAre("", "Whetstone", "Stick", "Brick"));
    EXPECT_NEAR(ItemOn("Knife1").ItemRigidBody()->Velocity().z, 3.0f, 0.2f);
    EXPECT_TRUE(ItemOn("Knife1").GetGameObject().ActiveSelf());
}

TEST_F(InventoryBarTest, AFullInventoryShowsItsMessageTranslatedForTwoSeconds) {
    LoadBar();
    EXPECT_FALSE(Inv().AddItem(&ItemOn("ShovelHead1")));
    EXPECT_EQ(Message(), "Недостаточно места в инвентаре");
    Run(2.1);
    EXPECT_EQ(Message(), "");
}

TEST_F(InventoryBarTest, TheSavedSelectionIsSelectedAgainAfterAReload) {
    LoadBar();
    Tap(Key::Alpha3);
    Saver().Save();
    Tap(Key::Alpha1);
    Saver().Load();
    Run(0.1);
    EXPECT_EQ(Bar().SelectedSlot(), 2);
    EXPECT_EQ(Bar().SelectedItemId(), "Stick");
    EXPECT_EQ(FrameColor(2), kSelected);
    EXPECT_EQ(FrameColor(0), kNormal);
}

TEST_F(InventoryBarTest, OnTouchTheKeysAndWheelDoNothingAndAFingerHeldAboveTheBarAimsAndThrows) {
    Ferrowin::RegisterPlayerTypes();
    app.SetTouchControls(true);  // the bar's input reads it as UseMobileInput
    LoadBar(true, R"({"id": "input", "name": "Input", "components": [
        {"type": "Ferrowin.PlayerControls.FP_Input"}]})",
            R"(, "input": "input", "_throwTrajectory": "arc")");
    Tap(Key::Alpha3);
    Scroll(-1);
    EXPECT_EQ(Bar().SelectedSlot(), 0);

    int begins = 0;
    Bar().OnBeginAiming.Add([&](lantern::PointerEventData&) { ++begins; });
    Push(InputEvent::FingerDown(0, SlotAt(2)));  // the Stick
    Frame();
    EXPECT_EQ(Bar().SelectedSlot(), 2);
    for (int i = 1; i <= 4; ++i) {
        Push(InputEvent::FingerMove(
            0, SlotAt(2) + (kAbove - SlotAt(2)) * (static_cast<float>(i) / 4.0f)));
        Frame();
    }
    Run(1.2);
    EXPECT_EQ(begins, 1);
    EXPECT_TRUE(Get<lantern::LineRenderer>("Arc").IsEnabled());
    Push(InputEvent::FingerUp(0, kAbove));
    Frame();
    EXPECT_THAT(Slots(), ElementsAre("Knife", "Whetstone", "", "Brick"));
    EXPECT_NEAR(ItemOn("Stick1").ItemRigidBody()->Velocity().z, 6.0f, 0.2f);  // aimed powers
    EXPECT_FALSE(Get<lantern::LineRenderer>("Arc").IsEnabled());
}

TEST_F(InventoryBarTest, OpenItemFiresTheUseEventOfTheSelectedItemsRowAndShowsItsButton) {
    const std::string buttons = R"({"id": "knifeButton", "name": "KnifeButton", "active": false},
        {"id": "stickButton", "name": "StickButton"},
        {"id": "uses", "name": "Uses", "components": [{"type": "Lantern.DebugLog"},
          {"type": "Ferrowin.InventorySystem.DynamicButton", "scriptInventoryUI": "player", "dynamicButton": [
            {"nameItem": "Knife", "buttonMobile": "knifeButton",
             "OnUse": [{"target": "uses", "component": "Lantern.DebugLog", "call": "Log", "arg": "knife used"}]},
            {"nameItem": "Stick", "buttonPC": "stickButton", "buttonMobile": "stickButton",
             "OnUse": [{"target": "uses", "component": "Lantern.DebugLog", "call": "Log", "arg": "stick used"}]}]}]})";
    LoadBar(true, buttons, R"(, "scriptDynamicButton": "uses")");
    lantern::test::LogCapture log;
    Click(SlotAt(0));  // the Knife: its row's button shows, the other row's buttons go
    EXPECT_TRUE(Object("KnifeButton")->ActiveSelf());
    EXPECT_FALSE(Object("StickButton")->ActiveSelf());
    Tap(Key::F);
    EXPECT_THAT(log.Infos(), ElementsAre(HasSubstr("knife used")));
    log.Clear();
    Click(SlotAt(2));  // the Stick
    EXPECT_FALSE(Object("KnifeButton")->ActiveSelf());
    EXPECT_TRUE(Object("StickButton")->ActiveSelf());
    Tap(Key::F);
    EXPECT_THAT(log.Infos(), ElementsAre(HasSubstr("stick used")));
    log.Clear();
    Click(SlotAt(1));  // the Whetstone has no row: F does nothing
    Tap(Key::F);
    EXPECT_THAT(log.Infos(), ElementsAre());
}

}  // namespace
}  // namespace stillhouse::test
