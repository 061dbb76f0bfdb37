/*
 * Keeps one process-wide list of anchors, ordered from oldest to newest, and answers with the
 * world of the last live one. Dead component anchors are not removed when the component dies but
 * swept out on the next use of the list.
 */
#include "engine/core/host_world.h"

#include "engine/core/component.h"
#include "engine/core/ref.h"

#include <algorithm>
#include <vector>

namespace lantern {

namespace {

/// One anchor: a component (live while its Ref is) or a world itself.
struct Entry {
    Ref<Component> component;
    World* world = nullptr;  // set for a world's own anchor only

    bool Alive() const { return world != nullptr || component; }
    World* Of() const { return world ? world : &component->GetWorld(); }
};

std::vector<Entry>& Anchors() {
    static std::vector<Entry> anchors;
    return anchors;
}

void DropDead() {
    std::erase_if(Anchors(), [](const Entry& a) { return !a.Alive(); });
}

}  // namespace

World* HostWorld::Get() {
    // Sweeping first makes back() a live entry: with anchors A then B, once B's component is gone,
    // A's world is returned.
    DropDead();
    return Anchors().empty() ? nullptr : Anchors().back().Of();
}

void HostWorld::Anchor(Component& component) {
    auto& anchors = Anchors();
    // Removing the component's earlier entry means that anchoring again moves it to the end.
    std::erase_if(anchors, [&](const Entry& a) {
        return !a.Alive() || (!a.world && a.component.Get() == &component);
    });
    anchors.push_back({Ref<Component>(&component), nullptr});
}

void HostWorld::Anchor(World& world) {
    Release(world);
    Anchors().push_back({{}, &world});
}

void HostWorld::Release(World& world) {
    std::erase_if(Anchors(), [&](const Entry& a) { return a.world == &world; });
    DropDead();
}

}  // namespace lantern
