// Level_A's menus as a desktop player meets them: the mouse must be free on every panel shown
// before play (the privacy panel of the very first start included) and locked once play starts.

#include <gtest/gtest.h>

#include "engine/input/input_system.h"
#include "engine/ui/button.h"
#include "level_world.h"
#include "support/temp_dir.h"

namespace {

using lantern::CursorLockMode;
using stillhouse::level::LevelWorld;

class LevelAMenu : public ::testing::Test {
protected:
    bool Active(const std::string& name) const {
        const lantern::GameObject* go = level.Object(name);
        return go && go->ActiveInHierarchy();
    }
    bool CursorFree() const {
        const lantern::InputSystem* input = lantern::InputSystem::Of(level.World());
        return input && input->CursorLock() == CursorLockMode::None && input->CursorVisible();
    }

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

    ASSERT_TRUE(level.Play());
    level.Run(0.5);
    EXPECT_FALSE(CursorFree());
}

TEST_F(LevelAMenu, ALaterStartShowsTheMainMenuWithTheCursorFree) {
    ASSERT_TRUE(level.Load());
    level.Run(0.5);
    ASSERT_TRUE(level.Load());
    level.Run(0.5);
    EXPECT_FALSE(Active("Privacy"));
    ASSERT_TRUE(Active("Main Menu"));
    EXPECT_TRUE(CursorFree());
}

}  // namespace
