// Every hinged leaf of Level_A (furniture doors, the room doors, the attic hatch) opened by a
// player standing where he stands to open it: in front of it at arm's length, come from the way
// into its room. The leaf swings clear of him: he is not shoved, it does not end up against
// him, and he walks back the way he came.

#include <gtest/gtest.h>

#include <string>

#include "game/ai/ai_logic.h"
#include "game/interactions/interactable.h"
#include "route_fixture.h"

namespace stillhouse::test {
namespace {

using lantern::Vector3;

struct Leaf {
    const char* name;
    Vector3 from;   // where the player comes from (feet)
    Vector3 stand;  // where he stands to open it (feet)
};

const Leaf kLeaves[] = {
    // In front of the middle of the front, about 0.9 m from it.
    {"Wardrobe Door Leaf", {-3.0f, 3, -3.3f}, {-5.6f, 3, -3.0f}},
    {"Pantry Door Leaf", {4.8f, 0, -2.45f}, {6.15f, 0, -1.6f}},
    {"Broom Closet Door Leaf", {6.3f, 0, -4.0f}, {6.3f, 0, -1.9f}},
    {"Bathroom Cabinet Door Leaf", {5.6f, 0, 3.7f}, {6.6f, 0, 4.8f}},
    {"Tool Cage Door Leaf", {3.5f, -3, -2.5f}, {3.5f, -3, -0.15f}},
    {"Fuse Box Leaf", {3.5f, -3, -3.0f}, {3.65f, -3, -4.85f}},
    // The safe: where its keypad was typed on, north-east of it.
    {"Safe Door Leaf", {-0.2f, 0, 1.0f}, {-0.95f, 0, 4.6f}},
    // The fridge faces the side of the pantry: from the south-west of it.
    {"Fridge Door Leaf", {4.8f, 0, -2.45f}, {6.6f, 0, -1.6f}},
    // Room doors, from the side they are unlocked from.
    {"Bedroom Door Leaf", {-3.0f, 3, -3.3f}, {-2.9f, 3, -1.85f}},
    // ... and the bedroom door once more from the corridor, after the player shut it.
    {"Bedroom Door Leaf", {-0.8f, 3, -0.5f}, {-1.1f, 3, -1.85f}},
    {"Basement Door Leaf", {0.2f, 0, -3.0f}, {0.1f, 0, -5.32f}},
    {"Front Door Leaf", {0, 0, -3.0f}, {0, 0, -5.0f}},
    // The hatch, from below its rope (at its south edge).
    {"Attic Hatch", {-0.2f, 3, -0.5f}, {-1.1f, 3, 1.2f}},
};

class LevelDoors : public RouteFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(Open(0));
        Play();
        world->Destroy(&world->FindObjectOfType<AILogic>()->GetGameObject());
    }
};

TEST_F(LevelDoors, EveryLeafSwingsClearOfThePlayerWhoOpensIt) {
    for (const Leaf& leaf : kLeaves) {
        SCOPED_TRACE(leaf.name);
        PlaceAt(leaf.from);
        if (!WalkAlong(std::string("to ") + leaf.name, {leaf.stand})) continue;
        lantern::GameObject* object = Named(leaf.name);
        ASSERT_NE(object, nullptr);
        Run(1.0);  // the walk key's axis falls back to rest
        auto* door = object->GetComponent<Ferrowin::Interactions::Interactable>();
        if (door->IsOpened()) {  // opened before, from the other side: shut it first
            InFrame([&] { door->ForceClose(); });
            Run(1.5);
        }
        PlaceAt(leaf.stand);
        LookAt(object->GetComponent<lantern::Collider>()->GetBounds().center);
        const Vector3 before = Feet();
        InFrame([&] { door->ForceOpen(); });
        Run(1.5);  // the whole swing
        ASSERT_TRUE(door->IsOpened());
        const Vector3 after = Feet();
        EXPECT_LT((Vector3{after.x, 0, after.z} - Vector3{before.x, 0, before.z}).Magnitude(),
                  0.05f)
            << "shoved from (" << before.x << ", " << before.z << ") to (" << after.x << ", "
            << after.z << ")" << Touching();
        EXPECT_EQ(Touching().find("'" + object->Name() + "'"), std::string::npos)
            << "the open leaf stands against him";
        EXPECT_TRUE(WalkAlong(std::string("back from ") + leaf.name, {leaf.from}));
    }
}

}  // namespace
}  // namespace stillhouse::test
