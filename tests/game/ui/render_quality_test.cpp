// The settings' 3D resolution reaching the real renderer: the game's menu (the MenuDemo scene)
// in a hidden window with a real OpenGL context (SDL's offscreen driver), the stored choice
// applied at start and a new one at once.

#include <gmock/gmock.h>

#include <cstdlib>
#include <fstream>
#include <memory>

#include "engine/app/sdl_window.h"
#include "engine/core/world.h"
#include "engine/gl/render_system.h"
#include "engine/input/input_system.h"
#include "engine/runtime/app_services.h"
#include "engine/runtime/application.h"
#include "engine/runtime/engine_systems.h"
#include "engine/ui/dropdown.h"
#include "game/language/localization.h"
#include "menu_demo_types.h"
#include "support/content_fixture.h"
#include "support/temp_dir.h"

namespace stillhouse::test {
namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 270;

class RenderQualityTest : public ::testing::Test {
protected:
    RenderQualityTest() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        PrepareMenuDemoTypes();
        app.SetPersistentDataPath(data.Path());
    }
    ~RenderQualityTest() override {
        world.reset();
        Localization::OnLangaugeSet.RemoveAll();
    }

    /// A run of the menu with a renderer, as the game program starts it: the renderer first,
    /// then the scene, then three frames.
    void Start() {
        world.reset();
        world = std::make_unique<lantern::World>();
        ASSERT_TRUE(lantern::InstallEngineSystems(*world, app, {GameContentDir(), true}));
        lantern::InputSystem::Of(*world)->SetScreenSize({kWidth, kHeight});
        render = world->AddSystem(std::make_unique<lantern::RenderSystem>(*world, kWidth, kHeight));
        ASSERT_TRUE(render->Ok());
        ASSERT_TRUE(world->LoadSceneNow("MenuDemo"));
        for (int i = 0; i < 3; ++i) world->Step(1.0f / 30.0f);
    }
    lantern::Dropdown* Resolution() {
        lantern::Dropdown* found = nullptr;
        world->ForEachObject([&](lantern::GameObject& go) {
            if (!found && go.Name() == "RenderScale") found = go.GetComponent<lantern::Dropdown>();
        });
        return found;
    }

    lantern::test::TempDir data{"stillhouse-render-quality"};
    lantern::Application app;
    std::unique_ptr<lantern::SdlWindow> window;
    std::unique_ptr<lantern::World> world;
    lantern::RenderSystem* render = nullptr;
};

TEST_F(RenderQualityTest, TheStoredChoiceScalesTheViewAtStartAndANewOneAtOnce) {
    std::ofstream(data.Path() / "prefs.json")
        << R"({"ints": {"FirstStart": 1, "firstStartGame": 1, "RenderScale": 1}})";
    lantern::WindowSettings settings;
    settings.width = kWidth;
    settings.height = kHeight;
    settings.hidden = true;
    settings.vsync = false;
    window = std::make_unique<lantern::SdlWindow>(settings);
    ASSERT_TRUE(window->Ok()) << window->Error();
    Start();
    EXPECT_FLOAT_EQ(render->RenderScale(), 0.75f);
    EXPECT_EQ(render->Stats().sceneWidth, 360);
    EXPECT_EQ(render->Stats().sceneHeight, 203);  // 202.5, rounded
    EXPECT_EQ(render->ReadFrame().width, kWidth) << "the frame keeps the window's size";

    ASSERT_NE(Resolution(), nullptr);
    Resolution()->SetValue(2);
    world->Step(1.0f / 30.0f);
    EXPECT_FLOAT_EQ(render->RenderScale(), 0.5f);
    EXPECT_EQ(render->Stats().sceneWidth, kWidth / 2);
    EXPECT_EQ(lantern::AppServices::Of(*world)->Prefs().GetInt("RenderScale"), 2);

    Resolution()->SetValue(0);
    world->Step(1.0f / 30.0f);
    EXPECT_FLOAT_EQ(render->RenderScale(), 1.0f);
    EXPECT_EQ(render->Stats().sceneWidth, kWidth);
}

}  // namespace
}  // namespace stillhouse::test
