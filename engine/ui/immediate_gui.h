#pragma once
// Immediate-mode drawing: components that implement ImmediateGuiHandler are asked every frame,
// at the end of the frame (after OnLateUpdate), to describe what they draw this frame; the
// renderer draws the recorded commands over the retained UI. Rectangles here are in screen
// pixels with the origin at the TOP-left corner and +Y down, as immediate-mode GUIs count.

#include <string>
#include <vector>

#include "engine/core/type_of.h"
#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/math/vector2.h"
#include "engine/ui/text_graphic.h"

namespace lantern {

/// How a label is drawn.
struct GuiStyle {
    TextAlignment alignment = TextAlignment::UpperLeft;
    /// Pixels; 0 uses the renderer's default size.
    int fontSize = 0;
    Color textColor = Color::White();
};

/// One recorded label.
struct GuiLabel {
    Rect rect;  ///< top-left origin, +Y down, pixels
    std::string text;
    GuiStyle style;
};

/// This frame's immediate-mode commands.
class ImmediateGui {
public:
    /// The screen in pixels.
    Vector2 ScreenSize() const { return m_screenSize; }
    /// Records a text label.
    void Label(const Rect& rect, std::string text, const GuiStyle& style = {});

    const std::vector<GuiLabel>& Labels() const { return m_labels; }

    /// Starts a new frame's recording (the UI system does this).
    void Begin(Vector2 screenSize);

private:
    Vector2 m_screenSize;
    std::vector<GuiLabel> m_labels;
};

/// A component that draws in immediate mode (implement it next to Component). Handlers are
/// known from their construction on (in that order), so the UI system asks them without
/// walking the scene.
class ImmediateGuiHandler {
    LANTERN_STRUCT(ImmediateGuiHandler, void)
    ImmediateGuiHandler();
    ImmediateGuiHandler(const ImmediateGuiHandler&);
    ImmediateGuiHandler& operator=(const ImmediateGuiHandler&) = default;
    virtual ~ImmediateGuiHandler();
    /// Called once per frame while the component is enabled on an active object.
    virtual void OnGui(ImmediateGui& gui) = 0;

    /// Every handler alive, of every world, oldest first.
    static const std::vector<ImmediateGuiHandler*>& All();
};

}  // namespace lantern
