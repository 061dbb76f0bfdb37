// Level_A's doorways, stairs and the hatch leave the player's capsule room to pass: every
// opening of the route is measured against the capsule with the level's own colliders (its
// doors open), and the player walks the route's passages with the walk key alone, steering as
// a player does.

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/layer_mask.h"
#include "engine/physics/physics_world.h"
#include "game/ai/ai_logic.h"
#include "route_fixture.h"

namespace stillhouse::test {
namespace {

using lantern::Vector3;

/// A doorway (or stairway, or hatch): a point on its floor in the middle of the opening and
/// the axis across it.
struct Opening {
    const char* name;
    Vector3 centre;
    bool acrossX;  ///< The opening's width runs along x (else along z).
};

const Opening kOpenings[] = {
    {"front door", {0, 0, -6}, true},
    {"hall to kitchen", {2, 0, -5.31f}, false},
    {"kitchen to back hall", {2.9f, 0, 0}, true},
    {"back door to the garden", {3.4f, 0, 6}, true},
    {"hall to study", {-0.2f, 0, 0}, true},
    {"study to dining room", {-2, 0, 1.1f}, false},
    {"dining room to living room", {-5, 0, 0}, true},
    {"study to back hall", {2, 0, 5.05f}, false},
    {"back hall to ground bathroom", {5, 0, 3.67f}, false},
    {"hall to basement stairs", {-0.65f, 0, -5.32f}, false},
    {"basement stairs", {-1.32f, -1.5f, -2.6f}, true},
    {"main stairs", {1.39f, 1.5f, -2.6f}, true},
    {"winter garden door", {-5, 0, 9}, true},
    {"bedroom door", {-2, 3, -1.85f}, false},
    {"landing to upper bathroom", {1.4f, 3, -5.3f}, false},
    {"upper bathroom door", {2, 3, -5.32f}, false},
    {"corridor to west spare room", {-2, 3, 1.45f}, false},
    {"corridor to east spare room", {2, 3, 1.45f}, false},
    {"attic hatch (east-west)", {-1.1f, 5.5f, 2.45f}, true},
    {"attic hatch (north-south)", {-1.1f, 5.5f, 2.45f}, false},
};

/// The doors in the route's doorways (locked ones are forced open here).
const char* const kDoors[] = {"Bedroom Door Leaf", "Basement Door Leaf", "Front Door Leaf",
                              "Pantry Door Leaf"};

class LevelPassages : public RouteFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(Open(0));
        Play();
        // The Host stays out of it: this is about the house.
        world->Destroy(&world->FindObjectOfType<AILogic>()->GetGameObject());
        for (const char* door : kDoors) {
            auto* leaf = Named(door)->GetComponent<Ferrowin::Interactions::Interactable>();
            InFrame([&] { leaf->ForceOpen(); });
        }
        Run(1.5);
    }

    /// The free width across `o` at `height` above its floor, `along` metres through it: the
    /// distance between the nearest solid things on either side (at most 2 m each way).
    float FreeWidth(const Opening& o, float height, float along) const {
        auto* physics = world->GetSystem<lantern::PhysicsWorld>();
        const Vector3 across = o.acrossX ? Vector3{1, 0, 0} : Vector3{0, 0, 1};
        const Vector3 through = o.acrossX ? Vector3{0, 0, 1} : Vector3{1, 0, 0};
        const Vector3 from = o.centre + Vector3{0, height, 0} + through * along;
        float width = 0;
        for (const Vector3& dir : {across, across * -1.0f}) {
            const auto hit = physics->Raycast(from, dir, 2.0f, lantern::LayerMask::Everything(),
                                              lantern::QueryTriggers::Ignore);
            width += hit ? hit->distance : 2.0f;
        }
        return width;
    }
};

TEST_F(LevelPassages, EveryOpeningOfTheRouteIsWiderThanThePlayerWithRoomToSpare) {
    // Ten centimetres to each side of the capsule: a player steering by eye gets through
    // without catching on a jamb.
    const float needed = 2 * CapsuleRadius() + 0.2f;
    for (const Opening& o : kOpenings) {
        float narrowest = 99;
        for (float height : {0.4f, 1.0f, 1.9f}) {
            for (float along : {-0.3f, 0.0f, 0.3f}) {
                narrowest = std::min(narrowest, FreeWidth(o, height, along));
            }
        }
        EXPECT_GE(narrowest, needed) << o.name;
    }
}

TEST_F(LevelPassages, ThePlayerWalksThroughEveryPassageOfTheRouteWithTheWalkKey) {
    // Upstairs: out of the bedroom, into both spare rooms and the bathroom.
    EXPECT_TRUE(WalkAlong("bedroom", {{-3.2f, 3, -1.85f}, {-0.8f, 3, -1.85f}}));
    EXPECT_TRUE(WalkAlong("west spare room", {{-1, 3, 1.45f}, {-3.4f, 3, 1.45f}, {-1, 3, 1.45f}}));
    EXPECT_TRUE(WalkAlong("east spare room", {{3.4f, 3, 1.45f}, {0.2f, 3, 1.45f}}));
    EXPECT_TRUE(WalkAlong("upper bathroom", {{0.2f, 3, -5.3f},
                                             {3.2f, 3, -5.3f},
                                             {4.9f, 3, -4.0f},
                                             {3.2f, 3, -5.3f},
                                             {0.2f, 3, -5.3f},
                                             {0.2f, 3, 0.4f}}));
    // Down the main stairs to the kitchen, the back hall, the garden and the ground bathroom.
    EXPECT_TRUE(WalkAlong("main stairs", {{1.4f, 3, 0.4f}, {1.4f, 0, -5.2f}}));
    EXPECT_TRUE(WalkAlong("kitchen", {{3.2f, 0, -5.3f}, {2.9f, 0, -0.9f}, {2.9f, 0, 1.2f}}));
    // From the open pantry round its door's edge to the kitchen's west side.
    EXPECT_TRUE(WalkAlong("round the pantry door", {{2.9f, 0, -0.9f},
                                                    {4.8f, 0, -2.45f},
                                                    {5.9f, 0, -2.45f},
                                                    {6.2f, 0, -1.3f},
                                                    {5.9f, 0, -2.45f},
                                                    {3.0f, 0, -2.0f},
                                                    {2.9f, 0, -0.9f},
                                                    {2.9f, 0, 1.2f}}));
    EXPECT_TRUE(WalkAlong("garden", {{3.4f, 0, 5.0f},
                                     {3.4f, 0, 7.2f},
                                     {-5, 0, 8.2f},
                                     {-5, 0, 10.4f},
                                     {-5, 0, 8.2f},
                                     {3.1f, 0, 12.6f},
                                     {3.4f, 0, 7.2f},
                                     {3.4f, 0, 5.0f}}));
    EXPECT_TRUE(WalkAlong("ground bathroom", {{6.0f, 0, 3.67f}, {3.6f, 0, 3.67f}}));
    // The study, the dining room and the living room, back to the hall.
    EXPECT_TRUE(
        WalkAlong("study", {{3.2f, 0, 5.05f}, {1.4f, 0, 5.05f}, {1.4f, 0, 2.0f}, {-1, 0, 1.1f}}));
    EXPECT_TRUE(WalkAlong("dining and living rooms", {{-3.2f, 0, 1.1f},
                                                      {-5, 0, 1.1f},
                                                      {-5, 0, -1.2f},
                                                      {-5, 0, 1.1f},
                                                      {-3.2f, 0, 1.1f},
                                                      {-0.2f, 0, 1.1f},
                                                      {-0.2f, 0, -1.2f}}));
    // Down the basement stairs and up again.
    EXPECT_TRUE(WalkAlong("basement", {{0, 0, -5.32f},
                                       {-1.32f, 0, -5.32f},
                                       {-1.32f, 0, -4.6f},
                                       {-1.32f, -3, 0.4f},
                                       {0.6f, -3, 1.0f},
                                       {-1.32f, -3, 0.4f},
                                       {-1.32f, 0, -4.6f},
                                       {-1.32f, 0, -5.32f},
                                       {0, 0, -5.32f}}));
    // The attic's gap on the laid board.
    PlaceAt({-2.2f, 6, 0});
    EXPECT_TRUE(WalkAlong("attic board", {{-5.0f, 6, 0}}));
    // Out of the front door.
    PlaceAt({0, 0, -4.4f});
    EXPECT_TRUE(WalkAlong("front door", {{0, 0, -6.6f}}));
}

}  // namespace
}  // namespace stillhouse::test
