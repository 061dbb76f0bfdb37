// Level_A's menus and lines as a desktop player meets them: the mouse must be free on every
// panel shown before play (the privacy panel of the very first start included) and locked once
// play starts; the lines at the bottom of the play screen must not cover one another.

#include <gtest/gtest.h>

#include "engine/input/input_event.h"
#include "engine/input/input_system.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "level_world.h"
#include "support/temp_dir.h"

namespace {

using lantern::CursorLockMode;
using stillhouse::level::LevelWorld;

// Steps a LevelWorld by simulated time and reads back which objects are active, how the cursor
// stands, where the player faces and where the interface lies. There is no SetUp: each test calls
// Load itself, so one test can load twice or choose touch controls beforehand. Load has to come
// before Play and before lookups, because it creates the world they use.
class LevelAMenu : public ::testing::Test {
protected:
    // A name that is not in the level gives false, just like an inactive object.
    bool Active(const std::string& name) const {
        const lantern::GameObject* go = level.Object(name);
        return go && go->ActiveInHierarchy();
    }
    // Free means both unlocked and visible. With no input system the answer is false.
    bool CursorFree() const {
        const lantern::InputSystem* input = lantern::InputSystem::Of(level.World());
        return input && input->CursorLock() == CursorLockMode::None && input->CursorVisible();
    }

    // Declared before level, so the folder exists when level takes its path and is removed only
    // after level is gone.
    lantern::test::TempDir data;
    LevelWorld level{STILLHOUSE_CONTENT_DIR, data.Path()};
};

TEST_F(LevelAMenu, TheFirstStartsPrivacyPanelTheMainMenuAfterItAndPlayLockTheCursorInTurn) {
    ASSERT_TRUE(level.Load());
    level.Run(0.5);
    ASSERT_TRUE(Active("Privacy"));
    ASSERT_FALSE(Active("Main Menu"));
    EXPECT_TRUE(CursorFree()) << "the privacy panel cannot be clicked";

    lantern::Button* accept = level.Get<lantern::Button>("Menu_Accept");
    ASSERT_NE(accept, nullptr);
    accept->Press();
    level.Run(0.5);
    ASSERT_TRUE(Active("Main Menu"));
    EXPECT_TRUE(CursorFree());

    // Play presses Menu_Accept only while the panel is active, so here it goes straight on to
    // starting the game.
    ASSERT_TRUE(level.Play());
    level.Run(0.5);
    EXPECT_FALSE(CursorFree());
}

TEST_F(LevelAMenu, ALaterStartShowsTheMainMenuWithTheCursorFree) {
    ASSERT_TRUE(level.Load());
    level.Run(0.5);
    // Load builds a new world, but the application and data folder stay, which makes this the
    // later start. Nobody pressed accept in between: having been shown once is enough to keep the
    // panel away.
    ASSERT_TRUE(level.Load());
    level.Run(0.5);
    EXPECT_FALSE(Active("Privacy"));
    ASSERT_TRUE(Active("Main Menu"));
    EXPECT_TRUE(CursorFree());
}

TEST_F(LevelAMenu, PausedWhileTurningTheViewStaysPut) {
    ASSERT_TRUE(level.Load());
    ASSERT_TRUE(level.Play());
    level.Run(0.5);
    lantern::InputSystem& input = *lantern::InputSystem::Of(level.World());
    // One move per frame keeps the view turning right up to the pause, with no idle frame in which
    // it could settle.
    for (int i = 0; i < 10; ++i) {
        input.Push(lantern::InputEvent::MouseMove({20, 0}));
        level.Step();
    }
    level.Menu()->PauseMenu();
    // Taken before the next frame, so turning that carries on after the pause counts. A dot
    // product of 0.9999 allows about 0.8 degrees.
    const lantern::Vector3 before = level.Player().Forward();
    level.Run(1);
    EXPECT_GT(lantern::Vector3::Dot(before, level.Player().Forward()), 0.9999f)
        << "the view spins under the pause menu";
}

TEST_F(LevelAMenu, TheBottomLinesOfThePlayScreenLieApart) {
    ASSERT_TRUE(level.Load());
    ASSERT_TRUE(level.Play());
    level.Run(0.5);
    if (lantern::UiSystem* ui = lantern::UiSystem::Of(level.World())) ui->Refresh();
    // Each drawn by its own canvas over the bottom of the screen.
    const std::vector<std::string> lines = {"Hint Line", "Bar", "Message Line"};
    std::vector<lantern::Rect> rects;
    for (const std::string& name : lines) {
        lantern::GameObject* go = level.Object(name);
        ASSERT_NE(go, nullptr) << name;
        auto* rect = go->GetComponent<lantern::RectTransform>();
        ASSERT_NE(rect, nullptr) << name;
        rects.push_back(rect->WorldRect());
    }
    lantern::GameObject* subtitle = nullptr;  // the level canvas's, not the main menu's
    // Object() would return the first Subtitle of any canvas, so the parent's name picks the right
    // one.
    level.World().ForEachObject([&](lantern::GameObject& go) {
        const lantern::Transform* parent = go.GetTransform().Parent();
        if (go.Name() == "Subtitle" && parent && parent->GetGameObject().Name() == "Level Canvas")
            subtitle = &go;
    });
    ASSERT_NE(subtitle, nullptr);
    rects.push_back(subtitle->GetComponent<lantern::RectTransform>()->WorldRect());
    // Same order as rects, with Subtitle last at index 3, so that a failure names the right pair.
    const std::vector<std::string> names = {"Hint Line", "Bar", "Message Line", "Subtitle"};
    for (std::size_t a = 0; a < rects.size(); ++a) {
        // Starting at a + 1 compares each pair once: six pairs for four lines.
        for (std::size_t b = a + 1; b < rects.size(); ++b) {
            EXPECT_FALSE(rects[a].Overlaps(rects[b])) << names[a] << " covers " << names[b];
        }
    }
}

TEST_F(LevelAMenu, OnTouchTheOnScreenPauseButtonPausesAndOnDesktopItIsNotShown) {
    for (const bool touch : {true, false}) {
        SCOPED_TRACE(touch ? "touch" : "desktop");
        // Set before Load, so the level starts in this mode. The second pass loads a new world,
        // which drops the pause menu left open by the first.
        level.App().SetTouchControls(touch);
        ASSERT_TRUE(level.Load());
        ASSERT_TRUE(level.Play());
        level.Run(0.5);
        ASSERT_EQ(Active("Pause Button"), touch);
        if (!touch) continue;
        lantern::Button* pause = level.Get<lantern::Button>("Pause Button");
        ASSERT_NE(pause, nullptr);
        pause->Press();
        level.Step();
        EXPECT_TRUE(Active("Pause"));
        EXPECT_TRUE(level.Menu()->PauseMenuOpen());
        EXPECT_FALSE(Active("Pause Button")) << "the touch controls stay over the pause menu";
    }
}

}  // namespace
