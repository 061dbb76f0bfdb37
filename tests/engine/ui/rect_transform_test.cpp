// Rectangles and canvases: where anchors, pivot, size and position put a UI object on the
// screen, canvas scaling, direct Transform moves, screen-to-canvas conversion, draw order.

#include <gmock/gmock.h>

#include <ostream>

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform_utility.h"
#include "ui_fixture.h"

namespace lantern::test {
namespace {

using ::testing::ElementsAre;

using Rectangles = UiTest;

// One row of the layout table. The size on each axis is the anchor span times the parent's size,
// plus sizeDelta. The pivot then goes to the point that lies at the pivot's fraction of the anchor
// span, shifted by anchoredPosition.
struct LayoutCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    Rect expected;  // world rect, with the parent at (200, 100) 400 x 300
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case name in failures
// instead of the raw bytes of the struct.
void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.name; }

class Layout : public UiTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(Layout, PlacesTheRectangleInsideItsParent) {
    const auto& c = GetParam();
    RectTransform& parent = MakeImage("Parent", {200, 100}, {400, 300});
    parent.SetPivot({0.25f, 0.75f});  // the parent's own pivot does not move its children's layout
    // The pivot lies 0.25 * 400 = 100 and 0.75 * 300 = 225 from the bottom-left corner, so these
    // offsets keep that corner at (200, 100), which the expected rectangles rely on.
    parent.SetAnchoredPosition({200 + 100, 100 + 225});
    RectTransform& child = CreateUiObject(world, "Child", &parent);
    child.SetAnchors(c.anchorMin, c.anchorMax);
    child.SetPivot(c.pivot);
    child.SetSizeDelta(c.sizeDelta);
    child.SetAnchoredPosition(c.anchoredPosition);
    // Checked before the child, because the expected child rectangles are measured from this
    // parent.
    EXPECT_EQ(parent.WorldRect(), Rect(200, 100, 400, 300));
    EXPECT_EQ(child.WorldRect(), c.expected);
}

// In StretchedWithMargins the size is 400 - 20 by 300 - 40 = 380 x 260 around the parent's centre
// (400, 250), so the corner is (210, 120). In TopRightCorner the pivot is (600 - 10, 400 - 10) =
// (590, 390), and taking off 80 x 60 gives (510, 330). The lambda makes each name part of the
// test's name, so names must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, Layout,
    ::testing::Values(
        LayoutCase{"CentredPoint",
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {100, 50},
                   {0, 0},
                   {350, 225, 100, 50}},
        LayoutCase{"CentredPointMoved",
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {100, 50},
                   {-30, 20},
                   {320, 245, 100, 50}},
        LayoutCase{"StretchedWithMargins",
                   {0, 0},
                   {1, 1},
                   {0.5f, 0.5f},
                   {-20, -40},
                   {0, 0},
                   {210, 120, 380, 260}},
        LayoutCase{
            "TopRightCorner", {1, 1}, {1, 1}, {1, 1}, {80, 60}, {-10, -10}, {510, 330, 80, 60}},
        LayoutCase{"BottomStripe", {0, 0}, {1, 0}, {0.5f, 0}, {0, 40}, {0, 5}, {200, 105, 400, 40}},
        LayoutCase{"PivotAtTheLeft",
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {0, 0.5f},
                   {100, 50},
                   {0, 0},
                   {400, 225, 100, 50}}),
    [](const auto& p) { return std::string(p.param.name); });

// One screen size with its expected pixels per canvas unit. A match of 0 follows the width ratio,
// 1 follows the height ratio, and values between blend the two.
struct ScaleCase {
    const char* name;
    Vector2 screen;
    float match;
    float scale;
};
void PrintTo(const ScaleCase& c, std::ostream* out) { *out << c.name; }

class CanvasScale : public UiTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(CanvasScale, ScalesTheReferenceResolutionToTheScreen) {
    const auto& c = GetParam();
    canvas->scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    canvas->referenceResolution = {1920, 1080};
    canvas->matchWidthOrHeight = c.match;
    // A 200 x 100 box in the top-right corner, 20 units in from both edges.
    RectTransform& box = CreateUiObject(world, "Box", canvasRect);
    box.SetAnchors({1, 1}, {1, 1});
    box.SetPivot({1, 1});
    box.SetSizeDelta({200, 100});
    box.SetAnchoredPosition({-20, -20});
    // The new screen size arrives as an input event, so the scale can only be checked after a
    // frame has handled it.
    Frame({InputEvent::Screen(c.screen)});
    EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-5);
    const Rect r = box.WorldRect();
    // World rectangles are in screen pixels, so the 20-unit margin shrinks with the scale: in
    // HalfSize the right edge is at 960 - 20 * 0.5 = 950.
    EXPECT_NEAR(r.XMax(), c.screen.x - 20 * c.scale, 1e-3);
    EXPECT_NEAR(r.YMax(), c.screen.y - 20 * c.scale, 1e-3);
    EXPECT_NEAR(r.width, 200 * c.scale, 1e-3);
    // The canvas's own size stays in units. WideBlended gives 1920 / 0.7071, about 2715, and
    // numbers that large need the wider tolerance.
    EXPECT_NEAR(canvasRect->Size().x, c.screen.x / c.scale, 1e-2);
}

// On the 1920 x 540 screen the width ratio is 1 and the height ratio 0.5. The even blend is
// geometric, sqrt(1 * 0.5) = 0.7071, where a plain average would give 0.75.
INSTANTIATE_TEST_SUITE_P(Screens, CanvasScale,
                         ::testing::Values(ScaleCase{"HalfSize", {960, 540}, 0, 0.5f},
                                           ScaleCase{"WideByWidth", {1920, 540}, 0, 1.0f},
                                           ScaleCase{"WideByHeight", {1920, 540}, 1, 0.5f},
                                           ScaleCase{
                                               "WideBlended", {1920, 540}, 0.5f, 0.70710678f}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(Rectangles, ATransformMovedByCodeBecomesTheNewAnchoredPosition) {
    RectTransform& bar = MakeImage("Bar", {100, 100}, {400, 100});
    RectTransform& slot = MakeImage("Slot", {20, 20}, {60, 60}, &bar);
    slot.GetTransform().SetPosition({500, 450, 0});  // dragged under the pointer (pivot 0, 0)
    // Anchors and pivot are at the corners, so the anchored position is the distance from the
    // bar's corner: (500 - 100, 450 - 100).
    EXPECT_EQ(slot.AnchoredPosition(), Vector2(400, 350));
    EXPECT_EQ(slot.WorldRect(), Rect(500, 450, 60, 60));
    slot.GetTransform().SetLocalPosition({0, 0, 0});  // back to the parent's pivot, its corner
    EXPECT_EQ(slot.WorldRect(), Rect(100, 100, 60, 60));

    // Re-parented keeping its place on screen.
    slot.SetAnchoredPosition({20, 20});
    // The true argument keeps the world position, so the anchored position has to be worked out
    // again against the canvas corner at (0, 0).
    slot.GetTransform().SetParent(&canvasRect->GetTransform(), true);
    EXPECT_EQ(slot.WorldRect(), Rect(120, 120, 60, 60));
    EXPECT_EQ(slot.AnchoredPosition(), Vector2(120, 120));

    // A parent that grows moves an anchored child with its anchors.
    RectTransform& corner = CreateUiObject(world, "Corner", &bar);
    corner.SetAnchors({1, 1}, {1, 1});
    corner.SetPivot({1, 1});
    corner.SetSizeDelta({10, 10});
    // The bar's pivot is its bottom-left corner, so it grows to the right only. Its top-right
    // corner goes to (600, 200) and the 10 x 10 child ends there, with its anchored position
    // unchanged.
    bar.SetSizeDelta({500, 100});
    EXPECT_EQ(corner.WorldRect(), Rect(590, 190, 10, 10));
    EXPECT_EQ(corner.AnchoredPosition(), Vector2(0, 0));
}

TEST_F(Rectangles, SizeWithCurrentAnchorsKeepsTheAnchors) {
    RectTransform& parent = MakeImage("Parent", {0, 0}, {300, 100});
    RectTransform& child = CreateUiObject(world, "Child", &parent);
    child.SetAnchors({0, 0}, {1, 1});
    child.SetSizeDelta({0, 0});
    child.SetSizeWithCurrentAnchors(RectAxis::Horizontal, 200);
    EXPECT_EQ(child.AnchorMax(), Vector2(1, 1));
    // The anchors already give the parent's full 300 units, so a width of 200 is stored as 200 -
    // 300 = -100. The vertical axis is left alone.
    EXPECT_EQ(child.SizeDelta(), Vector2(-100, 0));
    EXPECT_EQ(child.Size(), Vector2(200, 100));
}

TEST_F(Rectangles, ScreenPointsConvertIntoAScaledCanvasAndItsRectangles) {
    canvas->scaleMode = CanvasScaleMode::ConstantPixelSize;
    canvas->scaleFactor = 2;
    RectTransform& pad = CreateUiObject(world, "Pad", canvasRect);  // 100 x 100 units at the centre
    // The scale settings were written straight to the canvas fields, and no frame runs in this
    // test, so the layout is brought up to date by hand.
    ui->Refresh();
    EXPECT_EQ(canvasRect->Size(), Vector2(400, 300));
    EXPECT_EQ(pad.WorldRect(), Rect(300, 200, 200, 200));
    Vector2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(pad, {450, 250}, local));
    // Local points are measured from the pivot in canvas units: (450 - 400, 250 - 300) = (50, -50)
    // pixels, halved by the scale factor of 2.
    EXPECT_EQ(local, Vector2(25, -25));
    ASSERT_TRUE(
        RectTransformUtility::ScreenPointToLocalPointInRectangle(*canvasRect, {0, 0}, local));
    // The root canvas has its pivot in the middle of the screen, so the screen's origin is half
    // its size away, in units.
    EXPECT_EQ(local, Vector2(-200, -150));
    Vector3 world3;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToWorldPointInRectangle(pad, {450, 250}, world3));
    EXPECT_EQ(world3, Vector3(450, 250, 0));
    // The near edges belong to the rectangle, so neighbours that share an edge never both contain
    // a point on it.
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(pad, {300, 200}));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(
        pad, {500, 250}));  // the far edge is out

    // The rectangle's plane now runs along the line of sight, so a screen point has no single
    // point on it and the conversion must report failure.
    pad.GetTransform().SetLocalEulerAngles({0, 90, 0});  // edge-on to the screen
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(pad, {450, 250}, local));
}

TEST_F(Rectangles, TheDrawListFollowsCanvasOrderThenChildOrderWithGroupAlpha) {
    RectTransform& back = MakeImage("Back", {0, 0}, {100, 100});
    MakeImage("BackChild", {0, 0}, {10, 10}, &back);
    RectTransform& front = MakeImage("Front", {0, 0}, {100, 100});
    front.GetGameObject().AddComponent<CanvasGroup>()->alpha = 0.5f;

    GameObject& overlayRoot = world.CreateObject("Overlay");
    RectTransform* overlayRect = overlayRoot.AddComponent<RectTransform>();
    auto* overlay = overlayRoot.AddComponent<Canvas>();
    overlay->sortingOrder = 5;
    MakeImage("Popup", {0, 0}, {50, 50}, overlayRect);
    canvas->sortingOrder = 1;  // still below the overlay

    // Collects the list afresh on each call, so later changes to sibling and canvas order show up.
    auto names = [&] {
        std::vector<std::string> out;
        for (const auto& item : ui->CollectDrawList())
            out.push_back(item.graphic->GetGameObject().Name());
        return out;
    };
    EXPECT_THAT(names(), ElementsAre("Back", "BackChild", "Front", "Popup"));
    // Index 2 is Front, as the order checked just above shows. The group's alpha reaches the item
    // through its colour.
    EXPECT_FLOAT_EQ(ui->CollectDrawList()[2].color.a, 0.5f);
    // Moving Back behind its sibling takes BackChild along, since a child is drawn straight after
    // its parent. The overlay's order 0 is now below the main canvas's 1, so Popup comes first.
    back.GetTransform().SetAsLastSibling();
    overlay->sortingOrder = 0;
    EXPECT_THAT(names(), ElementsAre("Popup", "Front", "Back", "BackChild"));
}

}  // namespace
}  // namespace lantern::test
