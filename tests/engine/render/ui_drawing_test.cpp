// The retained UI as the renderer draws it: fill amounts, canvas-group alpha, draw order, the
// blur material, and the debug overlay over everything.

#include "render_fixture.h"

#include "engine/app/debug_overlay.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/graphic_material.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

#include <gtest/gtest.h>

namespace lantern::test {
namespace {

class UiDrawingTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        if (HasFatalFailure()) return;
        AddCamera();
        canvas = &CreateUiObject(*world, "Canvas", nullptr);
        auto* c = canvas->GetGameObject().AddComponent<Canvas>();
        c->scaleMode = CanvasScaleMode::ConstantPixelSize;  // canvas units are pixels
    }

    /// A plain white image covering [x, x + w) × [y, y + h) pixels from the bottom-left.
    Image& AddImage(const char* name, float x, float y, float w, float h,
                    Color color = Color::White(), RectTransform* parent = nullptr) {
        RectTransform& rect = CreateUiObject(*world, name, parent ? parent : canvas);
        rect.SetAnchors({0, 0}, {0, 0});
        rect.SetPivot({0, 0});
        rect.SetAnchoredPosition({x, y});
        rect.SetSizeDelta({w, h});
        auto* image = rect.GetGameObject().AddComponent<Image>();
        image->color = color;
        return *image;
    }

    /// The pixel at x, y counted from the bottom-left corner.
    static std::array<std::uint8_t, 4> Px(const FrameImage& f, int x, int y) {
        return f.At(x, kHeight - 1 - y);
    }

    RectTransform* canvas = nullptr;
};

TEST_F(UiDrawingTest, FilledImagesShowTheirFillAmount) {
    struct Case {
        FillMethod method;
        int origin;
        float amount;
        std::array<int, 2> shown, hidden;  // pixels inside the 100 × 100 image, from its corner
    };
    const Case cases[] = {
        {FillMethod::Horizontal, 0, 0.5f, {25, 50}, {75, 50}},
        {FillMethod::Horizontal, 1, 0.3f, {90, 50}, {50, 50}},
        {FillMethod::Vertical, 0, 0.25f, {50, 10}, {50, 40}},
        {FillMethod::Radial360,
         0,
         0.25f,
         {20, 20},
         {80, 80}},  // clockwise from the bottom: the bottom-left quarter
    };
    for (const Case& c : cases) {
        Image& image = AddImage("Filled", 20, 20, 100, 100);
        image.imageType = ImageType::Filled;
        image.fillMethod = c.method;
        image.fillOrigin = c.origin;
        image.SetFillAmount(c.amount);
        const FrameImage frame = Frame();
        SCOPED_TRACE(static_cast<int>(c.method));
        EXPECT_EQ(Px(frame, 20 + c.shown[0], 20 + c.shown[1])[0], 255);
        EXPECT_EQ(Px(frame, 20 + c.hidden[0], 20 + c.hidden[1])[0], 0);
        world->Destroy(&image.GetGameObject());
    }
}

TEST_F(UiDrawingTest, CanvasGroupAlphaAndDrawOrderAreHonoured) {
    Image& back = AddImage("Back", 20, 20, 100, 100, Color(1, 0, 0, 1));
    AddImage("Front", 60, 60, 100, 100, Color(0, 1, 0, 1));  // a later sibling: on top
    Image& faded = AddImage("Faded", 200, 20, 60, 60);
    faded.GetGameObject().AddComponent<CanvasGroup>()->alpha = 0.5f;
    const FrameImage frame = Frame();
    EXPECT_EQ(Px(frame, 40, 40)[0], 255);
    EXPECT_EQ(Px(frame, 80, 80)[1], 255) << "the later sibling covers the earlier one";
    EXPECT_EQ(Px(frame, 80, 80)[0], 0);
    EXPECT_NEAR(Px(frame, 230, 50)[0], 128, 1) << "half alpha over black";
    back.GetTransform().SetAsLastSibling();
    EXPECT_EQ(Px(Frame(), 80, 80)[0], 255) << "moved last, it draws on top";
}

TEST_F(UiDrawingTest, ABlurMaterialShowsTheSceneBehindSoftened) {
    // A white quad filling the left half of the view: one sharp vertical edge in the middle.
    GameObject& quad = world->CreateObject("Quad");
    quad.GetTransform().SetPosition({-2.0f, 0, 2});
    quad.GetTransform().SetLocalScale({4, 4, 1});
    auto* r = quad.AddComponent<MeshRenderer>();
    r->mesh = Mesh::Primitive(PrimitiveType::Quad);
    r->materials = {Material::Create(MaterialShader::Unlit, Color::White())};
    const FrameImage sharp = Frame();
    const int edge = [&] {
        for (int x = 1; x < kWidth; ++x) {
            if (Px(sharp, x, kHeight / 2)[0] < 128) return x;
        }
        return -1;
    }();
    ASSERT_GT(edge, 40);
    ASSERT_LT(edge, kWidth - 40);

    Image& veil = AddImage("Blur", 0, 0, kWidth, kHeight);
    auto blur = Material::Create(MaterialShader::Blur);
    veil.GetGameObject().AddComponent<GraphicMaterial>()->material = blur;
    blur->SetFloat("_BlurAmount", 0);
    EXPECT_LE(CountDifferent(sharp, Frame(), 1), 0) << "no blur shows the scene as it is";

    blur->SetFloat("_BlurAmount", 12);
    const FrameImage soft = Frame();
    const auto near = Px(soft, edge - 3, kHeight / 2), far = Px(soft, edge - 30, kHeight / 2);
    EXPECT_LT(near[0], 235) << "white next to the edge mixes with the black beyond it";
    EXPECT_GT(near[0], 20);
    EXPECT_GT(far[0], 245) << "far from the edge white stays white";
}

TEST_F(UiDrawingTest, TheDebugOverlayDrawsOverThePicture) {
    AddImage("Panel", 20, 20, 100, 100);
    DebugOverlay overlay;
    render->SetOverlay([&](World& w) { overlay.Draw(w); });
    const FrameImage hidden = Frame();
    overlay.SetVisible(true);
    overlay.Select(world->Find("Panel"));
    const FrameImage shown = Frame();
    EXPECT_GT(CountDifferent(hidden, shown), 5000)
        << "the overlay's window covers part of the screen";
    overlay.SetVisible(false);
    EXPECT_EQ(CountDifferent(hidden, Frame(), 0), 0);
}

}  // namespace
}  // namespace lantern::test
