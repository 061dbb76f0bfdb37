#pragma once
// The world that static game code works in (the service registry, the phrase table): code that
// holds no object of its own finds its world here, and only here.
//
// A world becomes the host through an anchor: a component anchors its world for as long as it
// lives (language components and the services bootstrapper anchor themselves when created), and
// a world may anchor itself until it is released or destroyed (tools and tests that run without
// those components). The latest live anchor wins, so the world most recently started is the host
// while several exist.

namespace lantern {

class Component;
class World;

class HostWorld final {
public:
    /// The world of the latest live anchor; null when none lives.
    static World* Get();
    /// Makes `component`'s world the host for as long as the component lives.
    static void Anchor(Component& component);
    /// Makes `world` the host until Release(world) or the world's destruction.
    static void Anchor(World& world);
    /// Drops `world`'s own anchor (its components' anchors stay); the world's destructor calls
    /// this.
    static void Release(World& world);
};

}  // namespace lantern
