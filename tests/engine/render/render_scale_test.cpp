// The render scale: below 1 the 3D view is drawn into a smaller target of its own and stretched
// over the frame, the UI drawn after it at full size. At the window's own size that path draws
// the picture the direct one does; at half size it is the same picture, softer, with the UI as
// sharp as ever and outlines as wide on the screen.

#include "render_fixture.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

namespace lantern::test {
namespace {

// A UI panel over the left of the grey box, as pixels from the bottom-left.
constexpr int kPanelX = 40, kPanelY = 90, kPanelW = 110, kPanelH = 60;

class RenderScaleTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        if (HasFatalFailure()) return;
        AddCamera();
        GameObject& sun = world->CreateObject("Sun");
        sun.GetTransform().SetEulerAngles({50, 30, 0});
        sun.AddComponent<Light>()->type = LightType::Directional;
        // A turned box in front of a sphere it partly hides (the smaller target needs its own
        // depth), the box outlined in yellow.
        box = &AddShape(PrimitiveType::Box, {0.3f, 0, 4}, Color(0.55f, 0.55f, 0.55f, 1));
        box->GetTransform().SetEulerAngles({20, 35, 0});
        box->materials.push_back(Material::Create(MaterialShader::Outline, Color(1, 0.9f, 0, 1)));
        AddShape(PrimitiveType::Sphere, {-0.6f, 0.3f, 5.5f}, Color(0.2f, 0.4f, 0.9f, 1))
            .GetTransform()
            .SetLocalScale({2, 2, 2});

        RectTransform& canvas = CreateUiObject(*world, "Canvas", nullptr);
        canvas.GetGameObject().AddComponent<Canvas>()->scaleMode =
            CanvasScaleMode::ConstantPixelSize;
        RectTransform& panel = CreateUiObject(*world, "Panel", &canvas);
        panel.SetAnchors({0, 0}, {0, 0});
        panel.SetPivot({0, 0});
        panel.SetAnchoredPosition({kPanelX, kPanelY});
        panel.SetSizeDelta({kPanelW, kPanelH});
        panel.GetGameObject().AddComponent<Image>()->color = Color(1, 1, 1, 1);
    }

    MeshRenderer& AddShape(PrimitiveType shape, Vector3 position, Color color) {
        GameObject& go = world->CreateObject("Shape");
        go.GetTransform().SetPosition(position);
        auto* renderer = go.AddComponent<MeshRenderer>();
        renderer->mesh = Mesh::Primitive(shape);
        renderer->materials = {Material::Create(MaterialShader::Standard, color)};
        return *renderer;
    }

    /// Pixels of the outline's yellow.
    static int Yellow(const FrameImage& f) {
        int count = 0;
        for (int y = 0; y < f.height; ++y) {
            for (int x = 0; x < f.width; ++x) {
                const auto p = f.At(x, y);
                if (p[0] > 180 && p[1] > 150 && p[2] < 90) ++count;
            }
        }
        return count;
    }

    /// Whether (x, y) from the top-left lies in the UI panel, `margin` pixels in.
    static bool InPanel(int x, int y, int margin = 0) {
        const int fromBottom = kHeight - 1 - y;
        return x >= kPanelX + margin && x < kPanelX + kPanelW - margin &&
               fromBottom >= kPanelY + margin && fromBottom < kPanelY + kPanelH - margin;
    }

    MeshRenderer* box = nullptr;
};

TEST_F(RenderScaleTest, TheScaleIsClampedAndSetsTheViewsPixelSize) {
    struct Case {
        float scale;
        float taken;
        int width, height;
    };
    const Case cases[] = {
        {1.0f, 1.0f, 320, 240},
        {0.75f, 0.75f, 240, 180},
        {0.5f, 0.5f, 160, 120},
        {0.33f, 0.33f, 106, 79},  // rounded: 105.6 x 79.2
        {0.1f, RenderTarget::kMinRenderScale, 80, 60},
        {3.0f, 1.0f, 320, 240},
        {std::numeric_limits<float>::quiet_NaN(), 1.0f, 320, 240},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        render->SetRenderScale(c.scale);
        EXPECT_FLOAT_EQ(render->RenderScale(), c.taken);
        EXPECT_EQ(render->SceneSize(), std::make_pair(c.width, c.height));
    }
    // The frame keeps the window's size; a resized window scales the view with it.
    render->SetRenderScale(0.5f);
    render->SetTargetSize(200, 100);
    const FrameImage frame = Frame();
    EXPECT_EQ(frame.width, 200);
    EXPECT_EQ(frame.height, 100);
    EXPECT_EQ(render->Stats().sceneWidth, 100);
    EXPECT_EQ(render->Stats().sceneHeight, 50);
}

TEST_F(RenderScaleTest, TheSmallerTargetAtTheWindowsSizeDrawsTheDirectPicture) {
    const FrameImage direct = Frame();
    ASSERT_EQ(render->Stats().sceneWidth, kWidth);
    ASSERT_GT(Yellow(direct), 50) << "the outline is missing from the scene";
    // Below 1, yet rounded to the window's size: the view goes through its own target and is
    // copied over the frame, pixel for pixel.
    render->SetRenderScale(0.999f);
    const FrameImage offscreen = Frame();
    EXPECT_EQ(render->Stats().sceneWidth, kWidth);
    EXPECT_EQ(render->Stats().sceneHeight, kHeight);
    EXPECT_EQ(CountDifferent(direct, offscreen, 2), 0);
    // And back at 1 the view is drawn straight into the frame again, the same picture.
    render->SetRenderScale(1);
    EXPECT_EQ(CountDifferent(direct, Frame(), 0), 0);
}

TEST_F(RenderScaleTest, AtHalfScaleTheViewIsSofterButTheSamePictureAndTheUiStaysSharp) {
    const FrameImage full = Frame();
    render->SetRenderScale(0.5f);
    const FrameImage half = Frame();
    ASSERT_EQ(half.width, kWidth);
    ASSERT_EQ(half.height, kHeight);
    EXPECT_EQ(render->Stats().sceneWidth, kWidth / 2);
    EXPECT_EQ(render->Stats().sceneHeight, kHeight / 2);

    // The 3D view: drawn at a quarter of the pixels, so it differs along the edges, but
    // the same picture (a view drawn into a corner, flipped or without depth would not be):
    // 8 × 8 blocks away from the panel agree on average.
    EXPECT_GT(CountDifferent(full, half, 8), 100) << "the view was not drawn smaller";
    double worstBlock = 0;
    for (int by = 0; by + 8 <= kHeight; by += 8) {
        for (int bx = 0; bx + 8 <= kWidth; bx += 8) {
            if (InPanel(bx, by, -8) || InPanel(bx + 7, by + 7, -8)) continue;
            double sum[2][3] = {};
            for (int y = by; y < by + 8; ++y) {
                for (int x = bx; x < bx + 8; ++x) {
                    for (int k = 0; k < 3; ++k) {
                        sum[0][k] += full.At(x, y)[k];
                        sum[1][k] += half.At(x, y)[k];
                    }
                }
            }
            for (int k = 0; k < 3; ++k)
                worstBlock = std::max(worstBlock, std::abs(sum[0][k] - sum[1][k]) / 64);
        }
    }
    EXPECT_LT(worstBlock, 48) << "a part of the view moved or changed at half scale";

    // The UI is drawn after the stretch at the window's size: every pixel of the panel, its
    // edge rows and columns too, is exactly as at full scale.
    int panelDifferent = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (InPanel(x, y) && full.At(x, y) != half.At(x, y)) ++panelDifferent;
        }
    }
    EXPECT_EQ(panelDifferent, 0) << "the UI went through the smaller target";

    // Outlines keep their width on the screen (not twice as wide at half scale).
    const int fullYellow = Yellow(full), halfYellow = Yellow(half);
    EXPECT_GT(halfYellow, fullYellow * 6 / 10);
    EXPECT_LT(halfYellow, fullYellow * 14 / 10);
}

}  // namespace
}  // namespace lantern::test
