// Pointer dispatch: the order of notifications for presses, clicks and drags, mouse buttons
// and fingers, what lies under a point, and what lets the pointer through.

#include <gmock/gmock.h>

#include <algorithm>
#include <ostream>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/pointer_event_dispatcher.h"
#include "ui_fixture.h"

namespace lantern::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using PointerDispatch = UiTest;

bool HitsInclude(const std::vector<RaycastResult>& hits, const GameObject& object) {
    return std::any_of(hits.begin(), hits.end(),
                       [&](const RaycastResult& h) { return h.gameObject.Get() == &object; });
}

// An inventory bar with two slots: Bar (100..500 x 50..150), SlotA (120..220), SlotB (300..400).
class SlotDrag : public PointerDispatch, public ::testing::WithParamInterface<int> {
protected:
    SlotDrag()
        : bar(MakeImage("Bar", {100, 50}, {400, 100})),
          slotA(MakeRecorded("SlotA", {20, 20}, {100, 60}, &bar)),
          slotB(MakeRecorded("SlotB", {200, 20}, {100, 60}, &bar)) {}

    int Id() const { return GetParam(); }
    // Mouse (-1) or finger (0): the same gesture.
    void Down(Vector2 at) {
        if (Id() < 0) {
            MouseTo(at);
            TakeReceived();  // the mouse hovers before it presses
            MouseDown();
        } else {
            Frame({InputEvent::FingerDown(Id(), at)});
        }
    }
    void Move(Vector2 to) {
        Frame({Id() < 0 ? InputEvent::MousePosition(to) : InputEvent::FingerMove(Id(), to)});
    }
    void Up(Vector2 at) {
        Frame({Id() < 0 ? InputEvent::KeyUp(Key::Mouse0) : InputEvent::FingerUp(Id(), at)});
    }

    RectTransform& bar;
    RectTransform& slotA;
    RectTransform& slotB;
};

TEST_P(SlotDrag, FromOneSlotOntoAnotherGivesTheNotificationsInOrderAndTheBarIsUnderThePointer) {
    const std::string id = "(" + std::to_string(Id()) + ")";
    Down({150, 100});
    Move({170, 100});  // 20 px: past the 10 px drag threshold, still over SlotA
    Move({350, 100});  // over SlotB
    EXPECT_TRUE(HitsInclude(ui->RaycastAll({350, 100}), bar.GetGameObject()));
    EXPECT_TRUE(HitsInclude(ui->RaycastAll({350, 100}), slotB.GetGameObject()));
    EXPECT_FALSE(HitsInclude(ui->RaycastAll({350, 300}), bar.GetGameObject()));  // above the bar
    Up({350, 100});

    std::vector<std::string> expected = {
        "SlotA.PointerDown", "SlotA.BeginDrag",    "SlotA.Drag",
        "SlotA.PointerExit", "SlotB.PointerEnter", "SlotA.Drag",
        "SlotA.PointerUp",   "SlotB.Drop",         "SlotA.EndDrag"};
    if (Id() >= 0) {
        expected.insert(expected.begin(), "SlotA.PointerEnter");  // a finger enters as it touches
        expected.push_back("SlotB.PointerExit");                  // and leaves as it lifts
    }
    for (auto& e : expected) e += id;
    EXPECT_EQ(TakeReceived(), expected);
}

INSTANTIATE_TEST_SUITE_P(MouseAndFinger, SlotDrag, ::testing::Values(kMouseLeftId, 0),
                         [](const auto& p) {
                             return p.param < 0 ? std::string("Mouse") : std::string("Finger");
                         });

TEST_F(PointerDispatch, RaycastAllListsEveryTargetUnderThePointTopmostFirst) {
    RectTransform& panel = MakeImage("Panel", {0, 0}, {400, 400});
    RectTransform& icon = MakeImage("Icon", {50, 50}, {100, 100}, &panel);
    MakeImage("Cover", {0, 0}, {200, 200});  // a later sibling of Panel: drawn over it
    ui->Refresh();
    auto hits = ui->RaycastAll({100, 100});
    std::vector<std::string> names;
    for (const auto& h : hits) names.push_back(h.gameObject->Name());
    EXPECT_THAT(names, ElementsAre("Cover", "Icon", "Panel"));

    icon.GetGameObject().GetComponent<Image>()->raycastTarget = false;
    panel.GetTransform().SetAsLastSibling();
    names.clear();
    for (const auto& h : ui->RaycastAll({100, 100})) names.push_back(h.gameObject->Name());
    EXPECT_THAT(names, ElementsAre("Panel", "Cover"));
}

TEST_F(PointerDispatch, TheRightButtonIsPointerMinusTwoAndClicksOnlyWhatItPressed) {
    RectTransform& slot = MakeRecorded("Slot", {100, 100}, {100, 100});
    auto* button = slot.GetGameObject().AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    MouseTo({150, 150});
    TakeReceived();
    MouseDown(1);
    MouseUp(1);
    EXPECT_THAT(TakeReceived(),
                ElementsAre("Slot.PointerDown(-2)", "Slot.PointerUp(-2)", "Slot.PointerClick(-2)"));
    EXPECT_EQ(clicks, 0);  // buttons answer the left button only
    MouseDown(0);
    MouseTo({500, 500});  // dragged off and released elsewhere: no click
    MouseUp(0);
    EXPECT_THAT(TakeReceived(),
                ElementsAre("Slot.PointerDown(-1)", "Slot.PointerExit(-1)", "Slot.BeginDrag(-1)",
                            "Slot.Drag(-1)", "Slot.PointerUp(-1)", "Slot.EndDrag(-1)"));
    ClickAt({150, 150});
    EXPECT_EQ(clicks, 1);
}

struct GroupCase {
    const char* name;
    bool blocksRaycasts;
    bool raycastTarget;
    const char* receiver;
};
void PrintTo(const GroupCase& c, std::ostream* out) { *out << c.name; }

class PassThrough : public UiTest, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(PassThrough, AnOverlayThatDoesNotBlockLetsThePointerReachWhatLiesUnder) {
    MakeRecorded("Below", {100, 100}, {200, 200});
    RectTransform& overlay = MakeRecorded("Overlay", {0, 0}, {800, 600});
    RectTransform& inner = MakeRecorded("Inner", {150, 150}, {50, 50}, &overlay);
    auto* group = overlay.GetGameObject().AddComponent<CanvasGroup>();
    group->blocksRaycasts = GetParam().blocksRaycasts;
    overlay.GetGameObject().GetComponent<Image>()->raycastTarget = GetParam().raycastTarget;
    inner.GetGameObject().GetComponent<Image>()->raycastTarget = GetParam().raycastTarget;
    MouseTo({175, 175});
    TakeReceived();
    MouseDown();
    EXPECT_THAT(TakeReceived(), ElementsAre(std::string(GetParam().receiver) + ".PointerDown(-1)"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PassThrough,
    ::testing::Values(GroupCase{"BlockingGroup", true, true, "Inner"},
                      GroupCase{"GroupThatLetsRaysThrough", false, true, "Below"},
                      GroupCase{"ImagesThatAreNoTargets", true, false, "Below"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(PointerDispatch, NestedGroupsMultiplyAlphaAndAnyNonBlockingOneLetsRaysThrough) {
    RectTransform& outer = MakeImage("Outer", {0, 0}, {400, 400});
    RectTransform& inner = MakeImage("Inner", {0, 0}, {100, 100}, &outer);
    auto* a = outer.GetGameObject().AddComponent<CanvasGroup>();
    auto* b = inner.GetGameObject().AddComponent<CanvasGroup>();
    a->alpha = 0.5f;
    b->alpha = 0.5f;
    a->blocksRaycasts = false;
    ui->Refresh();
    EXPECT_FLOAT_EQ(inner.GetGameObject().GetComponent<Image>()->DrawColor().a, 0.25f);
    EXPECT_TRUE(ui->RaycastAll({50, 50}).empty());
    b->ignoreParentGroups = true;
    EXPECT_FLOAT_EQ(inner.GetGameObject().GetComponent<Image>()->DrawColor().a, 0.5f);
    EXPECT_TRUE(HitsInclude(ui->RaycastAll({50, 50}), inner.GetGameObject()));
}

TEST_F(PointerDispatch, FingersArePointersOfTheirOwnWithTheirOwnPresses) {
    MakeRecorded("Left", {0, 0}, {200, 200});
    MakeRecorded("Right", {400, 0}, {200, 200});
    Frame({InputEvent::FingerDown(0, {100, 100}), InputEvent::FingerDown(1, {500, 100})});
    Frame({InputEvent::FingerUp(1, {500, 100})});
    Frame({InputEvent::FingerUp(0, {100, 100})});
    EXPECT_THAT(TakeReceived(),
                ElementsAre("Left.PointerEnter(0)", "Left.PointerDown(0)", "Right.PointerEnter(1)",
                            "Right.PointerDown(1)", "Right.PointerUp(1)", "Right.PointerClick(1)",
                            "Right.PointerExit(1)", "Left.PointerUp(0)", "Left.PointerClick(0)",
                            "Left.PointerExit(0)"));
    EXPECT_EQ(ui->Pointer(0), nullptr);  // a lifted finger has no record
}

TEST_F(PointerDispatch, ThePressTakesTheNearestHandlerUpTheParentsAndTheHeldTimeCounts) {
    RectTransform& card = MakeRecorded("Card", {100, 100}, {300, 300});
    MakeImage("Picture", {10, 10}, {50, 50}, &card);  // no handlers of its own
    MouseTo({130, 130});
    EXPECT_THAT(TakeReceived(), ElementsAre("Card.PointerEnter(-1)"));
    MouseDown();
    Frame();
    Frame();
    EXPECT_NEAR(ui->Pointer(kMouseLeftId)->heldTime, 0.2f, 1e-5);
    EXPECT_EQ(ui->Pointer(kMouseLeftId)->pointerPress.Get(), &card.GetGameObject());
    EXPECT_EQ(ui->Pointer(kMouseLeftId)->rawPointerPress->Name(), "Picture");
    MouseUp();
    EXPECT_THAT(TakeReceived(),
                ElementsAre("Card.PointerDown(-1)", "Card.PointerUp(-1)", "Card.PointerClick(-1)"));
}

TEST_F(PointerDispatch, TheDispatcherPassesEachKindToItsCallbacksAndTheUsedMarkIsPerEvent) {
    RectTransform& pad = MakeImage("Pad", {0, 0}, {400, 400});
    auto* dispatcher = pad.GetGameObject().AddComponent<PointerEventDispatcher>();
    std::vector<std::string> calls;
    dispatcher->AddListener(PointerEventKind::PointerDown, [&](PointerEventData& e) {
        calls.push_back(std::string("down used ") + (e.IsUsed() ? "yes" : "no"));
        e.Use();
    });
    const auto second =
        dispatcher->AddListener(PointerEventKind::PointerDown, [&](PointerEventData& e) {
            calls.push_back(std::string("second used ") + (e.IsUsed() ? "yes" : "no"));
        });
    dispatcher->AddListener(PointerEventKind::Drag, [&](PointerEventData& e) {
        calls.push_back("drag at " + std::to_string(int(e.position.x)) +
                        (e.IsUsed() ? " used" : ""));
    });
    dispatcher->AddListener(PointerEventKind::PointerUp,
                            [&](PointerEventData&) { calls.push_back("up"); });
    Frame({InputEvent::FingerDown(3, {100, 100})});
    dispatcher->RemoveListener(PointerEventKind::PointerDown, second);
    Frame({InputEvent::FingerMove(3, {130, 100})});
    Frame({InputEvent::FingerUp(3, {130, 100})});
    EXPECT_THAT(calls, ElementsAre("down used no", "second used yes", "drag at 130", "up"));
}

TEST_F(PointerDispatch, ALockedCursorIsOffTheUi) {
    MakeRecorded("Panel", {0, 0}, {800, 600});
    input->SetCursorLock(CursorLockMode::Locked);
    MouseTo({100, 100});
    MouseDown();
    MouseUp();
    EXPECT_THAT(TakeReceived(), IsEmpty());
    input->SetCursorLock(CursorLockMode::None);
    MouseTo({100, 100});
    EXPECT_THAT(TakeReceived(), ElementsAre("Panel.PointerEnter(-1)"));
    EXPECT_TRUE(ui->IsPointerOverUi());
}

TEST_F(PointerDispatch, TheMouseHoversWhatMovesUnderItWithoutMoving) {
    RectTransform& popup = MakeRecorded("Popup", {0, 0}, {100, 100});
    popup.GetGameObject().SetActive(false);
    MouseTo({50, 50});
    EXPECT_THAT(TakeReceived(), IsEmpty());
    popup.GetGameObject().SetActive(true);
    Frame();
    EXPECT_THAT(TakeReceived(), ElementsAre("Popup.PointerEnter(-1)"));
    popup.SetAnchoredPosition({300, 300});
    Frame();
    EXPECT_THAT(TakeReceived(), ElementsAre("Popup.PointerExit(-1)"));
}

}  // namespace
}  // namespace lantern::test
