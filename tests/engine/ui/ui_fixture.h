#pragma once
// A world with input and UI systems, an 800 x 600 screen and one canvas at one pixel per unit;
// helpers that build UI objects and feed the mouse and fingers; and the pointer notifications
// those objects receive, read from the lines of the engine's PointerEventLog.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "support/log_capture.h"

namespace lantern::test {

class UiTest : public ::testing::Test {
protected:
    UiTest();

    /// A UI object with an image under `parent` (the canvas when null): anchored at the
    /// parent's bottom-left corner, its bottom-left corner at `position`, `size` large.
    RectTransform& MakeImage(const std::string& name, Vector2 position, Vector2 size,
                             RectTransform* parent = nullptr);
    /// The same with a PointerEventLog on it (drags included).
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

    /// The notifications logged since the last call, as "<object>.<Kind>(<pointer id>)" (and
    /// forgets every line logged meanwhile).
    std::vector<std::string> TakeReceived();

    LogCapture log;

    World world;
    InputSystem* input = nullptr;
    UiSystem* ui = nullptr;
    Canvas* canvas = nullptr;
    RectTransform* canvasRect = nullptr;
};

}  // namespace lantern::test
