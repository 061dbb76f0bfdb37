#pragma once
// Engine systems (input, physics, navigation, audio, rendering) plug into the frame here.

namespace lantern {

class World;
class Scene;

/// A part of the engine that runs at fixed points of every frame. Default hooks do nothing.
class System {
public:
    virtual ~System() = default;
    /// Step 1: read devices, dispatch pointers.
    virtual void BeginFrame(World&) {}
    /// Step 2, once per physics step, after every OnFixedUpdate: advance and report.
    virtual void PhysicsStep(World&, float /*step*/) {}
    /// Step 3, after every OnUpdate and before routines (agents move here).
    virtual void AfterUpdate(World&) {}
    /// Step 6, after OnLateUpdate: draw, play.
    virtual void EndFrame(World&) {}
    /// After a scene's objects were created, before the loaded notification (mesh bakes).
    virtual void SceneCreated(World&, Scene&) {}
};

}  // namespace lantern
