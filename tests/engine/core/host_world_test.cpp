// The host world: the latest live anchor wins; a component's anchor ends with it, a world's own
// with Release or the world.

#include "engine/core/host_world.h"

#include <gtest/gtest.h>

#include <memory>

#include "probe.h"

namespace lantern::test {

TEST_F(WorldTest, TheHostIsTheWorldOfTheLatestLiveAnchor) {
    EXPECT_EQ(HostWorld::Get(), nullptr);
    Probe& first = MakeProbed("First");
    HostWorld::Anchor(first);
    EXPECT_EQ(HostWorld::Get(), &world);

    auto other = std::make_unique<World>();
    HostWorld::Anchor(*other);
    EXPECT_EQ(HostWorld::Get(), other.get());
    // Anchoring again moves the anchor to the top instead of adding it twice.
    HostWorld::Anchor(first);
    EXPECT_EQ(HostWorld::Get(), &world);
    // A destroyed component anchors nothing: the anchor below it takes over.
    world.Destroy(&first.GetGameObject());
    world.FlushDestroyed();
    EXPECT_EQ(HostWorld::Get(), other.get());

    Probe& second = MakeProbed("Second");
    HostWorld::Anchor(second);
    HostWorld::Anchor(*other);
    HostWorld::Release(*other);
    EXPECT_EQ(HostWorld::Get(), &world);
    HostWorld::Anchor(*other);
    other.reset();  // a world that goes takes its own anchor with it
    EXPECT_EQ(HostWorld::Get(), &world);
    world.Destroy(&second.GetGameObject());
    world.FlushDestroyed();
    EXPECT_EQ(HostWorld::Get(), nullptr);
}

}  // namespace lantern::test
