#pragma once
// The size of the frame a world is drawn into, as the components see it. The GL renderer
// (engine/gl) is one; a world without one (headless runs, tests) takes the input's screen size.

#include <utility>

namespace lantern {

/// Implemented by the system that draws the world's frames.
class RenderTarget {
public:
    virtual ~RenderTarget() = default;
    /// The frame size in pixels.
    virtual std::pair<int, int> TargetSize() const = 0;
};

}  // namespace lantern
