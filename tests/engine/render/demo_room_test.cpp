// The demo room's screenshot, taken as the README does (the windowed app's screenshot mode under
// SDL's offscreen driver): the room is drawn and lit, the picture hangs the right way up, and the
// UI panel shows both lines of text. Where things land on the screen comes from the same scene
// loaded headless, through the camera's and the UI's own geometry.

#include "render_fixture.h"
#include "support/temp_dir.h"

#include "engine/app/window_app.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/resources.h"
#include "engine/input/input_system.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

#include <stb_image.h>

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace lantern::test {
namespace {

constexpr int kW = 640;
constexpr int kH = 360;

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
    std::array<int, 3> At(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

class DemoRoomTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        UseOffscreenVideo();
        RegisterRenderTestTypes();
        s_dir = new TempDir("stillhouse-render");
        WindowedOptions options;
        options.contentDir = ContentDir();
        options.dataDir = s_dir->Path() / "data";
        options.scene = "DemoRoom";
        options.width = kW;
        options.height = kH;
        options.screenshot = s_dir->Path() / "demo_room.png";
        options.frames = 3;
        s_status = RunWindowed(options);
        int channels = 0;
        stbi_uc* data = stbi_load(options.screenshot->c_str(), &s_picture.width, &s_picture.height,
                                  &channels, 3);
        if (data) {
            s_picture.rgb.assign(
                data, data + static_cast<std::size_t>(s_picture.width) * s_picture.height * 3);
            stbi_image_free(data);
        }
    }
    static void TearDownTestSuite() {
        delete s_dir;
        s_dir = nullptr;
    }

    void SetUp() override {
        ASSERT_EQ(s_status, 0)
            << "the screenshot run failed; if it says there is no OpenGL context, "
               "install Mesa (libgl1-mesa-dri, libegl-mesa0; see scripts/setup)";
        ASSERT_EQ(s_picture.width, kW);
        ASSERT_EQ(s_picture.height, kH);
        // The same scene, headless, to know where things are on a kW × kH screen.
        world.AddSystem(std::make_unique<InputSystem>())->SetScreenSize({kW, kH});
        resources = world.AddSystem(std::make_unique<Resources>(world, ContentDir()));
        ASSERT_TRUE(resources->Install());
        ui = world.AddSystem(std::make_unique<UiSystem>(world));
        world.AddSystem(std::make_unique<PhysicsWorld>(world));
        ASSERT_TRUE(world.LoadSceneNow("DemoRoom"));
        ui->Refresh();
        camera = Camera::Main(world);
        ASSERT_NE(camera, nullptr);
    }

    /// The picture's pixel where a world point lands (asserting it is on the screen).
    std::array<int, 3> PixelAt(const Vector3& point) const {
        const Vector3 s = camera->WorldToScreenPoint(point);
        EXPECT_TRUE(s.z > 0 && s.x >= 0 && s.x < kW && s.y >= 0 && s.y < kH)
            << point << " is off the screen";
        const int x = std::clamp(static_cast<int>(s.x), 0, kW - 1);
        const int y = std::clamp(kH - 1 - static_cast<int>(s.y), 0, kH - 1);
        return s_picture.At(x, y);
    }

    /// Pixels brighter than `level` in every channel inside a screen rectangle (origin
    /// bottom-left).
    static int BrightPixels(const Rect& r, int level) {
        int count = 0;
        for (int y = std::max(0, static_cast<int>(r.y));
             y < std::min(kH, static_cast<int>(r.YMax())); ++y) {
            for (int x = std::max(0, static_cast<int>(r.x));
                 x < std::min(kW, static_cast<int>(r.XMax())); ++x) {
                const auto p = s_picture.At(x, kH - 1 - y);
                if (p[0] > level && p[1] > level && p[2] > level) ++count;
            }
        }
        return count;
    }

    Rect ScreenRectOf(const char* name) {
        GameObject* go = world.Find(name);
        RectTransform* rect = go ? go->GetComponent<RectTransform>() : nullptr;
        EXPECT_NE(rect, nullptr) << name << " is no UI object";
        return rect ? rect->WorldRect() : Rect();
    }

    static float Luminance(const std::array<int, 3>& p) {
        return 0.3f * p[0] + 0.59f * p[1] + 0.11f * p[2];
    }

    static inline TempDir* s_dir = nullptr;
    static inline int s_status = -1;
    static inline Picture s_picture;
    World world;
    Resources* resources = nullptr;
    UiSystem* ui = nullptr;
    Camera* camera = nullptr;
};

TEST_F(DemoRoomTest, TheSceneLoadsWithoutProblems) { EXPECT_TRUE(resources->TakeErrors().empty()); }

TEST_F(DemoRoomTest, TheScreenshotIsAPictureNotAFill) {
    std::set<int> colours;
    double sum = 0, squares = 0;
    for (int y = 0; y < kH; y += 2) {
        for (int x = 0; x < kW; x += 2) {
            const auto p = s_picture.At(x, y);
            colours.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
            const double l = Luminance(p);
            sum += l;
            squares += l * l;
        }
    }
    const double n = (kW / 2.0) * (kH / 2.0);
    const double deviation = std::sqrt(squares / n - (sum / n) * (sum / n));
    EXPECT_GT(colours.size(), 300u);
    EXPECT_GT(deviation, 20.0);
}

TEST_F(DemoRoomTest, TheLitObjectsShowTheirColours) {
    // The red ball under the lamp.
    const auto ball = PixelAt(world.Find("Red Ball")->GetTransform().Position());
    EXPECT_GT(ball[0], 60);
    EXPECT_GT(ball[0], 2 * ball[1]);
    EXPECT_GT(ball[0], 2 * ball[2]);
    // The lamp lights the table top more than the floor in the far corner.
    const auto table = PixelAt(world.Find("Top")->GetTransform().Position() + Vector3(0, 0.03f, 0));
    const auto corner = PixelAt({-2.6f, 0.0f, 3.4f});
    EXPECT_GT(Luminance(table), 1.5f * Luminance(corner));
    // The cold corner light tints the beige wallpaper near it blue.
    const auto wall = PixelAt({-3.0f, 1.2f, 2.5f});
    EXPECT_GT(wall[2], wall[0]);
}

TEST_F(DemoRoomTest, ThePictureHangsTheRightWayUp) {
    const auto* picture = world.Find("Picture")->GetComponent<SpriteRenderer>();
    const Rect r = picture->LocalRect();
    const Transform& t = picture->GetTransform();
    // Pixels of the painting counted from its top-left corner: sky above, meadow below.
    auto at = [&](float px, float py) {
        return PixelAt(
            t.TransformPoint({r.x + r.width * px / 256.0f, r.YMax() - r.height * py / 192.0f, 0}));
    };
    const auto sky = at(60, 40);
    EXPECT_GT(sky[2], sky[0] + 30);
    EXPECT_GT(sky[2], sky[1]);
    const auto meadow = at(225, 168);
    EXPECT_GT(meadow[1], meadow[0] + 30);
    EXPECT_GT(meadow[1], meadow[2] + 30);
}

TEST_F(DemoRoomTest, TheUiPanelShowsBothLinesOfText) {
    const Rect panel = ScreenRectOf("Panel");
    ASSERT_GT(panel.width, 100);
    ASSERT_TRUE(panel.x >= 0 && panel.XMax() <= kW && panel.y >= 0 && panel.YMax() <= kH);
    for (const char* line : {"Russian Line", "English Line"}) {
        SCOPED_TRACE(line);
        const Rect r = ScreenRectOf(line);
        // Light letters on the dark, blurred strip.
        EXPECT_GT(BrightPixels(r, 160), 80);
    }
    // The same band of the screen just above the panel holds no such pixels.
    const Rect above(panel.x, panel.YMax() + 4, panel.width, 24);
    EXPECT_LT(BrightPixels(above, 160), 10);
}

}  // namespace
}  // namespace lantern::test
