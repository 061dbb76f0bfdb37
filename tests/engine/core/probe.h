#pragma once
// A probe component that records every moment it meets into one shared list, as
// "<label>.<Moment>", and a fixture with a world whose empty scene "Main" is loaded.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/register_core.h"
#include "engine/core/world.h"

namespace lantern::test {

/// Every moment recorded by any probe (and whatever a test adds), in order.
std::vector<std::string>& Moments();

/// Records its moments; a test may act inside any moment through `onMoment`.
class Probe : public Component {
    LANTERN_CLASS(Probe, Component)
public:
    std::string label = "?";
    int count = 0;
    Ref<GameObject> inner;
    Ref<GameObject> outer;
    Ref<Probe> partner;

    /// Called after each moment is recorded, with the moment's name ("OnUpdate"). Not a field:
    /// copies made from a template do not carry it.
    std::function<void(Probe&, std::string_view)> onMoment;

    /// Operations: record "<label>.Ping" / "<label>.Pong"; Add records "<label>.Add(n)".
    void Ping();
    void Pong();
    void Add(int amount);

    void OnCreate() override { Record("OnCreate"); }
    void OnEnable() override { Record("OnEnable"); }
    void OnStart() override { Record("OnStart"); }
    void OnFixedUpdate() override { Record("OnFixedUpdate"); }
    void OnUpdate() override { Record("OnUpdate"); }
    void OnLateUpdate() override { Record("OnLateUpdate"); }
    void OnDisable() override { Record("OnDisable"); }
    void OnDestroy() override { Record("OnDestroy"); }

private:
    void Record(std::string_view moment);
};

/// A world with the core types registered, the build list {"Main", "Second"} and a scene
/// source that builds nothing; "Main" is loaded. Moments() starts empty.
class WorldTest : public ::testing::Test {
protected:
    WorldTest();

    /// Adds a probe with this label to `object`.
    Probe& AddProbe(GameObject& object, std::string label);
    /// A new root object of the active scene with one probe labelled like the object.
    Probe& MakeProbed(const std::string& name);
    /// The recorded moments since the last call (and forgets them).
    std::vector<std::string> TakeMoments();

    World world;
};

}  // namespace lantern::test
