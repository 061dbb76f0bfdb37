#pragma once
// A world with input and UI systems, an 800 x 600 screen and one canvas at one pixel per unit;
// helpers that build UI objects and feed the mouse and fingers; and a recorder component that
// writes every pointer notification it receives into a shared list.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_handlers.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace lantern::test {

/// Every notification recorded by any recorder, as "<object>.<Kind>(<pointer id>)".
std::vector<std::string>& Received();

/// Records the pointer notifications of its object.
class PointerRecorder : public Component,
                        public PointerEnterHandler,
                        public PointerExitHandler,
                        public PointerDownHandler,
                        public PointerUpHandler,
                        public PointerClickHandler,
                        public BeginDragHandler,
                        public DragHandler,
                        public EndDragHandler,
                        public DropHandler {
    LANTERN_CLASS(PointerRecorder, Component)
public:
    void OnPointerEnter(PointerEventData& e) override { Record("PointerEnter", e); }
    void OnPointerExit(PointerEventData& e) override { Record("PointerExit", e); }
    void OnPointerDown(PointerEventData& e) override { Record("PointerDown", e); }
    void OnPointerUp(PointerEventData& e) override { Record("PointerUp", e); }
    void OnPointerClick(PointerEventData& e) override { Record("PointerClick", e); }
    void OnBeginDrag(PointerEventData& e) override { Record("BeginDrag", e); }
    void OnDrag(PointerEventData& e) override { Record("Drag", e); }
    void OnEndDrag(PointerEventData& e) override { Record("EndDrag", e); }
    void OnDrop(PointerEventData& e) override { Record("Drop", e); }

private:
    void Record(const char* kind, const PointerEventData& e);
};

class UiTest : public ::testing::Test {
protected:
    UiTest();

    /// A UI object with an image under `parent` (the canvas when null): anchored at the
    /// parent's bottom-left corner, its bottom-left corner at `position`, `size` large.
    RectTransform& MakeImage(const std::string& name, Vector2 position, Vector2 size,
                             RectTransform* parent = nullptr);
    /// The same with a PointerRecorder on it.
    RectTransform& MakeRecorded(const std::string& name, Vector2 position, Vector2 size,
                                RectTransform* parent = nullptr);

    /// Runs one frame after pushing these events.
    void Frame(std::initializer_list<InputEvent> events = {});
    /// Mouse helpers: each runs one frame.
    void MouseTo(Vector2 position) { Frame({InputEvent::MousePosition(position)}); }
    void MouseDown(int button = 0) { Frame({InputEvent::KeyDown(MouseButtonKey(button))}); }
    void MouseUp(int button = 0) { Frame({InputEvent::KeyUp(MouseButtonKey(button))}); }
    /// A left click at a point, in three frames (move, press, release).
    void ClickAt(Vector2 position);

    /// The recorded notifications since the last call (and forgets them).
    std::vector<std::string> TakeReceived();

    World world;
    InputSystem* input = nullptr;
    UiSystem* ui = nullptr;
    Canvas* canvas = nullptr;
    RectTransform* canvasRect = nullptr;
};

}  // namespace lantern::test
