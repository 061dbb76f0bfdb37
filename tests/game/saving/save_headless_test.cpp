// The save demo scene saves, reloads and restores its objects when run headless.

#include "codec_process.h"

#include "support/temp_dir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace Ferrowin::SavingSystem::test;

std::size_t Count(const std::string& text, const std::string& line) {
    std::size_t n = 0;
    for (auto at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++n;
    return n;
}

TEST(SaveHeadless, TheLevelComesBackFromItsSaveAfterTheReload) {
    lantern::test::TempDir data;
    const ProcessOutcome run = lantern::test::RunHeadless(
        {.scene = "SaveDemo", .seconds = "3", .dt = "0.02", .dataDir = data.Path()});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.errors, "") << run.output;
    const std::string& out = run.output;
    const auto reload = out.find("Greeter: lamp on again; loading the save");
    ASSERT_NE(reload, std::string::npos) << out;
    ASSERT_LT(out.find("Greeter: saving: lamp off, door awake"), reload);
    // After the reload the door is awake at once (saved awake), before its timer fires again,
    // and the lamp stays off (saved off), so it never logs again.
    const std::string after = out.substr(reload);
    const auto door = after.find("Door: door woke up");
    ASSERT_NE(door, std::string::npos) << out;
    EXPECT_LT(door, after.find("Greeter: timer fired after 1 s"));
    EXPECT_EQ(Count(out, "Lamp: lamp is on"), 1u) << out;
    EXPECT_TRUE(std::filesystem::exists(data / "SomeData/d.snap"));
}

}  // namespace
