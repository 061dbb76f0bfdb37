#pragma once
// Objects and clips shared by the animation tests.

#include "engine/anim/animation_clip.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>

namespace lantern::test {

inline std::filesystem::path AnimDataDir() {
    return std::filesystem::path(__FILE__).parent_path() / "data";
}

/// A clip from JSON text, failing the test if it does not parse.
inline AnimationClipRef ClipFromText(const char* text, const char* name = "Clip") {
    std::string error;
    AnimationClipRef clip = AnimationClip::FromJson(nlohmann::json::parse(text), name, error);
    EXPECT_TRUE(clip) << error;
    return clip;
}

/// "Trap" with a child "Jaw"; the clip "TrapClose" turns the jaw from 0 (open) to 90 degrees
/// (closed) about Y over 1 s.
inline AnimationClipRef TrapCloseClip() {
    return ClipFromText(
        R"({"tracks": [{"path": "Jaw", "rotation": [[0, 0, 0, 0], [1, 0, 90, 0]]}]})", "TrapClose");
}

/// How far the jaw has turned from its open pose, in degrees.
inline float JawAngle(GameObject& trap) {
    return Quaternion::Angle(Quaternion::Identity(),
                             trap.GetTransform().Find("Jaw")->LocalRotation());
}

}  // namespace lantern::test
