#pragma once
// A finger on the screen as the input system reports it for one frame.

#include "engine/math/vector2.h"

namespace lantern {

/// Where a finger is in its life.
enum class TouchPhase {
    Began,       ///< touched the screen this frame
    Moved,       ///< moved this frame
    Stationary,  ///< held still this frame
    Ended,       ///< left the screen this frame (reported for this one frame)
};

/// One finger.
struct Touch {
    int fingerId = 0;       ///< 0, 1, ... as the device numbers them
    Vector2 position;       ///< screen pixels, origin bottom-left
    Vector2 deltaPosition;  ///< movement this frame, pixels
    Vector2 startPosition;  ///< where it touched down
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace lantern
