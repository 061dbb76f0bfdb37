// SDL events as the input system sees them: screen positions counted from the bottom-left, the
// mouse as finger 0 with --touch, keys by scancode, and the window's size.

#include "engine/app/sdl_input.h"
#include "engine/app/sdl_window.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"

#include <SDL2/SDL.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace lantern::test {
namespace {

// Feeds hand-made SDL events through SdlInput into an InputSystem, using a real but hidden window.
// Tests read the results after World::Step, which makes the handled events the current frame's
// input.
class SdlInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL picks its video driver when video starts up, so this has to precede the window. The
        // final 1 overrides a driver already set in the environment, which lets the tests run
        // without a display.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        WindowSettings settings;
        settings.width = 400;
        settings.height = 300;
        settings.hidden = true;
        window = std::make_unique<SdlWindow>(settings);
        ASSERT_TRUE(window->Ok()) << "no offscreen window (Mesa's EGL, see scripts/setup): "
                                  << window->Error();
        // The world owns the system; this pointer only borrows it and stays usable as long as the
        // world does.
        input = world.AddSystem(std::make_unique<InputSystem>());
        // Kept equal to the window's size, so that flipping y about a height of 300 agrees on both
        // sides.
        input->SetScreenSize({400, 300});
    }

    static SDL_Event Button(Uint32 type, Uint8 button, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    // Position and relative motion are separate fields in SDL, and nothing here derives one from
    // the other, so callers must pass values that agree: from (100, 50) to (104, 53) is (4, 3).
    static SDL_Event Motion(int x, int y, int dx, int dy) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        e.motion.xrel = dx;
        e.motion.yrel = dy;
        return e;
    }
    static SDL_Event KeyEvent(Uint32 type, SDL_Scancode code) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = code;
        return e;
    }

    std::unique_ptr<SdlWindow> window;
    World world;
    InputSystem* input = nullptr;
};

// SDL counts y from the top, so 50 in a window 300 high becomes 300 - 50 = 250, and a downward
// motion of 3 becomes -3. SDL's right button is number 3, while the input system calls it button
// 1. The motion, button and key events before the second step all show up in that one frame.
TEST_F(SdlInputTest, TheMouseIsTheMouseOnADesktop) {
    SdlInput sdl(*window, false);
    sdl.Handle(Motion(100, 50, 0, 0), input);
    world.Step(1.0f / 60);
    EXPECT_EQ(input->MousePosition(), Vector2(100, 250)) << "y counts from the bottom";
    sdl.Handle(Motion(104, 53, 4, 3), input);
    sdl.Handle(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 104, 53), input);
    sdl.Handle(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_E), input);
    world.Step(1.0f / 60);
    EXPECT_EQ(input->MouseDelta(), Vector2(4, -3)) << "moving down the window is moving down";
    EXPECT_TRUE(input->GetMouseButtonDown(1));
    EXPECT_TRUE(input->GetKeyDown(Key::E));
    EXPECT_EQ(input->TouchCount(), 0);
}

// Follows one finger through Began, Moved and Ended. The flip applies to touches too: y of 100
// reads as 200, and 90 as 210. The same press must not also count as mouse button 0, or game code
// handling both would react twice.
TEST_F(SdlInputTest, WithTouchTheLeftButtonIsFingerZeroAndNothingElse) {
    SdlInput sdl(*window, true);
    sdl.Handle(Motion(10, 10, 1, 1), input);  // not pressed: no finger, no mouse motion
    sdl.Handle(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 120, 100), input);
    world.Step(1.0f / 60);
    ASSERT_EQ(input->TouchCount(), 1);
    EXPECT_EQ(input->Touches()[0].fingerId, 0);
    EXPECT_EQ(input->Touches()[0].phase, TouchPhase::Began);
    EXPECT_EQ(input->Touches()[0].position, Vector2(120, 200));
    EXPECT_FALSE(input->GetMouseButton(0));
    EXPECT_EQ(input->MouseDelta(), Vector2(0, 0));

    sdl.Handle(Motion(140, 90, 20, -10), input);
    world.Step(1.0f / 60);
    ASSERT_EQ(input->TouchCount(), 1);
    EXPECT_EQ(input->Touches()[0].position, Vector2(140, 210));
    EXPECT_EQ(input->Touches()[0].phase, TouchPhase::Moved);

    sdl.Handle(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 140, 90), input);
    world.Step(1.0f / 60);
    ASSERT_EQ(input->TouchCount(), 1);
    EXPECT_EQ(input->Touches()[0].phase, TouchPhase::Ended);
    // An ended touch is still listed for the frame of its release, so that game code can see it;
    // one more step removes it.
    world.Step(1.0f / 60);
    EXPECT_EQ(input->TouchCount(), 0);
}

// SDL numbers the digits from 1 to 9 with 0 last, on the main row and on the keypad alike, so a
// mapping by plain offset from 0 would go wrong; testing 0 beside 1 and 9 catches that. The
// application key stands for keys without a counterpart, which map to Key::None.
TEST_F(SdlInputTest, ScancodesNameTheirKeys) {
    const std::pair<SDL_Scancode, Key> cases[] = {
        {SDL_SCANCODE_A, Key::A},
        {SDL_SCANCODE_Z, Key::Z},
        {SDL_SCANCODE_1, Key::Alpha1},
        {SDL_SCANCODE_0, Key::Alpha0},
        {SDL_SCANCODE_F12, Key::F12},
        {SDL_SCANCODE_SPACE, Key::Space},
        {SDL_SCANCODE_ESCAPE, Key::Escape},
        {SDL_SCANCODE_LSHIFT, Key::LeftShift},
        {SDL_SCANCODE_KP_0, Key::Keypad0},
        {SDL_SCANCODE_KP_9, Key::Keypad9},
        {SDL_SCANCODE_APOSTROPHE, Key::Quote},
        {SDL_SCANCODE_APPLICATION, Key::None},
    };
    for (const auto& [code, key] : cases)
        EXPECT_EQ(KeyFromScancode(code), key) << SDL_GetScancodeName(code);
}

}  // namespace
}  // namespace lantern::test
