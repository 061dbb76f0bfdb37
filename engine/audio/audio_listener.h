#pragma once
// The audio listener: the ears of the scene, usually on the camera. The first enabled listener
// on an active object is the one heard; with none, the listener stands at the origin facing +Z.

#include "engine/core/component.h"

namespace lantern {

class World;

class AudioListener final : public Component {
    LANTERN_CLASS(AudioListener, Component)
public:
    /// The global pause of a world's audio (see AudioSystem::SetPaused); nothing without an
    /// audio system.
    static void SetPause(World& world, bool paused);
    /// Whether the world's audio is globally paused (false without an audio system).
    static bool IsPaused(const World& world);

    void OnEnable() override;
};

}  // namespace lantern
