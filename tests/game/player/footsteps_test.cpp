// Step sounds: picked by the surface tag, never the same clip twice in a row, the last clip again
// at the first step after a landing, quieter while crouching; and a player whose optional parts
// are missing still plays.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "game/player/fp_foot_steps.h"
#include "player_fixture.h"

namespace stillhouse::test {
namespace {

using lantern::Key;

class Footsteps : public PlayerFixture {
protected:
    Footsteps() {
        for (const char* clip : {"a", "b", "c", "d", "metal1", "metal2", "jump", "land"}) {
            WriteClip(std::string("audio/") + clip, 0.05f);
        }
    }
    player::FP_FootSteps& Steps() const { return Get<player::FP_FootSteps>(); }
    /// Clips started on the step source since the last call, in order.
    std::vector<std::string> NewSteps() {
        std::vector<std::string> out;
        for (const auto& v : Steps().Source()->Voices()) {
            if (m_seen.insert(v.id).second) out.push_back(v.clip ? v.clip->Name() : "");
        }
        return out;
    }
    /// Runs `seconds`, collecting every step clip started.
    std::vector<std::string> Walk(double seconds) {
        std::vector<std::string> out;
        const auto frames = static_cast<long>(std::lround(seconds / kDt));
        for (long i = 0; i < frames; ++i) {
            world->Step(kDt);
            for (auto& s : NewSteps()) out.push_back(s);
        }
        return out;
    }
    std::set<std::uint64_t> m_seen;
};

std::string StepRows() {
    return R"(, "footsteps": [
        {"SurfaceTag": "Untagged", "stepSounds": ["audio/a", "audio/b", "audio/c", "audio/d"]},
        {"SurfaceTag": "Respawn", "stepSounds": ["audio/metal1", "audio/metal2"]}],
        "jumpSound": "audio/jump", "landSound": "audio/land")";
}

/// PlayerJson with the step rows on FP_FootSteps.
std::string SteppingPlayer() {
    std::string json = PlayerJson();
    const std::string at = R"({"type": "Ferrowin.PlayerControls.FP_FootSteps")";
    json.replace(json.find(at), at.size(), at + StepRows());
    return json;
}

TEST_F(Footsteps, StepsNeverRepeatAClipAndFollowTheSurfaceTag) {
    ASSERT_TRUE(Load(FloorJson() + "," + SteppingPlayer()));
    Run(0.5);
    NewSteps();
    KeyDown(Key::W);
    const auto steps = Walk(4.0);
    ASSERT_GE(steps.size(), 6u);
    for (std::size_t i = 1; i < steps.size(); ++i)
        EXPECT_NE(steps[i], steps[i - 1]) << "step " << i;
    for (const auto& s : steps) EXPECT_THAT(s, ::testing::AnyOf("a", "b", "c", "d"));
    EXPECT_GE(std::set<std::string>(steps.begin(), steps.end()).size(), 3u);

    // A floor with another tag plays its own row; a tag without a row plays nothing.
    for (const auto& [tag, expected] : std::vector<std::pair<std::string, std::set<std::string>>>{
             {"Respawn", {"metal1", "metal2"}}, {"Head", {}}}) {
        ASSERT_TRUE(Load(BoxJson("Floor", "[0, -0.5, 0]", "[60, 1, 60]", "[0, 0, 0]",
                                 R"(, "tag": ")" + tag + R"(")") +
                         "," + SteppingPlayer()));
        m_seen.clear();
        Run(0.5);
        NewSteps();
        KeyDown(Key::W);
        const auto onTag = Walk(3.0);
        EXPECT_EQ(std::set<std::string>(onTag.begin(), onTag.end()), expected) << tag;
        if (!expected.empty()) {
            EXPECT_GE(onTag.size(), 4u) << tag;
        }
    }
}

TEST_F(Footsteps, TheFirstStepAfterALandingRepeatsTheLastClip) {
    ASSERT_TRUE(Load(FloorJson() + "," + SteppingPlayer()));
    Run(0.5);
    KeyDown(Key::W);
    const auto before = Walk(2.0);
    ASSERT_FALSE(before.empty());
    KeyDown(Key::Space);
    std::vector<std::string> after = Walk(1.5);
    KeyUp(Key::Space);
    after.erase(std::remove_if(after.begin(), after.end(),
                               [](const std::string& s) { return s == "jump" || s == "land"; }),
                after.end());
    ASSERT_GE(after.size(), 2u);
    EXPECT_EQ(after[0], before.back());
    EXPECT_NE(after[1], after[0]);
}

TEST_F(Footsteps, CrouchedStepsAreQuieter) {
    ASSERT_TRUE(Load(FloorJson() + "," + SteppingPlayer()));
    Run(0.5);
    KeyDown(Key::W);
    Walk(1.5);
    const float standing = Steps().Source()->volume;
    Motor().SetIsCrouchingPressed(true);
    Walk(2.5);
    EXPECT_NEAR(Steps().Source()->volume, standing * 0.33f, 1e-5f);
}

TEST_F(PlayerFixture, APlayerWithoutItsOptionalPartsStillWalksAndLooks) {
    // No head, no camera, no ladder detection, no footsteps, no touch controls.
    ASSERT_TRUE(Load(FloorJson() + "," +
                     R"({"name": "Player", "tag": "Player", "layer": "Player", "pos": [0, 1, 0],
        "components": [
          {"type": "Lantern.CharacterController"},
          {"type": "Ferrowin.PlayerControls.FP_Input"},
          {"type": "Ferrowin.PlayerControls.FP_CameraLook"},
          {"type": "Ferrowin.PlayerControls.FP_Controller"}]})"));
    Run(0.3);
    KeyDown(Key::W);
    KeyDown(Key::C);
    Push(lantern::InputEvent::MouseMove({20, 10}));
    Run(1.0);
    KeyDown(Key::Space);
    Run(1.0);
    EXPECT_GT(Body().Position().SqrMagnitude(), 1.0f);
    EXPECT_GT(Body().EulerAngles().y, 1.0f);
}

}  // namespace
}  // namespace stillhouse::test
