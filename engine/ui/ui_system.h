#pragma once
// The UI system: the canvases of a world, what lies under a screen point, the draw order, the
// input focus, pointer dispatch and the immediate-mode pass. Everything is computed without a
// renderer; the renderer draws what CollectDrawList and Gui() describe.
//
// Install one per world after the input system, before any UI object is created:
//     world.AddSystem(std::make_unique<InputSystem>(...));
//     world.AddSystem(std::make_unique<UiSystem>(world));
// Each frame, in step 1, right after the input system has applied its events, the UI system
// places the root canvases on the screen, brings every rectangle up to date, dispatches the
// pointers (pointer_input.h), then gives the focused control its keyboard input. At the end of
// the frame (step 6) it runs the immediate-mode pass.
//
// Draw order: root canvases by sortingOrder (equal orders in the order they were enabled), and
// inside a canvas depth-first in child order: a parent before its children, later siblings on
// top. Pointers hit the topmost graphic that is a pointer target under the point and not below
// a canvas group that lets rays through.

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/system.h"
#include "engine/input/input_source.h"
#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/immediate_gui.h"
#include "engine/ui/pointer_event_data.h"

namespace lantern {

class Canvas;
class GameObject;
class Graphic;
class PointerInput;
class World;

/// One graphic to draw, in draw order.
struct UiDrawItem {
    Ref<Graphic> graphic;
    /// World corners (screen pixels): bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> corners;
    /// Their axis-aligned bounds.
    Rect screenRect;
    /// The colour to draw: the graphic's DrawColor (tint and canvas-group alpha applied).
    Color color;
    int sortingOrder = 0;
};

class UiSystem final : public System, public InputFrameHandler {
public:
    explicit UiSystem(World& world);
    ~UiSystem() override;

    /// The UI system of a world, or null.
    static UiSystem* Of(const World& world);

    /// Pixels a pressed pointer must move from its press before a drag begins.
    float dragThreshold = 10;
    /// Seconds between presses of one object that still count as a multi-click.
    float multiClickTime = 0.3f;

    /// The screen in pixels (from the input system).
    Vector2 ScreenSize() const;

    // ---- canvases ----
    /// Canvases register themselves while enabled.
    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);
    /// Enabled root canvases in draw order.
    std::vector<Canvas*> RootCanvases() const;
    /// Places the root canvases on the screen and brings every rectangle up to date (done each
    /// frame; call it after building UI in code to read positions at once).
    void Refresh();

    // ---- queries ----
    /// Every pointer target under a screen point (pixels, origin bottom-left), topmost first.
    std::vector<RaycastResult> RaycastAll(Vector2 screenPoint) const;
    /// The topmost pointer target under a screen point (invalid when none).
    RaycastResult Raycast(Vector2 screenPoint) const;
    /// Every visible graphic in draw order.
    std::vector<UiDrawItem> CollectDrawList() const;

    // ---- focus ----
    /// The object holding the input focus, or null.
    GameObject* Selected() const { return m_selected.Get(); }
    /// Moves the focus (null: none); the old control gets OnDeselect, the new one OnSelect.
    void SetSelected(GameObject* object);

    // ---- pointers ----
    /// The record of a pointer (-1, -2, -3 mouse buttons; 0, 1, ... fingers on the screen), or
    /// null if it has none.
    const PointerEventData* Pointer(int pointerId) const;
    /// Whether that pointer is over a UI pointer target.
    bool IsPointerOverUi(int pointerId = kMouseLeftId) const;

    /// This frame's immediate-mode commands (recorded at the end of the frame).
    const ImmediateGui& Gui() const { return m_gui; }

    void OnInputFrame(World& world, InputSystem& input) override;
    void EndFrame(World& world) override;

private:
    /// Visits every enabled graphic of the root canvases in draw order, with the canvas groups'
    /// combined effect and the canvas's sorting order.
    void ForEachGraphic(const std::function<void(Graphic&, const CanvasGroup::Effect&,
                                                 int sortingOrder)>& visit) const;

    World& m_world;
    std::vector<Ref<Canvas>> m_canvases;
    Ref<GameObject> m_selected;
    bool m_selecting = false;
    std::unique_ptr<PointerInput> m_pointers;
    ImmediateGui m_gui;
};

}  // namespace lantern
