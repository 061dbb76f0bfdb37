#pragma once
// Canvases: the roots of the user interface. A root canvas covers the screen (an overlay drawn
// over the 3D view) and scales its UI from a reference resolution; everything under it is laid
// out in canvas units and lands on the screen in pixels. Canvases draw in `sortingOrder` (higher
// on top; equal orders in the order they were enabled). A canvas below another canvas is part of
// the outer one.

#include "engine/core/component.h"
#include "engine/math/vector2.h"

namespace lantern {

class RectTransform;

/// How a canvas turns canvas units into pixels.
enum class CanvasScaleMode {
    ConstantPixelSize,    ///< `scaleFactor` pixels per unit
    ScaleWithScreenSize,  ///< the reference resolution stretched to the screen (see
                          ///< `matchWidthOrHeight`)
};

class Canvas final : public Component {
    LANTERN_CLASS(Canvas, Component)
public:
    /// Draw order among canvases; higher draws on top and is hit first.
    int sortingOrder = 0;
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    /// Pixels per canvas unit with ConstantPixelSize.
    float scaleFactor = 1;
    /// The screen size the UI was designed for, with ScaleWithScreenSize.
    Vector2 referenceResolution{1920, 1080};
    /// 0 scales with the screen's width, 1 with its height, in between a logarithmic blend.
    float matchWidthOrHeight = 0;

    /// Pixels per canvas unit for the current screen.
    float ScaleFactor() const;
    /// The screen size in pixels (from the world's input system).
    Vector2 ScreenSize() const;
    /// Whether no canvas lies above this one.
    bool IsRootCanvas() const;
    /// The canvas's rectangle (null if its object has none, which is reported at creation).
    RectTransform* Rect() const;
    /// Places a root canvas over the whole screen at the current scale (done every frame by
    /// the UI system and when the canvas is enabled).
    void Refresh();

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
};

void LanternBindEnum(TypeBuilder<CanvasScaleMode>& type);

}  // namespace lantern
