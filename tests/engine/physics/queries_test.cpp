// Rays, sphere casts and overlaps: masks, lengths, the triggers flag, nearest-first order.

#include "engine/physics/debug_draw.h"
#include "physics_test_world.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace lantern::test {
namespace {

/// Three boxes along +Z at 3, 6 and 9 metres: Default, Water (a trigger) and Items.
struct RayRow : PhysicsTestWorld {
    // The three pointers refer to objects that live in the base's `world`, so they must not be
    // used after the fixture has gone.
    GameObject* near;
    GameObject* water;
    GameObject* item;
    RayRow() {
        // With a depth of 1 and centres at 3, 6 and 9, the near faces stand at z 2.5, 5.5 and 8.5.
        // Distances expected by tests that shoot from the origin come from these, so moving or
        // resizing a box means updating them.
        near = &Box("Near", Vector3(0, 0, 3), Vector3(1, 1, 1));
        water = &Box("Water", Vector3(0, 0, 6), Vector3(1, 1, 1));
        // The name lookup works here because the base constructor has already given the world its
        // layer names; "Water" is layer 4.
        water->SetLayer(world.NameToLayer("Water"));
        water->GetComponent<BoxCollider>()->SetTrigger(true);
        item = &Box("Item", Vector3(0, 0, 9), Vector3(1, 1, 1));
        item->SetLayer(world.NameToLayer("Items"));
    }
};

TEST(PhysicsQueries, RayHitsTheNearestColliderInItsMaskWithinItsLength) {
    RayRow w;
    // The mask lets the water layer and the trigger through, so a hit on "Near" shows that
    // distance decides between the three boxes.
    const LayerMask all = LayerMask::Everything();
    const LayerMask items = LayerMask::FromNames(w.world, {"Items"});
    const LayerMask water = LayerMask::FromNames(w.world, {"Water"});
    struct Case {
        const char* what;
        float length;
        LayerMask mask;
        QueryTriggers triggers;
        const char* expected;  // null: no hit
        float distance;
    };
    // Lengths 2.4 and 2.6 bracket the first face at 2.5. The masked rows expect 8.5 and 5.5, which
    // shows that boxes outside the mask do not block the ray on its way.
    const Case cases[] = {
        {"everything", 100, all, QueryTriggers::Include, "Near", 2.5f},
        {"too short to reach", 2.4f, all, QueryTriggers::Include, nullptr, 0},
        {"just long enough", 2.6f, all, QueryTriggers::Include, "Near", 2.5f},
        {"unlimited", Mathf::kInfinity, all, QueryTriggers::Include, "Near", 2.5f},
        {"items only skips the others", 100, items, QueryTriggers::Include, "Item", 8.5f},
        {"a trigger counts by default", 100, water, QueryTriggers::Include, "Water", 5.5f},
        {"a trigger can be ignored", 100, water, QueryTriggers::Ignore, nullptr, 0},
        {"nothing", 100, LayerMask::Nothing(), QueryTriggers::Include, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The direction has length 2 on purpose. Distances must still come out in metres: 2.5 to
        // the first box, not the 1.25 that scaling by the raw vector would give.
        auto hit =
            w.physics->Raycast(Vector3::Zero(), Vector3(0, 0, 2), c.length, c.mask, c.triggers);
        // A row without an expected name ends here, because the checks below dereference the hit.
        if (!c.expected) {
            EXPECT_FALSE(hit);
            continue;
        }
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->GetGameObject().Name(), c.expected);
        EXPECT_NEAR(hit->distance, c.distance, 1e-3);
        // The ray runs from the origin straight along +Z, so the hit point's z equals the
        // distance. The normal points back towards the ray's start.
        EXPECT_TRUE(Vector3::Approximately(hit->point, Vector3(0, 0, c.distance), 1e-3f));
        EXPECT_TRUE(Vector3::Approximately(hit->normal, Vector3::Back(), 1e-3f));
    }
}

TEST(PhysicsQueries, ARayThatStartsJustInFrontOfAFaceHitsItAndOneThatStartsInsideDoesNot) {
    RayRow w;  // "Near" spans z 2.5 to 3.5
    const LayerMask all = LayerMask::Everything();
    // Gaps run from touching the face to half a metre away. Zero must count as a hit too, so a
    // start exactly on the surface is treated as outside the box.
    for (float gap : {0.0f, 0.0005f, 0.002f, 0.01f, 0.03f, 0.06f, 0.5f}) {
        SCOPED_TRACE(gap);
        const Vector3 start(0.1f, 0.2f, 2.5f - gap);
        // The slant makes the path longer than the gap. For a gap of 0.5 it is about 0.52, still
        // within the length of 1, and y falls from 0.2 to 0.05, so the ray stays on the face.
        const Vector3 direction = Vector3(0, -0.3f, 1).Normalized();
        auto hit = w.physics->Raycast(start, direction, 1, all);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->GetGameObject().Name(), "Near");
        EXPECT_NEAR(hit->point.z, 2.5f, 1e-3f);
        // The distance is checked against the reported point rather than the gap, since the ray is
        // slanted and the two differ.
        EXPECT_NEAR(hit->distance, (hit->point - start).Magnitude(), 1e-4f);
        // The list query must agree with the single one at these small gaps. One entry is right
        // because the next box begins at z 5.5, far beyond the ray's end.
        auto all_hits = w.physics->RaycastAll(start, direction, 1, all);
        ASSERT_EQ(all_hits.size(), 1u);
        EXPECT_NEAR(all_hits[0].distance, hit->distance, 1e-4f);
    }
    // Inside the box, 1 cm and 40 cm past its near face: nothing, in either direction.
    for (float depth : {0.01f, 0.4f}) {
        SCOPED_TRACE(depth);
        for (const Vector3& direction : {Vector3::Forward(), Vector3::Back()}) {
            // From z 2.9 a forward ray of 0.9 ends at 3.8 and crosses the far face at 3.5, yet
            // must report nothing: leaving a collider is no hit. The water box at 5.5 is out of
            // reach, so it cannot blur the result.
            EXPECT_FALSE(w.physics->Raycast(Vector3(0, 0, 2.5f + depth), direction, 0.9f, all));
        }
    }
}

TEST(PhysicsQueries, RaycastAllListsEveryColliderOnceNearestFirst) {
    // The ray comes from the far end, so the expected order is the reverse of creation order. A
    // list left in creation order would fail.
    RayRow w;
    auto hits =
        w.physics->RaycastAll(Vector3(0, 0, 12), Vector3::Back(), 20, LayerMask::Everything());
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].GetGameObject().Name(), "Item");
    EXPECT_EQ(hits[1].GetGameObject().Name(), "Water");
    EXPECT_EQ(hits[2].GetGameObject().Name(), "Near");
    // Starting at z 12, the ray meets the item's far side at 9.5 after 2.5 metres and that of
    // "Near" at 3.5 after 8.5.
    EXPECT_NEAR(hits[0].distance, 2.5f, 1e-3);
    EXPECT_NEAR(hits[2].distance, 8.5f, 1e-3);
    // Leaving out triggers drops the water box from the middle of the list and keeps the two solid
    // ones.
    auto solid = w.physics->RaycastAll(Vector3(0, 0, 12), Vector3::Back(), 20,
                                       LayerMask::Everything(), QueryTriggers::Ignore);
    EXPECT_EQ(solid.size(), 2u);
}

TEST(PhysicsQueries, DefaultRayLayersLeaveOutIgnoreRaycast) {
    PhysicsTestWorld w;
    GameObject& hidden = w.Box("Hidden", Vector3(0, 0, 2), Vector3::One());
    hidden.SetLayer(w.world.NameToLayer("Ignore Raycast"));
    w.Box("Behind", Vector3(0, 0, 5), Vector3::One());
    // Length, mask and trigger handling are left to their defaults here; passing a mask would
    // defeat the test. The hidden box is nearer, so hitting "Behind" proves that the default mask
    // skipped it.
    auto hit = w.physics->Raycast(Vector3::Zero(), Vector3::Forward());
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->GetGameObject().Name(), "Behind");
}

TEST(PhysicsQueries, QueriesFollowMovedDisabledAndRelayeredColliders) {
    PhysicsTestWorld w;
    // No physics step runs anywhere in this test. Each query has to pick up the change made just
    // before it, without waiting for the next step.
    GameObject& box = w.Box("Box", Vector3(0, 0, 3), Vector3::One());
    ASSERT_TRUE(
        w.physics->Raycast(Vector3::Zero(), Vector3::Forward(), 10, LayerMask::Everything()));
    // Moved in the same frame: the ray sees the new place at once.
    box.GetTransform().SetPosition(Vector3(5, 0, 3));
    EXPECT_FALSE(
        w.physics->Raycast(Vector3::Zero(), Vector3::Forward(), 10, LayerMask::Everything()));
    EXPECT_TRUE(
        w.physics->Raycast(Vector3(5, 0, 0), Vector3::Forward(), 10, LayerMask::Everything()));
    // A new layer counts at once.
    box.SetLayer(w.world.NameToLayer("Items"));
    // The mask holds layer 0 alone, while the box has just moved to layer 8.
    EXPECT_FALSE(w.physics->Raycast(Vector3(5, 0, 0), Vector3::Forward(), 10, LayerMask::Of(0)));
    // Disabled colliders and inactive objects are not there.
    box.GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_FALSE(
        w.physics->Raycast(Vector3(5, 0, 0), Vector3::Forward(), 10, LayerMask::Everything()));
    // The collider is switched on again before the object is deactivated, so the next miss can
    // come from the inactive object alone.
    box.GetComponent<BoxCollider>()->SetEnabled(true);
    box.SetActive(false);
    EXPECT_FALSE(
        w.physics->Raycast(Vector3(5, 0, 0), Vector3::Forward(), 10, LayerMask::Everything()));
    box.SetActive(true);
    EXPECT_TRUE(
        w.physics->Raycast(Vector3(5, 0, 0), Vector3::Forward(), 10, LayerMask::Everything()));
    // A scaled object scales its collider.
    box.GetTransform().SetLocalScale(Vector3(1, 1, 4));
    auto hit =
        w.physics->Raycast(Vector3(5, 0, 0), Vector3::Forward(), 10, LayerMask::Everything());
    ASSERT_TRUE(hit);
    // The box is centred at z 3 and now 4 deep, so its near face lies at 3 - 2 = 1.
    EXPECT_NEAR(hit->distance, 1.0f, 1e-3);
}

TEST(PhysicsQueries, EveryColliderKindIsHitOnItsSurface) {
    PhysicsTestWorld w;
    GameObject& sphere = w.world.CreateObject("Sphere");
    sphere.GetTransform().SetPosition(Vector3(0, 0, 5));
    sphere.AddComponent<SphereCollider>()->SetRadius(1);
    GameObject& capsule = w.world.CreateObject("Capsule");
    capsule.GetTransform().SetPosition(Vector3(3, 0, 5));
    capsule.AddComponent<CapsuleCollider>()->SetDirection(CapsuleDirection::Z);  // 2 long along Z
    GameObject& mesh = w.world.CreateObject("Mesh");
    mesh.GetTransform().SetPosition(Vector3(6, 0, 5));
    // Two triangles form a flat square, and the ray through its centre crosses the diagonal they
    // share. A hit there must not slip between them.
    mesh.AddComponent<MeshCollider>()->SetMesh({{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}},
                                               {0, 1, 2, 0, 2, 3});
    // All three shapes are centred at z 5. The sphere's radius and the capsule's half length bring
    // their surfaces forward to 4, while the flat mesh stays at 5.
    const float expected[] = {4.0f, 4.0f, 5.0f};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        auto hit = w.physics->Raycast(Vector3(3.0f * i, 0, 0), Vector3::Forward(), 20,
                                      LayerMask::Everything());
        ASSERT_TRUE(hit);
        EXPECT_NEAR(hit->distance, expected[i], 0.01f);
        EXPECT_NEAR(hit->normal.z, -1.0f, 0.01f);
    }
    // A mesh is hit from its back too, the normal facing the ray.
    auto back = w.physics->Raycast(Vector3(6, 0, 10), Vector3::Back(), 20, LayerMask::Everything());
    ASSERT_TRUE(back);
    EXPECT_NEAR(back->normal.z, 1.0f, 0.01f);
}

TEST(PhysicsQueries, ARayStartingInsideAColliderPassesOutOfIt) {
    PhysicsTestWorld w;
    w.Floor();
    GameObject& self = w.world.CreateObject("Self");
    self.GetTransform().SetPosition(Vector3(0, 1, 0));
    self.AddComponent<CapsuleCollider>();
    // Three kinds of collider surround the start point, so the rule for starting inside is checked
    // for a capsule, a box and a sphere with one ray.
    self.AddComponent<BoxCollider>()->SetSize(Vector3(0.5f, 0.5f, 0.5f));
    self.AddComponent<SphereCollider>()->SetRadius(0.4f);
    auto hit = w.physics->Raycast(Vector3(0, 1, 0), Vector3::Down(), Mathf::kInfinity,
                                  LayerMask::Everything());
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->GetGameObject().Name(), "Floor");
    // The ray starts at height 1 and the floor's top face is at 0.
    EXPECT_NEAR(hit->distance, 1.0f, 1e-3f);
}

TEST(PhysicsQueries, RayAgainstABodyReportsTheChildColliderOnItsLayer) {
    PhysicsTestWorld w;
    GameObject& crate = w.world.CreateObject("Crate");
    crate.GetTransform().SetPosition(Vector3(0, 0, 5));
    // The parent carries the body but no collider. The hits below must therefore name the child
    // that was struck and still lead back to this body.
    crate.AddComponent<RigidBody>()->SetKinematic(true);
    for (int i = 0; i < 2; ++i) {
        GameObject& part = w.world.CreateObject(i == 0 ? "Left" : "Right");
        part.GetTransform().SetParent(&crate.GetTransform(), false);
        part.GetTransform().SetLocalPosition(Vector3(i == 0 ? -1.0f : 1.0f, 0, 0));
        part.AddComponent<BoxCollider>();
        if (i == 1) part.SetLayer(w.world.NameToLayer("Items"));
    }
    auto left =
        w.physics->Raycast(Vector3(-1, 0, 0), Vector3::Forward(), 10, LayerMask::Everything());
    ASSERT_TRUE(left);
    EXPECT_EQ(left->GetGameObject().Name(), "Left");
    EXPECT_EQ(left->GetRigidBody(), crate.GetComponent<RigidBody>());
    auto right =
        w.physics->Raycast(Vector3(1, 0, 0), Vector3::Forward(), 10, LayerMask::Everything());
    ASSERT_TRUE(right);
    EXPECT_EQ(right->GetGameObject().Name(), "Right");
    // The same ray hit "Right" a moment ago. It misses now because the child's own layer, 8, is
    // tested against the mask, whatever its parent's layer.
    EXPECT_FALSE(w.physics->Raycast(Vector3(1, 0, 0), Vector3::Forward(), 10, LayerMask::Of(0)));
}

TEST(PhysicsQueries, SphereCastHitsWhatItMeetsButNotWhatItStartsIn) {
    PhysicsTestWorld w;
    w.Box("Ceiling", Vector3(0, 3.5f, 0), Vector3(4, 1, 4));
    GameObject& self = w.world.CreateObject("Self");
    self.AddComponent<CapsuleCollider>();  // around the cast's start
    auto hit =
        w.physics->SphereCast(Vector3::Zero(), 0.5f, Vector3::Up(), 10, LayerMask::Everything());
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->GetGameObject().Name(), "Ceiling");
    // The distance is how far the sphere's centre travels: the ceiling's underside is at 3.5 - 0.5
    // = 3, and the radius of 0.5 makes contact at 2.5. The hit point lies on the ceiling, at y 3.
    EXPECT_NEAR(hit->distance, 2.5f, 0.01f);
    EXPECT_NEAR(hit->point.y, 3.0f, 0.01f);
    EXPECT_NEAR(hit->normal.y, -1.0f, 0.01f);
    // After 2.4 metres the top of the sphere is at 2.9, just short of the ceiling.
    EXPECT_FALSE(
        w.physics->SphereCast(Vector3::Zero(), 0.5f, Vector3::Up(), 2.4f, LayerMask::Everything()));
    EXPECT_FALSE(w.physics->SphereCast(Vector3::Zero(), 0.5f, Vector3::Up(), 10, LayerMask::Of(4)));
}

TEST(PhysicsQueries, OverlapsRespectMaskAndTriggersAndFillTheBufferInCreationOrder) {
    PhysicsTestWorld w;
    // The wall and the ladder both begin 0.65 from the origin, on opposite sides. Radii of 0.8 and
    // 0.7 reach them; 0.5 does not.
    GameObject& wall = w.Box("Wall", Vector3(0.9f, 0, 0), Vector3(0.5f, 3, 3));
    GameObject& ladder = w.Box("Ladder", Vector3(-0.9f, 0, 0), Vector3(0.5f, 3, 3));
    ladder.GetComponent<BoxCollider>()->SetTrigger(true);
    ladder.SetLayer(w.world.NameToLayer("Items"));
    // This box begins at x 4.5. The lying capsule at the end reaches 4.3 + 0.3 = 4.6, so it
    // touches the wall and this box, but not the ladder on the other side.
    w.Box("Far", Vector3(5, 0, 0), Vector3::One());

    auto all = w.physics->OverlapSphere(Vector3::Zero(), 0.8f, LayerMask::Everything());
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(&all[0]->GetGameObject(), &wall);
    EXPECT_EQ(&all[1]->GetGameObject(), &ladder);
    EXPECT_EQ(
        w.physics
            ->OverlapSphere(Vector3::Zero(), 0.8f, LayerMask::Everything(), QueryTriggers::Ignore)
            .size(),
        1u);
    EXPECT_EQ(w.physics->OverlapSphere(Vector3::Zero(), 0.5f, LayerMask::Everything()).size(), 0u);

    // The buffer has a single slot on purpose, to show what happens when more colliders match than
    // fit.
    std::array<Collider*, 1> one{};
    const LayerMask items = LayerMask::FromNames(w.world, {"Items"});
    EXPECT_EQ(w.physics->OverlapCapsule(Vector3(0, -1, 0), Vector3(0, 1, 0), 0.7f, one, items), 1);
    EXPECT_EQ(&one[0]->GetGameObject(), &ladder);
    EXPECT_EQ(w.physics->OverlapCapsule(Vector3(0, -1, 0), Vector3(0, 1, 0), 0.7f, one, items,
                                        QueryTriggers::Ignore),
              0);
    // Two colliders match, but the result is 1: the count is of entries written to the buffer, not
    // of matches found.
    EXPECT_EQ(w.physics->OverlapCapsule(Vector3(0, -1, 0), Vector3(0, 1, 0), 0.7f, one,
                                        LayerMask::Everything()),
              1);
    EXPECT_EQ(&one[0]->GetGameObject(), &wall);  // the first of the two
    // A capsule lying along X reaches the far box; one standing up does not.
    EXPECT_EQ(
        w.physics
            ->OverlapCapsule(Vector3(0, 0, 0), Vector3(4.3f, 0, 0), 0.3f, LayerMask::Everything())
            .size(),
        2u);
}

TEST(PhysicsQueries, MaskFieldsReadLayerNamesFromData) {
    PhysicsTestWorld w;
    // Reading a field requires a load context, so this one does nothing and returns empty values.
    // A mask must be readable without assets, templates or late references.
    struct Ctx final : LoadContext {
        void ResolveLater(std::string, const TypeInfo&, std::function<bool(Object*)>) override {}
        std::shared_ptr<DataAsset> LoadAsset(const std::string&, const TypeInfo&,
                                             std::string&) override {
            return {};
        }
        GameObject* LoadTemplate(const std::string&, std::string&) override { return nullptr; }
        void AfterResolve(std::function<void()>) override {}
        std::filesystem::path ContentRoot() const override { return {}; }
        void Report(const std::string&) override {}
        std::string Where() const override { return {}; }
    } ctx;
    LayerMask mask;
    std::string error;
    ASSERT_TRUE(FieldTraits<LayerMask>::FromJson(
        mask, nlohmann::json::parse(R"(["Water", "Items"])"), ctx, error));
    // The names become bits once a world is given to look them up in: Water is layer 4 and Items
    // layer 8, so 16 + 256 = 272.
    EXPECT_EQ(mask.Bits(w.world), (1u << 4) | (1u << 8));
    // A plain number is taken as the bits themselves, so 5 means layers 0 and 2. It replaces the
    // names read before instead of adding to them.
    ASSERT_TRUE(FieldTraits<LayerMask>::FromJson(mask, nlohmann::json(5), ctx, error));
    EXPECT_EQ(mask.Bits(w.world), 5u);
    // A JSON boolean is neither a list of names nor a number, so it must be refused with a message
    // rather than read as 1.
    EXPECT_FALSE(FieldTraits<LayerMask>::FromJson(mask, nlohmann::json(true), ctx, error));
    EXPECT_FALSE(error.empty());
}

TEST(PhysicsDebugDraw, OutlinesEveryColliderWhereItIs) {
    struct Lines final : DebugDraw {
        std::vector<std::pair<Vector3, Vector3>> lines;
        void Line(const Vector3& a, const Vector3& b, const Color&) override {
            lines.emplace_back(a, b);
        }
    } draw;
    PhysicsTestWorld w;
    w.Box("Near", Vector3(10, 0, 0), Vector3::One());
    w.physics->DrawDebug(draw);
    ASSERT_GE(draw.lines.size(), 12u);  // a box's edges at least
    for (const auto& [a, b] : draw.lines) {
        // The unit box reaches 0.5 from its centre, and the tolerance of 0.6 leaves a little room
        // for the outline. Lines drawn around the world origin would fail on x.
        EXPECT_NEAR(a.x, 10.0f, 0.6f);
        EXPECT_NEAR(b.y, 0.0f, 0.6f);
    }
    // The recorder keeps adding to its list, so the first drawing is cleared before the next one.
    draw.lines.clear();
    w.Ball("Ball", Vector3(-10, 0, 0));
    w.physics->DrawDebug(draw);
    // The second drawing holds the box at x 10 as well, so it is enough that some line starts near
    // the ball, which spans x -10.25 to -9.75.
    EXPECT_TRUE(std::any_of(draw.lines.begin(), draw.lines.end(),
                            [](const auto& l) { return l.first.x < -9.0f; }));
}

}  // namespace
}  // namespace lantern::test
