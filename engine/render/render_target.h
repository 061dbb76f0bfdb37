#pragma once
// The size of the frame a world is drawn into, as the components see it, and the share of it
// the 3D view is drawn at. The GL renderer (engine/gl) is one; a world without one (headless
// runs, tests) takes the input's screen size.

#include <utility>

namespace lantern {

/// Implemented by the system that draws the world's frames.
class RenderTarget {
public:
    /// The smallest render scale taken; smaller ones are raised to it.
    static constexpr float kMinRenderScale = 0.25f;

    virtual ~RenderTarget() = default;
    /// The frame size in pixels (the window's: screen points, rays and the UI use it whatever
    /// the render scale).
    virtual std::pair<int, int> TargetSize() const = 0;
    /// Draws the 3D view at `scale` of the frame size in each direction and scales it up to the
    /// frame, the UI staying at full size (a cheaper picture for slow GPUs). 1 draws at full
    /// size; values are clamped to kMinRenderScale..1 (not a number: 1).
    virtual void SetRenderScale(float scale) = 0;
    virtual float RenderScale() const = 0;
};

}  // namespace lantern
