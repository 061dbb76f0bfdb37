#pragma once
// Producers of input events that the input system asks for them at the start of every frame
// (scripted input, bots), and the consumer it hands each frame's input to (the UI's pointer
// dispatch).

#include <vector>

#include "engine/input/input_event.h"

namespace lantern {

class InputSystem;
class World;

/// Something that produces input events on the world's clock.
class InputSource {
public:
    virtual ~InputSource() = default;
    /// Appends to `queue` every event due by `realTime` (the world's real time, in seconds, at
    /// the start of this frame), in order. Called once per frame, before the queue is applied.
    virtual void Poll(double realTime, std::vector<InputEvent>& queue) = 0;
};

/// Runs right after the input system has applied a frame's events (step 1 of the frame).
/// The input system calls the first of the world's systems that implements this.
class InputFrameHandler {
public:
    virtual ~InputFrameHandler() = default;
    virtual void OnInputFrame(World& world, InputSystem& input) = 0;
};

}  // namespace lantern
