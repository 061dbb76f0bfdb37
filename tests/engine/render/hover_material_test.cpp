// Materials appended to and removed from a renderer's list change the picture where the object
// is, and only there; the camera's projection lands where the renderer draws; lamps light what
// they reach and the shadowed lamp darkens what lies behind an object but never a surface by
// its own shadow.

#include "render_fixture.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/data/resources.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"

#include <gtest/gtest.h>

#include <string>

namespace lantern::test {
namespace {

class PictureTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        if (HasFatalFailure()) return;
        camera = &AddCamera();
        GameObject& sun = world->CreateObject("Sun");
        sun.GetTransform().SetEulerAngles({50, 30, 0});
        sun.AddComponent<Light>()->type = LightType::Directional;
    }

    MeshRenderer& AddShape(const char* name, PrimitiveType shape, Vector3 position,
                           MaterialRef material) {
        GameObject& go = world->CreateObject(name);
        go.GetTransform().SetPosition(position);
        auto* renderer = go.AddComponent<MeshRenderer>();
        renderer->mesh = Mesh::Primitive(shape);
        renderer->materials = {std::move(material)};
        return *renderer;
    }

    /// The pixel (from the top-left) where a world point lands.
    std::array<int, 2> PixelOf(const Vector3& world) const {
        const Vector3 s = camera->WorldToScreenPoint(world);
        return {static_cast<int>(s.x), kHeight - 1 - static_cast<int>(s.y)};
    }

    Camera* camera = nullptr;
};

struct OverlayCase {
    const char* name;
    MaterialShader shader;
    PrimitiveType shape;  // a solid or a flat one (pictures are flat)
    /// Where the change must show: around the silhouette (outline) or on the object (glow).
    bool onTheObject;
};
void PrintTo(const OverlayCase& c, std::ostream* out) { *out << c.name; }

class HoverMaterialTest : public PictureTest, public ::testing::WithParamInterface<OverlayCase> {};

TEST_P(HoverMaterialTest, AppendingChangesTheObjectAndRemovingRestoresThePicture) {
    const OverlayCase c = GetParam();
    auto grey = Material::Create(MaterialShader::Standard, Color(0.5f, 0.5f, 0.5f, 1));
    MeshRenderer& box = AddShape("Box", c.shape, {0, 0, 5}, grey);
    AddShape("Other", PrimitiveType::Sphere, {-2.2f, 0, 6}, grey);
    const FrameImage before = Frame();

    auto hover = Material::Create(c.shader, Color(1, 0.8f, 0.1f, 1));
    auto list = box.SharedMaterials();
    list.push_back(hover);
    box.SetSharedMaterials(list);
    const FrameImage highlighted = Frame();

    // The change lies around the box: every changed pixel is within a few pixels of its
    // projected bounds, and the other sphere is untouched.
    const Bounds b = box.WorldBounds();
    int minX = kWidth, minY = kHeight, maxX = -1, maxY = -1;
    for (float x : {-1.0f, 1.0f}) {
        for (float y : {-1.0f, 1.0f}) {
            for (float z : {-1.0f, 1.0f}) {
                const auto p =
                    PixelOf(b.center + Vector3(x * b.extents.x, y * b.extents.y, z * b.extents.z));
                minX = std::min(minX, p[0]), maxX = std::max(maxX, p[0]);
                minY = std::min(minY, p[1]), maxY = std::max(maxY, p[1]);
            }
        }
    }
    int changed = 0, outside = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (before.At(x, y) == highlighted.At(x, y)) continue;
            ++changed;
            if (x < minX - 8 || x > maxX + 8 || y < minY - 8 || y > maxY + 8) ++outside;
        }
    }
    EXPECT_GT(changed, 100) << c.name << " drew nothing visible";
    EXPECT_EQ(outside, 0) << c.name << " changed pixels away from the object";
    const auto center = PixelOf(b.center);
    if (c.onTheObject) {
        EXPECT_NE(before.At(center[0], center[1]), highlighted.At(center[0], center[1]));
    } else {
        EXPECT_EQ(before.At(center[0], center[1]), highlighted.At(center[0], center[1]))
            << "an outline shows around the object, not over it";
        // The outline's colour in the few pixels above the box's top edge.
        bool yellow = false;
        for (int y = minY - 5; y < minY; ++y) {
            const auto p = highlighted.At((minX + maxX) / 2, y);
            yellow = yellow || (p[0] > 200 && p[1] > 150 && p[2] < 100);
        }
        EXPECT_TRUE(yellow) << "no outline colour just above the box";
    }

    list.pop_back();
    box.SetSharedMaterials(list);
    EXPECT_EQ(CountDifferent(before, Frame(), 0), 0)
        << "removing the material restores the picture";
}

INSTANTIATE_TEST_SUITE_P(
    Shaders, HoverMaterialTest,
    ::testing::Values(OverlayCase{"Outline", MaterialShader::Outline, PrimitiveType::Box, false},
                      OverlayCase{"FlatOutline", MaterialShader::Outline, PrimitiveType::Quad,
                                  false},
                      OverlayCase{"Glow", MaterialShader::Glow, PrimitiveType::Box, true}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(PictureTest, TheLevelsHoverGlowMakesADarkWoodPanelPlainlyStandOut) {
    // The glow the house's interactables use, on the dark wood most of them are made of, lit
    // as dimly as a room away from its lamp: the hovered panel must read at a glance (warm and
    // far brighter), not as a faint tint.
    auto* resources = world->AddSystem(std::make_unique<Resources>(*world, ContentDir()));
    std::string error;
    auto glow = resources->LoadAsset<Material>("materials/HoverGlow", error);
    auto wood = resources->LoadAsset<Material>("materials/house/DarkWood", error);
    ASSERT_TRUE(glow && wood) << error;
    world->Find("Sun")->GetComponent<Light>()->intensity = 0.35f;
    MeshRenderer& panel = AddShape("Panel", PrimitiveType::Box, {0, 0, 3}, wood);
    panel.GetTransform().SetLocalScale({1.2f, 1.2f, 0.05f});
    auto meanOfCentre = [&](const FrameImage& f) {
        const auto c = PixelOf({0, 0, 3});
        std::array<double, 3> sum{};
        int n = 0;
        for (int y = c[1] - 10; y <= c[1] + 10; ++y) {
            for (int x = c[0] - 10; x <= c[0] + 10; ++x, ++n) {
                for (int k = 0; k < 3; ++k) sum[k] += f.At(x, y)[k];
            }
        }
        for (double& v : sum) v /= n;
        return sum;
    };
    const auto plain = meanOfCentre(Frame());
    auto list = panel.SharedMaterials();
    list.push_back(glow);
    panel.SetSharedMaterials(list);
    const auto hovered = meanOfCentre(Frame());
    EXPECT_GT(hovered[0] - plain[0], 80) << "the glow is faint on dark wood";
    EXPECT_GT(hovered[0] - hovered[2], 60) << "the glow is not warm";
}

TEST_F(PictureTest, EachObjectShowsItsColourWhereTheCameraProjectsIt) {
    // Unlit, so the colours are exact; a turned camera and shapes off the axis catch mirrored
    // or flipped projections and wrongly culled faces.
    camera->GetTransform().SetPositionAndRotation({0.5f, 1, -1}, Quaternion::Euler(8, 12, 0));
    struct Shape {
        PrimitiveType type;
        Vector3 position;
        Color color;
    };
    const Shape shapes[] = {
        {PrimitiveType::Box, {-1.5f, 0.2f, 5}, Color(1, 0, 0, 1)},
        {PrimitiveType::Sphere, {2.5f, 1.6f, 6}, Color(0, 1, 0, 1)},
        {PrimitiveType::Capsule, {1.0f, -0.5f, 4}, Color(0, 0, 1, 1)},
        {PrimitiveType::Cylinder, {-0.3f, 2.2f, 7}, Color(1, 1, 0, 1)},
    };
    for (const Shape& s : shapes)
        AddShape("Shape", s.type, s.position, Material::Create(MaterialShader::Unlit, s.color));
    const FrameImage frame = Frame();
    for (const Shape& s : shapes) {
        const auto p = PixelOf(s.position);
        ASSERT_TRUE(p[0] >= 0 && p[0] < kWidth && p[1] >= 0 && p[1] < kHeight);
        const auto px = frame.At(p[0], p[1]);
        EXPECT_EQ(px[0], s.color.r * 255) << "shape at " << s.position;
        EXPECT_EQ(px[1], s.color.g * 255) << "shape at " << s.position;
        EXPECT_EQ(px[2], s.color.b * 255) << "shape at " << s.position;
    }
}

TEST_F(PictureTest, ASwitchedOffRendererOrInactiveObjectIsNotDrawn) {
    MeshRenderer& box = AddShape("Box", PrimitiveType::Box, {0, 0, 4},
                                 Material::Create(MaterialShader::Unlit, Color::Red()));
    const auto p = PixelOf({0, 0, 4});
    EXPECT_EQ(Frame().At(p[0], p[1])[0], 255);
    box.SetEnabled(false);
    EXPECT_EQ(Frame().At(p[0], p[1])[0], 0) << "a disabled renderer";
    box.SetEnabled(true);
    box.GetGameObject().SetActive(false);
    EXPECT_EQ(Frame().At(p[0], p[1])[0], 0) << "an inactive object";
}

TEST_F(PictureTest, TheShadowedSpotLightDarkensWhatLiesBehindAnObject) {
    // A lamp straight above a small box over a floor; the camera looks at the floor below the
    // box from the side, past the box.
    camera->GetTransform().SetPositionAndRotation({0, 3, -4},
                                                  Quaternion::LookRotation(Vector3(0, -3, 4)));
    GameObject& lamp = world->CreateObject("Lamp");
    lamp.GetTransform().SetPositionAndRotation({0, 4, 0}, Quaternion::Euler(90, 0, 0));
    auto* light = lamp.AddComponent<Light>();
    light->type = LightType::Spot;
    light->spotAngle = 80;
    light->range = 10;
    GameObject& floor = world->CreateObject("Floor");
    auto* floorRenderer = floor.AddComponent<MeshRenderer>();
    floorRenderer->mesh = Mesh::Primitive(PrimitiveType::Plane);
    floorRenderer->materials = {
        Material::Create(MaterialShader::Standard, Color(0.8f, 0.8f, 0.8f, 1))};
    MeshRenderer& box = AddShape("Box", PrimitiveType::Box, {0, 1, 0}, Material::Create());
    box.GetTransform().SetLocalScale({0.5f, 0.5f, 0.5f});
    world->Find("Sun")->SetActive(false);

    const auto below = PixelOf({0, 0, 0});
    const auto aside = PixelOf({1.2f, 0, 0});
    const FrameImage open = Frame();
    light->shadows = LightShadows::Hard;
    const FrameImage shadowed = Frame();
    EXPECT_LT(shadowed.At(below[0], below[1])[0] * 2, open.At(below[0], below[1])[0])
        << "the floor under the box is in its shadow";
    EXPECT_NEAR(shadowed.At(aside[0], aside[1])[0], open.At(aside[0], aside[1])[0], 2)
        << "the floor beside it is lit as before";
    box.castShadows = false;
    EXPECT_NEAR(Frame().At(below[0], below[1])[0], open.At(below[0], below[1])[0], 2);
}

TEST_F(PictureTest, MoreLightsThanTheShaderTakesKeepTheShadowedLampAndTheNearest) {
    // Twelve lamps, the shadowed spot among the nearest: the floor draws with eight of them (it
    // used to pad the list with an empty slot and crash when the shadowed lamp was already in).
    camera->GetTransform().SetPositionAndRotation({0, 3, -4},
                                                  Quaternion::LookRotation(Vector3(0, -3, 4)));
    GameObject& floor = world->CreateObject("Floor");
    auto* floorRenderer = floor.AddComponent<MeshRenderer>();
    floorRenderer->mesh = Mesh::Primitive(PrimitiveType::Plane);
    floorRenderer->materials = {
        Material::Create(MaterialShader::Standard, Color(0.8f, 0.8f, 0.8f, 1))};
    for (int i = 0; i < 12; ++i) {
        GameObject& lamp = world->CreateObject("Lamp");
        lamp.GetTransform().SetPositionAndRotation(
            {static_cast<float>(i) - 6, 2, static_cast<float>(i)}, Quaternion::Euler(90, 0, 0));
        auto* light = lamp.AddComponent<Light>();
        light->type = i == 1 ? LightType::Spot : LightType::Point;
        if (i == 1) light->shadows = LightShadows::Soft;
        light->range = 6;
    }
    const FrameImage frame = Frame();
    EXPECT_EQ(render->Stats().lights, 13) << "the twelve lamps and the sun";
    EXPECT_EQ(render->Stats().surfaceLights, RenderSystem::kMaxLights)
        << "the floor, which all of them reach, is shaded with eight";
    const auto centre = PixelOf({0, 0, 0});
    EXPECT_GT(frame.At(centre[0], centre[1])[0], 0) << "the floor is lit";
}

TEST_F(PictureTest, ACameraClearingToItsColourHidesTheCamerasBelowItAndTheyAreNotDrawn) {
    AddShape("Box", PrimitiveType::Box, {0, 0, 4}, Material::Create());
    camera->GetTransform().SetPosition({0, 0, 0});
    const FrameImage alone = Frame();
    const int drawn = render->Stats().drawCalls;
    ASSERT_GT(drawn, 0);

    GameObject& over = world->CreateObject("Menu Camera");
    over.GetTransform().SetPosition({0, 0, 50});  // looks away from the box
    auto* menu = over.AddComponent<Camera>();
    menu->depth = 1;
    menu->backgroundColor = Color(0, 0, 1, 1);
    FrameImage frame = Frame();
    EXPECT_EQ(render->Stats().cameras, 1);
    EXPECT_EQ(render->Stats().drawCalls, 0) << "the box is drawn only by the hidden camera";
    EXPECT_EQ(frame.At(kWidth / 2, kHeight / 2)[2], 255);

    menu->clearFlags = CameraClearFlags::Depth;  // draws over the one below: both are drawn
    frame = Frame();
    EXPECT_EQ(render->Stats().cameras, 2);
    EXPECT_EQ(render->Stats().drawCalls, drawn);
    EXPECT_EQ(CountDifferent(frame, alone), 0);
}

TEST_F(PictureTest, EveryLampLightsWhatItReachesWithMoreLampsInViewThanASurfaceTakes) {
    // Twelve boxes in a row seen from above, each under a short-reaching lamp of its own.
    world->Find("Sun")->SetActive(false);
    camera->GetTransform().SetPositionAndRotation({0, 16, 0}, Quaternion::Euler(90, 0, 0));
    constexpr int kBoxes = 12;
    static_assert(kBoxes > RenderSystem::kMaxLights);
    std::vector<Vector3> places;
    for (int i = 0; i < kBoxes; ++i) {
        const Vector3 at{(i - (kBoxes - 1) * 0.5f) * 1.6f, 0, (i % 2) * 1.5f - 0.75f};
        places.push_back(at);
        AddShape("Box", PrimitiveType::Box, at,
                 Material::Create(MaterialShader::Standard, Color(0.8f, 0.8f, 0.8f, 1)));
        GameObject& lamp = world->CreateObject("Lamp " + std::to_string(i));
        lamp.GetTransform().SetPosition(at + Vector3{0, 1.2f, 0});
        auto* light = lamp.AddComponent<Light>();
        light->type = LightType::Point;
        light->range = 1.5f;
        light->intensity = 2;
    }
    const FrameImage frame = Frame();
    for (const Vector3& at : places) {
        const auto p = PixelOf(at + Vector3{0, 0.5f, 0});
        EXPECT_GT(frame.At(p[0], p[1])[0], 120) << "the box at " << at << " is left dark";
    }
    EXPECT_EQ(render->Stats().lights, kBoxes);
    EXPECT_EQ(render->Stats().surfaceLights, kBoxes) << "each box is shaded by its own lamp only";
}

TEST_F(PictureTest, OfTwoSurfacesAtOneDepthTheLaterDrawnShowsLitOnce) {
    // A red and then a green quad in one plane, both lit: the depth pass before the lit one
    // must neither hide the second (it meets the same depth) nor shade both into a blend.
    const Vector3 at{0, 0, 4};
    MeshRenderer& red = AddShape("Red", PrimitiveType::Quad, at,
                                 Material::Create(MaterialShader::Standard, Color(1, 0, 0, 1)));
    MeshRenderer& green = AddShape("Green", PrimitiveType::Quad, at,
                                   Material::Create(MaterialShader::Standard, Color(0, 1, 0, 1)));
    red.GetTransform().SetLocalScale({2, 2, 1});
    green.GetTransform().SetLocalScale({2, 2, 1});
    const FrameImage both = Frame();
    EXPECT_EQ(render->Stats().depthDrawCalls, render->Stats().drawCalls);
    red.SetEnabled(false);
    const FrameImage alone = Frame();
    const auto p = PixelOf(at);
    EXPECT_GT(both.At(p[0], p[1])[1], 20) << "the later surface is hidden";
    EXPECT_EQ(both.At(p[0], p[1]), alone.At(p[0], p[1])) << "the earlier surface shows through";
}

TEST_F(PictureTest, UnderTheShadowedLampASurfaceDoesNotShadowItself) {
    // A floor and a slab (a bed's sheet) under a lamp off to one side, lit at a slant, and
    // nothing between them and the lamp: shadows on or off, the picture must be the same.
    world->Find("Sun")->SetActive(false);
    camera->GetTransform().SetPositionAndRotation({0, 2.2f, -3},
                                                  Quaternion::LookRotation(Vector3(0, -1.6f, 3)));
    GameObject& lamp = world->CreateObject("Lamp");
    lamp.GetTransform().SetPositionAndRotation(
        {-2.5f, 2.4f, 0.5f}, Quaternion::LookRotation(Vector3(2.5f, -2.4f, 0.5f)));
    auto* light = lamp.AddComponent<Light>();
    light->type = LightType::Spot;
    light->spotAngle = 110;
    light->range = 7;
    light->intensity = 2.2f;
    light->shadowStrength = 0.8f;
    GameObject& floor = world->CreateObject("Floor");
    floor.GetTransform().SetLocalScale({2, 1, 2});
    auto* floorRenderer = floor.AddComponent<MeshRenderer>();
    floorRenderer->mesh = Mesh::Primitive(PrimitiveType::Plane);
    floorRenderer->materials = {
        Material::Create(MaterialShader::Standard, Color(0.7f, 0.6f, 0.5f, 1))};
    MeshRenderer& sheet =
        AddShape("Sheet", PrimitiveType::Box, {0.3f, 0.5f, 0.8f},
                 Material::Create(MaterialShader::Standard, Color(0.9f, 0.9f, 0.9f, 1)));
    sheet.GetTransform().SetLocalScale({1.4f, 0.12f, 2.0f});

    for (const LightShadows kind : {LightShadows::Hard, LightShadows::Soft}) {
        light->shadows = LightShadows::None;
        const FrameImage open = Frame();
        light->shadows = kind;
        const FrameImage shadowed = Frame();
        // The sheet's shadow on the floor is real; count the darkened pixels of the sheet's
        // own top face only, and of the floor in front of it (toward the lamp and camera).
        int acne = 0, looked = 0;
        for (float x = -0.6f; x <= 0.6f; x += 0.05f) {
            for (float z = -0.1f; z <= 1.7f; z += 0.05f) {
                for (const Vector3& at :
                     {Vector3{0.3f + x, 0.561f, z}, Vector3{x - 0.6f, 0, z - 2.0f}}) {
                    const auto p = PixelOf(at);
                    ++looked;
                    if (shadowed.At(p[0], p[1])[0] + 6 < open.At(p[0], p[1])[0]) ++acne;
                }
            }
        }
        EXPECT_EQ(acne, 0) << (kind == LightShadows::Soft ? "soft" : "hard") << ": " << acne
                           << " of " << looked << " lit points darkened by their own surface";
    }
}

}  // namespace
}  // namespace lantern::test
