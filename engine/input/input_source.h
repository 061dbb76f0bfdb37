#pragma once
// Producers of input events that the input system asks for them at the start of every frame
// (scripted input, bots), the listeners that see what was applied (the recorder), and the consumer
// it hands each frame's input to (the UI's pointer dispatch).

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

/// Sees every frame's input as the input system applied it (the input recorder). Called right
/// after the queue is applied, before the UI's pointer dispatch.
class InputListener {
public:
    virtual ~InputListener() = default;
    /// `realTime` is the world's real time at the start of the frame; the frame's events are
    /// `input.FrameEvents()`.
    virtual void OnInputApplied(double realTime, const InputSystem& input) = 0;
};

/// Runs right after the input system has applied a frame's events (step 1 of the frame).
/// The input system calls the first of the world's systems that implements this.
class InputFrameHandler {
public:
    virtual ~InputFrameHandler() = default;
    virtual void OnInputFrame(World& world, InputSystem& input) = 0;
};

}  // namespace lantern
