#pragma once
// A test fixture on Level_A: the level loaded in a world of its own with a fresh data folder
// and Play pressed, and the Host at hand.

#include <gtest/gtest.h>

#include "game/ai/ai_logic.h"
#include "game/ui/continue_game.h"
#include "level_world.h"
#include "support/temp_dir.h"

namespace stillhouse::level {

class LevelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ContinueGame::ResetPending();
        ASSERT_TRUE(level.Load());
        ASSERT_TRUE(level.Play());
    }
    void TearDown() override { ContinueGame::ResetPending(); }

    AILogic& Host() const { return *level.Get<AILogic>("Host"); }
    /// Plays on until the Host has set off (his line, then a few seconds).
    void UntilTheHostStarts() {
        for (int i = 0; i < 60 * 20 && !Host().isStartAILogic; ++i) level.Step();
        ASSERT_TRUE(Host().isStartAILogic);
    }

    lantern::test::TempDir data;
    LevelWorld level{STILLHOUSE_CONTENT_DIR, data.Path()};
};

}  // namespace stillhouse::level
