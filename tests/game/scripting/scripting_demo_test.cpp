// The ScriptingDemo scene end to end, through the game program and its scripted input: the
// hits, the death event and the respawn, the keypad typed wrong then right, the movers, the
// dropper and its balls; the same seed gives the same log, and the keypad's code outlives the
// run.

#include <gmock/gmock.h>

#include <sstream>

#include "support/log_order.h"
#include "support/process.h"
#include "support/temp_dir.h"

namespace stillhouse::test {
namespace {

using lantern::test::ExpectInOrder;
using ::testing::HasSubstr;
using ::testing::Not;

/// Plays the demo for 9 s at 0.05 s frames with `seed`, keeping preferences in `data`.
lantern::test::ProcessOutcome Play(std::uint64_t seed, const lantern::test::TempDir& data) {
    return lantern::test::RunHeadless({.scene = "ScriptingDemo",
                                       .seconds = "9",
                                       .dt = "0.05",
                                       .seed = std::to_string(seed),
                                       .input = "content/input/scripting_demo.txt",
                                       .dataDir = data.Path()});
}

/// The log without the lines that measure time ("Baked ... in 0.9 ms").
std::string Stable(const std::string& log) {
    std::istringstream in(log);
    std::string line, out;
    while (std::getline(in, line)) {
        if (line.find("[NavMesh] Baked") == std::string::npos) out += line + "\n";
    }
    return out;
}

TEST(ScriptingDemo, PlaysTheWholeFlowAndTheSameSeedGivesTheSameLog) {
    lantern::test::TempDir data, again;
    const auto run = Play(1, data);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_THAT(run.output, Not(HasSubstr("error")));
    // Seed 1 chooses the rug layout: its key shows and the hint line gives its hint.
    ExpectInOrder(
        run.output,
        {"Demo: first frame", "[RandomSpawnItems.RandomVariation] Layout 1 \"Rug\"",
         "Demo: the key lies under the rug", "[DebugWatch] 0.05 s Hint Line: \"Scripting_HintRug\"",
         "Demo: health 2: hurt", "Demo: health 1: badly hurt", "Demo: health 0",
         "Demo: death event: back to the spawn pad", "Respawn",
         "Demo: the player is on the spawn pad"});
    ExpectInOrder(run.output, {"Keypad Entry: 7213", "Demo: keypad: wrong code", "Keypad Entry: \n",
                               "Keypad Entry: 7231", "Demo: keypad: correct code", "?\n!\n"});
    ExpectInOrder(run.output, {"Demo: the dropper drops a ball", "Ball: hit the floor",
                               "Demo: the dropper drops a ball"});
    EXPECT_THAT(run.output, HasSubstr("Demo: the platform reached its stop"));
    const auto replay = Play(1, again);
    EXPECT_EQ(Stable(replay.output), Stable(run.output));
}

TEST(ScriptingDemo, TheKeypadCodeOutlivesTheRunWhateverTheNextSeed) {
    lantern::test::TempDir data, fresh;
    ASSERT_EQ(Play(1, data).status, 0);
    // Seed 2 draws another code on the wall; the kept one wins and the wall shows it.
    const auto later = Play(2, data);
    ExpectInOrder(later.output,
                  {"(seed 2)", "Demo: keypad: wrong code", "Demo: keypad: correct code"});
    // Without the kept code, seed 2's own code is neither of the typed ones.
    const auto other = Play(2, fresh);
    ExpectInOrder(other.output,
                  {"(seed 2)", "Demo: keypad: wrong code", "Demo: keypad: wrong code"});
    EXPECT_THAT(other.output, Not(HasSubstr("correct code")));
}

}  // namespace
}  // namespace stillhouse::test
