#pragma once
// The level's item layouts: one is chosen at random (from the world's seeded source) and kept,
// the others' objects are destroyed, and the hint manager follows the chosen layout.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace lantern {
class GameObject;
}
class HintManager;

/// One layout: the objects placed for it.
struct RandomSpawnItemsData {
    LANTERN_STRUCT(RandomSpawnItemsData, void)
    std::string name;
    std::vector<lantern::Ref<lantern::GameObject>> Items;
};

/// The layouts must be listed in the order of the hint manager's variations, one per
/// variation.
class RandomSpawnItems : public lantern::Component {
    LANTERN_CLASS(RandomSpawnItems, lantern::Component)
public:
    lantern::Ref<HintManager> scriptHintManager;
    std::vector<RandomSpawnItemsData> Variations;

    /// Deactivates every object of every layout but those of a layout chosen before it.
    void OnStart() override;
    /// Chooses layout a uniformly, sets the hint manager's variation to a, activates layout a's
    /// objects and destroys every object of every other layout (an object listed in a and in
    /// another layout too). With no layouts: one error line and nothing else; with a layout
    /// count other than the hint manager's variation count: one error line, then the choice.
    void RandomVariation();
    /// The same with layout `index` instead of a random one (a kept or forced layout); an index
    /// outside the layouts: one error line and nothing else.
    void ChooseVariation(int index);

    /// The layout chosen last; -1 before any.
    int Chosen() const { return chosen; }

private:
    void Choose(int index);

    int chosen = -1;
};
