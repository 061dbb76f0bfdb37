/*
 * Tests animation clips without any player: clips are read from data files or inline JSON, sampled
 * at chosen times onto a small door hierarchy, and the resulting transforms are compared with
 * expected poses. Other tests check the name, length and loop flag a clip ends up with, and the
 * reasons given for refusing malformed ones.
 */
#include "engine/anim/animation_clip.h"
#include "engine/core/register_core.h"

#include "anim_test_helpers.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cmath>

namespace lantern {
namespace {

constexpr float kTolerance = 1e-3f;

/// The gap between two angles in degrees, whatever turns they are written with.
float AngleGap(float a, float b) { return std::abs(std::fmod(a - b + 540.0f, 360.0f) - 180.0f); }

// Builds Door > Hinge > Handle, the hierarchy the track paths are resolved against. The door's
// position and the handle's scale are set to unusual values so that a clip that wrongly touched
// them would show.
class AnimationClipTest : public ::testing::Test {
protected:
    AnimationClipTest() {
        RegisterEngineCore();
        door.GetTransform().SetLocalPosition({5, 0, 0});
        hinge.GetTransform().SetParent(&door.GetTransform(), false);
        handle.GetTransform().SetParent(&hinge.GetTransform(), false);
        handle.GetTransform().SetLocalScale({2, 2, 2});
    }

    float HingeYaw() { return hinge.GetTransform().LocalEulerAngles().y; }

    // The world must be declared before the references, whose initialisers create objects in it.
    // All four members are ready before the constructor body runs.
    World world;
    GameObject& door = world.CreateObject("Door");
    GameObject& hinge = world.CreateObject("Hinge");
    GameObject& handle = world.CreateObject("Handle");
};

TEST_F(AnimationClipTest, SamplingPosesTheMiddleTheEndAndBackwardsFromTheEnd) {
    std::string error;
    AnimationClipRef clip =
        AnimationClip::LoadFile(test::AnimDataDir() / "anim/DoorOpen.json", error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->Name(), "DoorOpen");
    EXPECT_FLOAT_EQ(clip->Length(), 1.0f);

    struct Pose {
        float time;
        float yaw;      // the hinge's, degrees
        // The handle dips from 1 to 0.8 at half time and rises again, while the yaw falls evenly
        // by 90 degrees over the second.
        float handleY;  // the handle's local height
    };
    // Forward, then the same times read backwards from the end: a pose depends only on time.
    const Pose poses[] = {{0.0f, 0, 1},
                          {0.25f, -22.5f, 0.9f},
                          {0.5f, -45, 0.8f},
                          {0.75f, -67.5f, 0.9f},
                          {1.0f, -90, 1}};
    for (bool backwards : {false, true}) {
        for (std::size_t i = 0; i < std::size(poses); ++i) {
            // Backwards, index 0 reads the fifth pose, at 1 s, and index 4 reads the first.
            const Pose& p = backwards ? poses[std::size(poses) - 1 - i] : poses[i];
            SCOPED_TRACE(testing::Message() << (backwards ? "backwards " : "forward ") << p.time);
            clip->SampleAnimation(door, p.time);
            // A yaw of -90 may be read back as 270. AngleGap(270, -90) takes 900 modulo 360, which
            // is 180, less 180, so the gap is 0.
            EXPECT_LT(AngleGap(HingeYaw(), p.yaw), kTolerance);
            EXPECT_NEAR(handle.GetTransform().LocalPosition().y, p.handleY, kTolerance);
        }
    }
    // Channels the clip does not key are left alone; so is the animated object itself.
    EXPECT_EQ(handle.GetTransform().LocalScale(), Vector3(2, 2, 2));
    EXPECT_EQ(door.GetTransform().LocalPosition(), Vector3(5, 0, 0));

    // Past either end the end poses hold.
    clip->SampleAnimation(door, 7.0f);
    EXPECT_LT(AngleGap(HingeYaw(), -90), kTolerance);
    clip->SampleAnimation(door, -1.0f);
    EXPECT_LT(AngleGap(HingeYaw(), 0), kTolerance);
}

TEST_F(AnimationClipTest, RotationKeysInterpolateAsWritten) {
    // Euler keys turn per axis (past 180 degrees the long way, as keyed); quaternion keys take
    // the shortest arc.
    AnimationClipRef euler = test::ClipFromText(
        R"({"tracks": [{"path": "Hinge", "rotation": [[0, 0, 0, 0], [1, 0, 270, 0]]}]})");
    euler->SampleAnimation(door, 0.5f);
    // Halfway from 0 to 270 along the axis is 135; the shortest arc would have given -45.
    EXPECT_LT(AngleGap(HingeYaw(), 135), kTolerance);

    // A turn of 270 degrees is the same orientation as -90, so the shortest arc from no turn goes
    // backwards and is at -45 halfway.
    const Quaternion end = Quaternion::Euler(0, 270, 0);
    const std::string text = R"({"tracks": [{"path": "Hinge", "rotation": [[0, 0, 0, 0, 1], [1, )" +
                             std::to_string(end.x) + ", " + std::to_string(end.y) + ", " +
                             std::to_string(end.z) + ", " + std::to_string(end.w) + "]]}]}";
    AnimationClipRef quaternions = test::ClipFromText(text.c_str());
    quaternions->SampleAnimation(door, 0.5f);
    // The tolerance is wider here because std::to_string writes the key with only six decimals.
    EXPECT_LT(AngleGap(HingeYaw(), -45), 0.01);
}

TEST_F(AnimationClipTest, LengthAndNameDefaultFromTheKeysAndFile) {
    std::string error;
    AnimationClipRef close =
        AnimationClip::LoadFile(test::AnimDataDir() / "anim/DoorClose.json", error);
    ASSERT_TRUE(close) << error;
    EXPECT_EQ(close->Name(), "DoorClose");
    EXPECT_FLOAT_EQ(close->Length(), 0.5f);
    EXPECT_FALSE(close->Loops());
    // The name inside the JSON wins over the "Clip" that ClipFromText passes by default, and a
    // clip with neither keys nor a length lasts 0 s.
    AnimationClipRef named = test::ClipFromText(R"({"name": "Hint Text Show", "loop": true})");
    EXPECT_EQ(named->Name(), "Hint Text Show");
    EXPECT_FLOAT_EQ(named->Length(), 0.0f);
    EXPECT_TRUE(named->Loops());
}

// Every text here is well-formed JSON, so parsing succeeds and the refusal has to come from
// FromJson, which returns an empty reference and fills in the error.
TEST_F(AnimationClipTest, MalformedClipsAreRefusedWithTheReason) {
    struct Case {
        const char* json;
        const char* why;
    };
    const Case cases[] = {
        {R"({"lenght": 1})", "unknown or ill-typed key 'lenght'"},
        {R"({"length": -1})", "'length' must be 0 or more"},
        {R"({"tracks": [{"path": "A", "position": [[1, 0, 0, 0], [0, 1, 1, 1]]}]})",
         "track 'A': key times must be 0 or more and in increasing order"},
        {R"({"tracks": [{"path": "A", "scale": [[0, 1, 1]]}]})",
         "'scale' key 0 is not [time, x, y, z]"},
        {R"({"tracks": [{"path": "A", "position": [[0, 1, 1, 1, 1]]}]})", "'position' key 0"},
        {R"({"tracks": [{"path": "A", "rotation": [[0, 0, 0, 0], [1, 0, 0, 0, 1]]}]})",
         "mixes Euler and quaternion keys"},
        {R"({"tracks": [{"path": "A", "colour": []}]})", "unknown or ill-typed track key 'colour'"},
        {R"([1, 2])", "a clip is a JSON object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        std::string error;
        EXPECT_FALSE(AnimationClip::FromJson(nlohmann::json::parse(c.json), "Bad", error));
        // Only a part of the message is matched, so the wording around the reason is free to
        // change.
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace lantern
