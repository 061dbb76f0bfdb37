#pragma once
// The touch controls of the player tests: a pixel-for-pixel canvas over the 1920 x 1080 screen
// with the look pad over all of it, a joystick (centre at screen 360, 290; a 300-unit square with
// a knob) and five buttons, each a 100-unit square: run (1600, 200), jump (1750, 200), crouch
// (1600, 350), shot (1750, 350), reload (1750, 500).

#include <string>

namespace stillhouse::test {

/// Screen centre of each control.
struct TouchLayout {
    static constexpr float kStickX = 360, kStickY = 290;
    static constexpr float kRunX = 1600, kRunY = 200;
    static constexpr float kJumpX = 1750, kJumpY = 200;
    static constexpr float kCrouchX = 1600, kCrouchY = 350;
    static constexpr float kShotX = 1750, kShotY = 350;
    static constexpr float kReloadX = 1750, kReloadY = 500;
};

inline std::string TouchButtonJson(const std::string& id, float x, float y) {
    const std::string pos = "[" + std::to_string(x - 960) + ", " + std::to_string(y - 540) + "]";
    return R"({"id": ")" + id + R"(", "name": ")" + id + R"(", "components": [
        {"type": "Lantern.RectTransform", "anchoredPosition": )" +
           pos + R"(, "sizeDelta": [100, 100]},
        {"type": "Lantern.Image"}, {"type": "Lantern.CanvasGroup"},
        {"type": "Ferrowin.PlayerControls.FP_Button", "myCanvas": "touch_canvas"}]})";
}

/// The canvas and its controls (a scene object), to go beside PlayerJson with the player's
/// FP_Input wired by TouchInputsJson.
inline std::string TouchControlsJson() {
    using L = TouchLayout;
    return R"({"id": "touch_canvas", "name": "TouchCanvas", "layer": "UI", "components": [
        {"type": "Lantern.RectTransform"}, {"type": "Lantern.Canvas", "scaleMode": "ConstantPixelSize"}],
      "children": [
        {"id": "lookpad", "name": "LookPad", "components": [
          {"type": "Lantern.RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
          {"type": "Lantern.Image"}, {"type": "Lantern.CanvasGroup"},
          {"type": "Ferrowin.PlayerControls.FP_Lookpad"}]},
        {"id": "joystick", "name": "Joystick", "components": [
          {"type": "Lantern.RectTransform", "anchoredPosition": [-600, -250], "sizeDelta": [300, 300]},
          {"type": "Lantern.Image"}, {"type": "Lantern.CanvasGroup"},
          {"type": "Ferrowin.PlayerControls.FP_Joystick", "stick": "knob"}],
         "children": [{"id": "knob", "name": "Knob", "components": [
          {"type": "Lantern.RectTransform", "sizeDelta": [100, 100]}, {"type": "Lantern.Image", "raycastTarget": false}]}]},
        )" +
           TouchButtonJson("run", L::kRunX, L::kRunY) + ",\n" +
           TouchButtonJson("jump", L::kJumpX, L::kJumpY) + ",\n" +
           TouchButtonJson("crouch", L::kCrouchX, L::kCrouchY) + ",\n" +
           TouchButtonJson("shot", L::kShotX, L::kShotY) + ",\n" +
           TouchButtonJson("reload", L::kReloadX, L::kReloadY) + "]}";
}

/// FP_Input's fields wiring every control.
inline std::string TouchInputsJson() {
    return R"(, "mobileInputs": {"moveJoystick": "joystick", "lookPad": "lookpad", "runButton": "run",
              "jumpButton": "jump", "crouchButton": "crouch", "shotButton": "shot", "reloadButton": "reload"})";
}

}  // namespace stillhouse::test
