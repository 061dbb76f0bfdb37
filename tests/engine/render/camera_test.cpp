// The camera's projections: a world point projected onto the screen and cast back as a screen
// ray hits the same object at the same point; viewport points and world points round-trip.
// No GL: cameras are plain data in headless runs.

#include "render_fixture.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include <cmath>

namespace lantern::test {
namespace {

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterRenderTestTypes();
        auto* input = world.AddSystem(std::make_unique<InputSystem>());
        input->SetScreenSize({800, 450});  // not square: aspect errors show
        physics = world.AddSystem(std::make_unique<PhysicsWorld>(world));
        GameObject& go = world.CreateObject("Camera");
        go.SetTag("MainCamera");
        go.GetTransform().SetPositionAndRotation({1, 2, -3}, Quaternion::Euler(15, -20, 4));
        camera = go.AddComponent<Camera>();
        camera->fieldOfView = 50;
    }

    GameObject& AddBox(const char* name, Vector3 position, Vector3 scale, Vector3 euler = {}) {
        GameObject& go = world.CreateObject(name);
        go.GetTransform().SetPositionAndRotation(position, Quaternion::Euler(euler));
        go.GetTransform().SetLocalScale(scale);
        go.AddComponent<BoxCollider>();
        return go;
    }

    World world;
    PhysicsWorld* physics = nullptr;
    Camera* camera = nullptr;
};

TEST_F(CameraTest, APointProjectedAndCastBackHitsTheSameObjectThere) {
    struct Target {
        const char* name;
        Vector3 position, scale, euler;
        Vector3 localPoint;  // on the face towards the camera, in the box's own space (-0.5..0.5)
    };
    const Target targets[] = {
        {"Near", {-1.0f, 1.0f, 3}, {1, 1, 1}, {0, 0, 0}, {0.2f, 0.1f, -0.5f}},
        {"Far turned", {4.0f, 0.5f, 12}, {2, 3, 0.5f}, {0, 30, 10}, {-0.3f, 0.35f, -0.5f}},
        {"Low wide", {-4.0f, -1.5f, 9}, {5, 0.4f, 2}, {0, -15, 0}, {0.4f, 0.5f, 0.1f}},
        {"High edge", {2.0f, 3.0f, 6}, {1, 1, 1}, {20, 0, 0}, {0.45f, -0.45f, -0.5f}},
    };
    for (const Target& t : targets) AddBox(t.name, t.position, t.scale, t.euler);
    for (const Target& t : targets) {
        SCOPED_TRACE(t.name);
        GameObject* box = world.Find(t.name);
        ASSERT_NE(box, nullptr);
        const Vector3 point = box->GetTransform().TransformPoint(t.localPoint);
        const Vector3 screen = camera->WorldToScreenPoint(point);
        ASSERT_GT(screen.z, 0) << "in front of the camera";
        ASSERT_TRUE(screen.x > 0 && screen.x < 800 && screen.y > 0 && screen.y < 450)
            << "on the screen";

        const Ray ray = camera->ScreenPointToRay(screen);
        const auto hit = physics->Raycast(ray.origin, ray.direction, 100);
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(&hit->collider->GetGameObject(), box);
        EXPECT_NEAR(Vector3::Distance(hit->point, point), 0.0f, 0.002f);

        const Vector3 viewport = camera->WorldToViewportPoint(point);
        EXPECT_NEAR(viewport.x, screen.x / 800, 1e-5f);
        EXPECT_NEAR(viewport.y, screen.y / 450, 1e-5f);
        EXPECT_NEAR(Vector3::Distance(camera->ViewportToWorldPoint(viewport), point), 0.0f, 1e-4f);
    }
}

TEST_F(CameraTest, ViewportCornersAndCentreFollowTheFieldOfView) {
    // The screen's centre looks along the camera's forward axis; the top edge's centre is half the
    // vertical field of view above it; the right edge's centre half the horizontal one.
    const Transform& t = camera->GetTransform();
    EXPECT_LT(Vector3::Angle(camera->ViewportPointToRay({0.5f, 0.5f, 0}).direction, t.Forward()),
              0.01f);
    EXPECT_NEAR(Vector3::Angle(camera->ViewportPointToRay({0.5f, 1, 0}).direction, t.Forward()),
                25.0f, 0.01f);
    const float halfHorizontal =
        std::atan(std::tan(25.0f * Mathf::kDeg2Rad) * 800.0f / 450.0f) * Mathf::kRad2Deg;
    EXPECT_NEAR(Vector3::Angle(camera->ViewportPointToRay({1, 0.5f, 0}).direction, t.Forward()),
                halfHorizontal, 0.01f);
    // Up on the screen is up for the camera; right is right.
    EXPECT_GT(Vector3::Dot(camera->ViewportToWorldPoint({0.5f, 1, 5}) -
                               camera->ViewportToWorldPoint({0.5f, 0, 5}),
                           t.Up()),
              0);
    EXPECT_GT(Vector3::Dot(camera->ViewportToWorldPoint({1, 0.5f, 5}) -
                               camera->ViewportToWorldPoint({0, 0.5f, 5}),
                           t.Right()),
              0);
    // Rays start on the near plane.
    const Ray corner = camera->ViewportPointToRay({0, 0, 0});
    EXPECT_NEAR(Vector3::Dot(corner.origin - t.Position(), t.Forward()), camera->nearClipPlane,
                1e-5f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    GameObject& other = world.CreateObject("Other");
    other.AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(world), camera);
    camera->SetEnabled(false);
    EXPECT_EQ(Camera::Main(world), nullptr) << "an untagged camera is never the main one";
    other.SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(world), other.GetComponent<Camera>());
}

}  // namespace
}  // namespace lantern::test
